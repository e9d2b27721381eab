/*
 * Decodes a value in steps: `readInto` charges one unit against the output limit, `readSpentInto`
 * takes the marker and handles the frequent kinds, and `readMarker` handles the others. Strings,
 * composites and traits each have a table that later references index, so entries must be added in
 * exactly the order the sender counted them. Containers register before their contents are read
 * and stay marked open until they are complete. Counts are checked against the input left before
 * memory is reserved, and any failure throws AmfError.
 */
#include "runtime/amf/Amf3Reader.h"

#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

#include "runtime/amf/MessageForms.h"

namespace rt {

namespace {

constexpr uint8_t UNDEFINED = 0x00, NULL_ = 0x01, FALSE_ = 0x02, TRUE_ = 0x03, INTEGER = 0x04, DOUBLE = 0x05,
                  STRING = 0x06, XML_DOC = 0x07, DATE = 0x08, ARRAY = 0x09, OBJECT = 0x0A, XML = 0x0B,
                  BYTE_ARRAY = 0x0C, VECTOR_INT = 0x0D, VECTOR_UINT = 0x0E, VECTOR_DOUBLE = 0x0F,
                  VECTOR_OBJECT = 0x10, DICTIONARY = 0x11;

// Two upper-case digits per byte, with a dash before bytes 4, 6, 8 and 10, so 16 bytes give groups
// of 8, 4, 4, 4 and 12 digits. The length is not checked; other lengths are formatted the same
// way.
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

// A member of that name at the end of `members`, whose value is undefined, to be read into.
template <class Name>
Value& newMember(MemberList& members, Name&& name) {
    // Builds the pair in place, so that the value is read straight into the list. The returned
    // reference holds only until the list grows again.
    return members
        .emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Name>(name)),
                      std::forward_as_tuple())
        .second;
}

}  // namespace

Amf3Reader::Amf3Reader(ByteReader& in, const DecodeLimits& limits) : _in(in), _limits(limits) {}

// `_names` is indexed like `_strings` and has to be cleared with it. `_spent` is kept, so the
// output limit spans resets.
void Amf3Reader::reset() {
    _strings.clear();
    _names.clear();
    _composites.clear();
    _traits.clear();
}

void Amf3Reader::fail(const std::string& what) const {
    throw AmfError("[Amf3Reader] " + what + " at offset " + std::to_string(_in.offset()));
}

// Keeps a running total, because references let a few input bytes stand for much output and the
// input's size alone is no bound.
void Amf3Reader::spend(size_t units) {
    _spent += units;
    if (_spent > _limits.maxOutput) fail("decoded size over the limit");
}

void Amf3Reader::checkCount(uint64_t count, size_t minBytesEach) {
    // The product is computed in 64 bits, so a 29-bit count times 8 cannot wrap. A count of 1000
    // doubles needs 8000 bytes left.
    if (count * minBytesEach > _in.remaining())
        fail("count " + std::to_string(count) + " larger than the input left");
}

uint32_t Amf3Reader::readU29Rest(uint8_t first) {
    // Continues a number whose first byte had its high bit set. The second and third bytes give 7
    // bits each and may end it: 0x81 0x00 is 1 << 7, or 128.
    uint32_t v = first & 0x7F;
    for (int i = 1; i < 3; ++i) {
        uint8_t b = _in.u8();
        v = v << 7 | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    // A fourth byte has no continuation bit and gives all 8 bits, which makes 7 + 7 + 7 + 8 = 29.
    return v << 8 | _in.u8();
}

std::string_view Amf3Reader::readStringView(size_t* index) {
    uint32_t h = readU29();
    // The low bit tells a reference from inline text: header 4 means entry 2 of the table, header
    // 7 means 3 bytes that follow.
    if (!(h & 1)) {
        uint32_t idx = h >> 1;
        if (idx >= _strings.size()) fail("string reference " + std::to_string(idx) + " out of range");
        // Charged on every use, not just the first, as callers may copy the text each time.
        spend(_strings[idx].size());
        if (index) *index = idx;
        return _strings[idx];
    }
    size_t len = h >> 1;
    std::string_view s = _in.textView(len);
    spend(len);
    // The empty string takes no table entry; adding it would shift every later reference. `index`
    // is left untouched in that case.
    if (!s.empty()) {
        if (index) *index = _strings.size();
        _strings.push_back(s);
    }
    return s;
}

MemberName Amf3Reader::readName() {
    size_t idx = 0;
    std::string_view s = readStringView(&idx);
    // Must come before the lookup: for an empty string `idx` is still 0 and would select the name
    // of an unrelated entry.
    if (s.empty()) return {};
    // Strings read as values take indices too, so the list may have to grow by several slots. An
    // empty slot means that the name has not been built yet; each is built on first use and copied
    // from then on.
    if (_names.size() <= idx) _names.resize(idx + 1);
    if (_names[idx].empty()) _names[idx] = MemberName(s);
    return _names[idx];
}

std::string Amf3Reader::readString() {
    return std::string(readStringView());
}

void Amf3Reader::CompositeTable::grow() {
    // Capacity runs 0, 64, 128 and on by doubling. The storage is raw, so each element is
    // constructed in the new block and destroyed in the old one before that block is freed. Growth
    // invalidates references to entries, which is why the container readers keep an index instead.
    size_t capacity = _capacity ? _capacity * 2 : 64;
    auto* bigger = static_cast<Composite*>(::operator new(capacity * sizeof(Composite)));
    for (size_t i = 0; i < _size; ++i) {
        new (bigger + i) Composite(std::move(_data[i]));
        _data[i].~Composite();
    }
    ::operator delete(_data);
    _data = bigger;
    _capacity = capacity;
}

// Inline where composites are read: each composite of a message passes through it.
[[gnu::always_inline]] inline size_t Amf3Reader::addComposite(const Value& v, bool open) {
    // A date has no shared data to point to, so the table stores its milliseconds. Other kinds
    // share their data with the value just read.
    if (v._kind == ValueKind::Date) return _composites.add(ValueKind::Date, {}, v._date.ms, open);
    return _composites.add(v._kind, v._data, 0, open);
}

// Expects a header whose low bit is clear; the remaining bits are the index. The table counts
// composites of all kinds together, dates included.
void Amf3Reader::readReference(uint32_t header, Value& out) {
    uint32_t idx = header >> 1;
    if (idx >= _composites.size()) fail("object reference " + std::to_string(idx) + " out of range");
    const Composite& c = _composites[idx];
    if (c.kind == ValueKind::Date) {
        out._date = Date{c.ms};
        out._kind = ValueKind::Date;
        return;
    }
    if (c.kind == ValueKind::Xml) spend(static_cast<const Xml*>(c.data.get())->text.size());
    // Rebuilds a value from the stored kind and pointer. The pointer is constructed in place,
    // since a fresh value has no live member to assign to.
    Value v;
    v._kind = c.kind;
    new (&v._data) std::shared_ptr<void>(c.data);
    // An open entry is a container around the value being read. A strong pointer to it would form
    // a cycle that is never freed, so it is held weakly.
    out = c.open ? v.weak() : std::move(v);
}

[[gnu::always_inline]] inline void Amf3Reader::readInto(Value& out) {
    // For single values. Loops that have charged their whole count up front call `readSpentInto`
    // instead, so that elements are not charged twice.
    spend(1);
    readSpentInto(out);
}

// Inline in the loops of the containers, with the scalars most members hold read here.
[[gnu::always_inline]] inline void Amf3Reader::readSpentInto(Value& out) {
    uint8_t marker = _in.u8();
    switch (marker) {
        case INTEGER: {
            uint32_t u = readU29();
            // Bit 28 is the sign of the 29-bit number, so 2^29 is subtracted when it is set:
            // 0x1FFFFFFF becomes -1 and 0x10000000 becomes -268435456.
            out._i = (u & 0x10000000) ? int32_t(u) - (1 << 29) : int32_t(u);
            out._kind = ValueKind::Int;
            return;
        }
        case DOUBLE:
            out._d = _in.f64();
            out._kind = ValueKind::Double;
            return;
        case STRING:
            // Constructs the text in the value's raw storage, so `out` must still be undefined on
            // entry; a live member there would not be destroyed.
            new (&out._s) std::string(readStringView());
            out._kind = ValueKind::String;
            return;
        case FALSE_:
        case TRUE_:
            out._b = marker == TRUE_;
            out._kind = ValueKind::Bool;
            return;
        case DATE: {
            uint32_t h = readU29();
            if (!(h & 1)) return readReference(h, out);
            out._date = Date{_in.f64()};
            out._kind = ValueKind::Date;
            // Entered as closed, since a date has no contents that could refer back to it.
            addComposite(out, false);
            return;
        }
        case OBJECT:
            return readObject(out);
        default:
            readMarker(marker, out);
    }
}

Value Amf3Reader::read() {
    Value v;
    readInto(v);
    return v;
}

void Amf3Reader::readMarker(uint8_t marker, Value& out) {
    // The markers `readSpentInto` leaves here: what most members hold (numbers, text, booleans,
    // dates, objects) is read there. Scalars are set in `out` directly; its kind is set last, so that
    // `out` stays undefined if reading fails.
    switch (marker) {
        case UNDEFINED:
            return;
        case NULL_:
            out._kind = ValueKind::Null;
            return;
        case XML_DOC:
        case XML: {
            uint32_t h = readU29();
            if (!(h & 1)) return readReference(h, out);
            std::string text = _in.text(h >> 1);
            spend(text.size());
            out = Value(Xml{std::move(text), marker == XML_DOC});
            addComposite(out, false);
            return;
        }
        case ARRAY:
            return readArray(out);
        case BYTE_ARRAY: {
            uint32_t h = readU29();
            if (!(h & 1)) return readReference(h, out);
            auto bytes = _in.take(h >> 1);
            spend(bytes.size());
            // Copies the bytes, so the value does not depend on the input buffer.
            out = Value::byteArray(Bytes(bytes.begin(), bytes.end()));
            addComposite(out, false);
            return;
        }
        case VECTOR_INT:
        case VECTOR_UINT:
        case VECTOR_DOUBLE:
        case VECTOR_OBJECT:
            return readVector(marker, out);
        case DICTIONARY:
            return readDictionary(out);
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", marker);
            fail(std::string("unknown marker ") + buf);
        }
    }
}

NestingLevel Amf3Reader::nest() {
    // Checked on entry to a container, before it recurses, so that deeply nested input ends in an
    // error and not in an exhausted stack. References return earlier and use no level.
    if (_depth >= _limits.maxDepth) fail("nesting deeper than the limit");
    return NestingLevel(_depth);
}

void Amf3Reader::readArray(Value& out) {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h, out);
    auto level = nest();
    // Counts the dense part only: header 5 is an inline array with 2 dense elements. The named
    // entries come first and are ended by an empty name.
    uint32_t count = h >> 1;
    checkCount(count, 1);
    place(out, Value::array());
    // Registered before any entry is read, so that entries can refer to the array and nested
    // composites get later indices.
    size_t idx = addComposite(out);
    auto& a = out.asArray();
    for (;;) {
        MemberName key = readName();
        if (key.empty()) break;
        readInto(a.assoc.emplace_back(std::move(key), Value()).second);
    }
    a.dense.reserve(count);
    // Pays for all dense elements at once, which is why the loop below uses `readSpentInto`.
    spend(count);
    for (uint32_t i = 0; i < count; ++i) readSpentInto(a.dense.emplace_back());
    // Looked up again by index, because nested composites may have moved the table.
    _composites[idx].open = false;
}

// Inline in `readObject`, with the traits a message sends again and again (referenced ones) read here.
[[gnu::always_inline]] inline Amf3Reader::TraitsView Amf3Reader::readTraits(uint32_t h) {
    // Bit 1 set means that the traits follow inline; otherwise the bits above it are an index.
    // Header 5, binary 101, is an inline object using traits 1.
    if (h & 2) return readNewTraits(h);
    uint32_t idx = h >> 2;
    if (idx >= _traits.size()) fail("traits reference " + std::to_string(idx) + " out of range");
    const Traits& t = _traits[idx];
    return TraitsView{t.className, t.dynamic, t.externalizable, t.sealed.data(), t.sealed.size()};
}

Amf3Reader::TraitsView Amf3Reader::readNewTraits(uint32_t h) {
    Traits traits;
    // Bit 2 marks an externalizable class, bit 3 a dynamic one, and the rest counts the sealed
    // names: 0x2B is a dynamic class with 2 sealed members.
    traits.externalizable = (h & 4) != 0;
    traits.dynamic = (h & 8) != 0;
    uint32_t sealedCount = h >> 4;
    traits.className = readStringView();
    // An externalizable class defines its own body, so its count and dynamic bit are ignored and
    // no names are read.
    if (traits.externalizable) {
        sealedCount = 0;
        traits.dynamic = false;
    }
    checkCount(sealedCount, 1);
    traits.sealed.reserve(sealedCount);
    for (uint32_t i = 0; i < sealedCount; ++i) traits.sealed.push_back(readName());
    const Traits& t = _traits.emplace_back(std::move(traits));
    return TraitsView{t.className, t.dynamic, t.externalizable, t.sealed.data(), t.sealed.size()};
}

void Amf3Reader::readObject(Value& out) {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h, out);
    auto level = nest();
    const TraitsView traits = readTraits(h);
    // The second argument is the room for members: one for an externalizable object, otherwise the
    // sealed count, plus two if dynamic. A dynamic class with 3 sealed names asks for 5.
    place(out,
          Value::objectWithRoom(traits.className,
                                traits.externalizable ? 1 : traits.sealedCount + (traits.dynamic ? 2 : 0)));
    size_t idx = addComposite(out);
    auto& o = out.asObject();
    o.dynamic = traits.dynamic;
    o.externalizable = traits.externalizable;
    if (traits.externalizable) {
        readExternal(traits.className, o);
    } else {
        // Needed again although new traits were checked: that covered the names, this covers the
        // values, and referenced traits may be used when little input is left.
        checkCount(traits.sealedCount, 1);
        o.members.reserve(traits.sealedCount);
        spend(traits.sealedCount);
        for (size_t i = 0; i < traits.sealedCount; ++i) readSpentInto(newMember(o.members, traits.sealed[i]));
        // Recorded before dynamic members are appended, so it marks where the sealed ones end.
        o.sealedCount = o.members.size();
        if (traits.dynamic) {
            for (;;) {
                MemberName key = readName();
                if (key.empty()) break;
                readInto(newMember(o.members, std::move(key)));
            }
        }
    }
    _composites[idx].open = false;
}

// The two wrapper classes carry one value each, kept as an ordinary member. Message forms are read
// level by level in ascending order. Any other class has to fail, because its body has no length
// that would allow skipping it.
void Amf3Reader::readExternal(std::string_view className, ObjectData& obj) {
    if (className == "flex.messaging.io.ArrayCollection") {
        readInto(newMember(obj.members, "source"));
    } else if (className == "flex.messaging.io.ObjectProxy") {
        readInto(newMember(obj.members, "object"));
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
        // The high bit announces another byte; a 17th byte that still announces one is refused.
        if (flags.size() > 16) fail("too many flag bytes");
    }
    return flags;
}

void Amf3Reader::readMessageFlags(ObjectData& obj, int level) {
    // All flag bytes of a level stand before its first value, so they are collected before any
    // value is read.
    auto flags = readFlags();
    // Values land in the slots of their text fields, so the members come out in the writer's order
    // whatever slot carried them. A field of a later version is read and dropped; an undefined value is
    // no field, as the writer sees it.
    std::array<Value, messageform::MAX_FIELDS> fields;
    for (size_t i = 0; i < flags.size(); ++i) {
        for (size_t bit = 0; bit < 7; ++bit) {
            if (!((flags[i] >> bit) & 1)) continue;
            // Read before the slot is looked up, as the value must be consumed even if it is
            // dropped; otherwise the next one would start in the wrong place. Flags 0x05 announce
            // two values, for bits 0 and 2.
            Value v = read();
            auto slot = messageform::slotOf(level, i, bit);
            if (slot.index < 0 || v.isUndefined()) continue;
            // Only ids sent as bytes are converted; an id in another form is kept as it came.
            if (slot.idBytes && v.isByteArray()) v = Value(uuidText(v.asByteArray()));
            fields[size_t(slot.index)] = std::move(v);
        }
    }
    const auto& names = messageform::levelNames(level);
    for (size_t i = 0; i < names.count; ++i)
        if (!fields[i].isUndefined())
            obj.members.emplace_back(MemberName(names.names[i]), std::move(fields[i]));
}

void Amf3Reader::readVector(uint8_t marker, Value& out) {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h, out);
    auto level = nest();
    uint32_t count = h >> 1;
    bool fixed = _in.u8() != 0;
    VectorType type = marker == VECTOR_INT      ? VectorType::Int
                      : marker == VECTOR_UINT   ? VectorType::Uint
                      : marker == VECTOR_DOUBLE ? VectorType::Double
                                                : VectorType::Object;
    // The smallest size of an item: 8 bytes for a double, 4 for either integer type, and a lone
    // marker byte for an object.
    checkCount(count, type == VectorType::Double ? 8 : type == VectorType::Object ? 1 : 4);
    out = Value::vector(type, {}, {}, fixed);
    size_t idx = addComposite(out);
    auto& vec = out.asVector();
    // Only object vectors carry a type name. It goes through the string table, so reading it also
    // keeps later string references aligned.
    if (type == VectorType::Object) vec.typeName = std::string(readStringView());
    vec.items.reserve(count);
    spend(count);
    for (uint32_t i = 0; i < count; ++i) {
        switch (type) {
            case VectorType::Int:
                // Vector integers are plain 32-bit words, not the 29-bit form used elsewhere, so
                // the full range survives.
                vec.items.emplace_back(int32_t(_in.u32()));
                break;
            case VectorType::Uint:
                vec.items.emplace_back(_in.u32());
                break;
            case VectorType::Double:
                vec.items.emplace_back(_in.f64());
                break;
            case VectorType::Object:
                readInto(vec.items.emplace_back());
                break;
        }
    }
    _composites[idx].open = false;
}

void Amf3Reader::readDictionary(Value& out) {
    uint32_t h = readU29();
    if (!(h & 1)) return readReference(h, out);
    auto level = nest();
    uint32_t count = h >> 1;
    // An entry takes at least two bytes, a marker for the key and one for the value.
    checkCount(count, 2);
    out = Value::dictionary(_in.u8() != 0);
    size_t idx = addComposite(out);
    auto& d = out.asDictionary();
    d.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto& entry = d.entries.emplace_back();
        // Key first, then value, as they follow each other in the input. Both may be composites
        // and may refer to this dictionary, which is already registered.
        readInto(entry.first);
        readInto(entry.second);
    }
    _composites[idx].open = false;
}

}  // namespace rt
