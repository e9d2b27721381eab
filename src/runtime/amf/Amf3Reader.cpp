#include "runtime/amf/Amf3Reader.h"

#include <array>
#include <cstdio>

#include "runtime/amf/MessageForms.h"

namespace rt {

namespace {

constexpr uint8_t UNDEFINED = 0x00, NULL_ = 0x01, FALSE_ = 0x02, TRUE_ = 0x03, INTEGER = 0x04, DOUBLE = 0x05,
                  STRING = 0x06, XML_DOC = 0x07, DATE = 0x08, ARRAY = 0x09, OBJECT = 0x0A, XML = 0x0B,
                  BYTE_ARRAY = 0x0C, VECTOR_INT = 0x0D, VECTOR_UINT = 0x0E, VECTOR_DOUBLE = 0x0F,
                  VECTOR_OBJECT = 0x10, DICTIONARY = 0x11;

std::string uuidText(const Bytes& b) {
    std::string s;
    char buf[3];
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        std::snprintf(buf, sizeof buf, "%02X", b[i]);
        s += buf;
    }
    return s;
}

}  // namespace

Amf3Reader::Amf3Reader(ByteReader& in, const DecodeLimits& limits) : _in(in), _limits(limits) {}

void Amf3Reader::reset() {
    _strings.clear();
    _names.clear();
    _composites.clear();
    _open.clear();
    _traits.clear();
}

void Amf3Reader::fail(const std::string& what) const {
    throw AmfError("[Amf3Reader] " + what + " at offset " + std::to_string(_in.offset()));
}

void Amf3Reader::spend(size_t units) {
    _spent += units;
    if (_spent > _limits.maxOutput) fail("decoded size over the limit");
}

void Amf3Reader::checkCount(uint64_t count, size_t minBytesEach) {
    if (count * minBytesEach > _in.remaining())
        fail("count " + std::to_string(count) + " larger than the input left");
}

uint32_t Amf3Reader::readU29() {
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        uint8_t b = _in.u8();
        v = v << 7 | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return v << 8 | _in.u8();
}

std::string_view Amf3Reader::readStringView(size_t* index) {
    uint32_t h = readU29();
    if (!(h & 1)) {
        uint32_t idx = h >> 1;
        if (idx >= _strings.size()) fail("string reference " + std::to_string(idx) + " out of range");
        spend(_strings[idx].size());
        if (index) *index = idx;
        return _strings[idx];
    }
    size_t len = h >> 1;
    std::string_view s = _in.textView(len);
    spend(len);
    if (!s.empty()) {
        if (index) *index = _strings.size();
        _strings.push_back(s);
    }
    return s;
}

MemberName Amf3Reader::readName() {
    size_t idx = 0;
    std::string_view s = readStringView(&idx);
    if (s.empty()) return {};
    if (_names.size() <= idx) _names.resize(idx + 1);
    if (_names[idx].empty()) _names[idx] = MemberName(s);
    return _names[idx];
}

std::string Amf3Reader::readString() {
    return std::string(readStringView());
}

size_t Amf3Reader::addComposite(const Value& v) {
    _composites.push_back(v);
    _open.push_back(v.isComposite());
    return _composites.size() - 1;
}

Value Amf3Reader::readReference(uint32_t header) {
    uint32_t idx = header >> 1;
    if (idx >= _composites.size()) fail("object reference " + std::to_string(idx) + " out of range");
    const Value& v = _composites[idx];
    if (v.isString()) spend(v.asString().size());
    if (v.isXml()) spend(v.asXml().text.size());
    return _open[idx] ? v.weak() : v;
}

Value Amf3Reader::read() {
    spend(1);
    return readMarker(_in.u8());
}

Value Amf3Reader::readMarker(uint8_t marker) {
    switch (marker) {
        case UNDEFINED:
            return Value();
        case NULL_:
            return Value(nullptr);
        case FALSE_:
            return Value(false);
        case TRUE_:
            return Value(true);
        case INTEGER: {
            uint32_t u = readU29();
            int32_t i = (u & 0x10000000) ? int32_t(u) - (1 << 29) : int32_t(u);
            return Value(i);
        }
        case DOUBLE:
            return Value(_in.f64());
        case STRING:
            return Value(readStringView());
        case XML_DOC:
        case XML: {
            uint32_t h = readU29();
            if (!(h & 1)) return readReference(h);
            std::string text = _in.text(h >> 1);
            spend(text.size());
            Value v(Xml{std::move(text), marker == XML_DOC});
            addComposite(v);
            return v;
        }
        case DATE: {
            uint32_t h = readU29();
            if (!(h & 1)) return readReference(h);
            Value v(Date{_in.f64()});
            addComposite(v);
            return v;
        }
        case ARRAY:
            return readArray();
        case OBJECT:
            return readObject();
        case BYTE_ARRAY: {
            uint32_t h = readU29();
            if (!(h & 1)) return readReference(h);
            auto bytes = _in.take(h >> 1);
            spend(bytes.size());
            Value v = Value::byteArray(Bytes(bytes.begin(), bytes.end()));
            addComposite(v);
            _open.back() = false;
            return v;
        }
        case VECTOR_INT:
        case VECTOR_UINT:
        case VECTOR_DOUBLE:
        case VECTOR_OBJECT:
            return readVector(marker);
        case DICTIONARY:
            return readDictionary();
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", marker);
            fail(std::string("unknown marker ") + buf);
        }
    }
}

NestingLevel Amf3Reader::nest() {
    if (_depth >= _limits.maxDepth) fail("nesting deeper than the limit");
    return NestingLevel(_depth);
}

Value Amf3Reader::readArray() {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h);
    auto level = nest();
    uint32_t count = h >> 1;
    checkCount(count, 1);
    Value v = Value::array();
    size_t idx = addComposite(v);
    auto& a = v.asArray();
    for (;;) {
        MemberName key = readName();
        if (key.empty()) break;
        a.assoc.emplace_back(std::move(key), read());
    }
    a.dense.reserve(count);
    for (uint32_t i = 0; i < count; ++i) a.dense.push_back(read());
    _open[idx] = false;
    return v;
}

const Amf3Reader::Traits& Amf3Reader::readTraits(uint32_t h) {
    if (!(h & 2)) {
        uint32_t idx = h >> 2;
        if (idx >= _traits.size()) fail("traits reference " + std::to_string(idx) + " out of range");
        return _traits[idx];
    }
    Traits traits;
    traits.externalizable = (h & 4) != 0;
    traits.dynamic = (h & 8) != 0;
    uint32_t sealedCount = h >> 4;
    traits.className = readStringView();
    if (traits.externalizable) {
        sealedCount = 0;
        traits.dynamic = false;
    }
    checkCount(sealedCount, 1);
    traits.sealed.reserve(sealedCount);
    for (uint32_t i = 0; i < sealedCount; ++i) traits.sealed.push_back(readName());
    return _traits.emplace_back(std::move(traits));
}

Value Amf3Reader::readObject() {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h);
    auto level = nest();
    const Traits& traits = readTraits(h);
    Value v =
        Value::objectWithRoom(std::string(traits.className),
                              traits.externalizable ? 1 : traits.sealed.size() + (traits.dynamic ? 2 : 0));
    size_t idx = addComposite(v);
    auto& o = v.asObject();
    o.dynamic = traits.dynamic;
    o.externalizable = traits.externalizable;
    if (traits.externalizable) {
        readExternal(traits.className, o);
    } else {
        checkCount(traits.sealed.size(), 1);
        o.members.reserve(traits.sealed.size());
        for (auto& name : traits.sealed) o.members.emplace_back(name, read());
        o.sealedCount = o.members.size();
        if (traits.dynamic) {
            for (;;) {
                MemberName key = readName();
                if (key.empty()) break;
                o.members.emplace_back(std::move(key), read());
            }
        }
    }
    _open[idx] = false;
    return v;
}

void Amf3Reader::readExternal(std::string_view className, ObjectData& obj) {
    if (className == "flex.messaging.io.ArrayCollection") {
        obj.members.emplace_back("source", read());
    } else if (className == "flex.messaging.io.ObjectProxy") {
        obj.members.emplace_back("object", read());
    } else if (messageform::isMessageForm(className)) {
        for (int level = 0; level < messageform::LEVELS; ++level)
            if (messageform::hasLevel(className, level)) readMessageFlags(obj, level);
    } else {
        fail("cannot read externalizable class \"" + std::string(className) + "\"");
    }
}

std::vector<uint8_t> Amf3Reader::readFlags() {
    std::vector<uint8_t> flags;
    for (;;) {
        uint8_t b = _in.u8();
        flags.push_back(b);
        if (!(b & 0x80)) break;
        if (flags.size() > 16) fail("too many flag bytes");
    }
    return flags;
}

void Amf3Reader::readMessageFlags(ObjectData& obj, int level) {
    auto flags = readFlags();
    // Values land in the slots of their text fields, so the members come out in the writer's order
    // whatever slot carried them. A field of a later version is read and dropped; an undefined value is
    // no field, as the writer sees it.
    std::array<Value, messageform::MAX_FIELDS> fields;
    for (size_t i = 0; i < flags.size(); ++i) {
        for (size_t bit = 0; bit < 7; ++bit) {
            if (!((flags[i] >> bit) & 1)) continue;
            Value v = read();
            auto slot = messageform::slotOf(level, i, bit);
            if (slot.index < 0 || v.isUndefined()) continue;
            if (slot.idBytes && v.isByteArray()) v = Value(uuidText(v.asByteArray()));
            fields[size_t(slot.index)] = std::move(v);
        }
    }
    const auto& names = messageform::levelNames(level);
    for (size_t i = 0; i < names.count; ++i)
        if (!fields[i].isUndefined())
            obj.members.emplace_back(MemberName(names.names[i]), std::move(fields[i]));
}

Value Amf3Reader::readVector(uint8_t marker) {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h);
    auto level = nest();
    uint32_t count = h >> 1;
    bool fixed = _in.u8() != 0;
    VectorType type = marker == VECTOR_INT      ? VectorType::Int
                      : marker == VECTOR_UINT   ? VectorType::Uint
                      : marker == VECTOR_DOUBLE ? VectorType::Double
                                                : VectorType::Object;
    checkCount(count, type == VectorType::Double ? 8 : type == VectorType::Object ? 1 : 4);
    Value v = Value::vector(type, {}, {}, fixed);
    size_t idx = addComposite(v);
    auto& vec = v.asVector();
    if (type == VectorType::Object) vec.typeName = std::string(readStringView());
    vec.items.reserve(count);
    spend(count);
    for (uint32_t i = 0; i < count; ++i) {
        switch (type) {
            case VectorType::Int:
                vec.items.emplace_back(int32_t(_in.u32()));
                break;
            case VectorType::Uint:
                vec.items.emplace_back(_in.u32());
                break;
            case VectorType::Double:
                vec.items.emplace_back(_in.f64());
                break;
            case VectorType::Object:
                vec.items.push_back(read());
                break;
        }
    }
    _open[idx] = false;
    return v;
}

Value Amf3Reader::readDictionary() {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h);
    auto level = nest();
    uint32_t count = h >> 1;
    checkCount(count, 2);
    Value v = Value::dictionary(_in.u8() != 0);
    size_t idx = addComposite(v);
    auto& d = v.asDictionary();
    d.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Value key = read();
        d.entries.emplace_back(std::move(key), read());
    }
    _open[idx] = false;
    return v;
}

}  // namespace rt
