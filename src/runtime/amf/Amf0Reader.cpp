/*
 * Reads a marker byte and builds the value it announces, recursing for members and elements.
 * Objects and arrays take the next index in `_refs` before their contents are read, and the flag
 * at the same index in `_open` stays true until those are complete. A reference marker looks both
 * up. Bad input ends in an AmfError that carries the offset, so no half-read value is returned.
 */
#include "runtime/amf/Amf0Reader.h"

#include <cstdio>

namespace rt {

namespace {
constexpr uint8_t NUMBER = 0x00, BOOLEAN = 0x01, STRING = 0x02, OBJECT = 0x03, MOVIECLIP = 0x04, NULL_ = 0x05,
                  UNDEFINED = 0x06, REFERENCE = 0x07, ECMA_ARRAY = 0x08, OBJECT_END = 0x09,
                  STRICT_ARRAY = 0x0A, DATE = 0x0B, LONG_STRING = 0x0C, UNSUPPORTED = 0x0D, RECORDSET = 0x0E,
                  XML_DOC = 0x0F, TYPED_OBJECT = 0x10, AVMPLUS = 0x11;
}  // namespace

Amf0Reader::Amf0Reader(ByteReader& in, const DecodeLimits& limits)
    : _in(in), _limits(limits), _amf3(in, limits) {}

// `_refs` and `_open` run in parallel and must be cleared together, or flags would belong to other
// values.
void Amf0Reader::reset() {
    _refs.clear();
    _open.clear();
    _amf3.reset();
}

void Amf0Reader::fail(const std::string& what) const {
    throw AmfError("[Amf0Reader] " + what + " at offset " + std::to_string(_in.offset()));
}

std::string Amf0Reader::readUtf8() {
    return _in.text(_in.u16());
}

NestingLevel Amf0Reader::nest() {
    if (_depth >= _limits.maxDepth) fail("nesting deeper than the limit");
    return NestingLevel(_depth);
}

Value Amf0Reader::read() {
    return readMarker(_in.u8());
}

template <class Members>
void Amf0Reader::readMembers(Members& into) {
    // The list ends at an empty name followed by the end marker; an empty name followed by a value is a
    // member of that name, as other writers send it.
    for (;;) {
        std::string key = readUtf8();
        // The marker has to be read before the list can be known to end: 00 00 09 closes it, while
        // 00 00 05 is a member with the empty name and the value null.
        uint8_t marker = _in.u8();
        if (key.empty() && marker == OBJECT_END) return;
        into.emplace_back(MemberName(key), readMarker(marker));
    }
}

Value Amf0Reader::readMarker(uint8_t marker) {
    switch (marker) {
        case NUMBER:
            return Value(_in.f64());
        case BOOLEAN:
            return Value(_in.u8() != 0);
        case STRING:
            return Value(readUtf8());
        case LONG_STRING:
            return Value(_in.text(_in.u32()));
        case XML_DOC:
            return Value(Xml{_in.text(_in.u32()), true});
        case NULL_:
            return Value(nullptr);
        case UNDEFINED:
        case UNSUPPORTED:
            return Value();
        case DATE: {
            double ms = _in.f64();
            _in.u16();  // time zone, unused by every writer
            return Value(Date{ms});
        }
        case REFERENCE: {
            uint16_t idx = _in.u16();
            if (idx >= _refs.size()) fail("reference " + std::to_string(idx) + " out of range");
            // A value inside a container that is still being read would close an ownership cycle
            // if it held that container strongly, so it gets a weak value. Completed ones are
            // shared.
            return _open[idx] ? _refs[idx].weak() : _refs[idx];
        }
        case OBJECT:
        case TYPED_OBJECT: {
            auto level = nest();
            std::string className = marker == TYPED_OBJECT ? readUtf8() : std::string();
            Value v = Value::object(std::move(className));
            // Registered before the members are read, so that a member can refer back to its own
            // object and nested objects get later indices.
            size_t idx = _refs.size();
            _refs.push_back(v);
            _open.push_back(true);
            readMembers(v.asObject().members);
            // Set through the saved index, as nested values may have added entries behind this
            // one.
            _open[idx] = false;
            return v;
        }
        case ECMA_ARRAY: {
            auto level = nest();
            _in.u32();  // the count is a hint only; the end marker closes the array
            Value v = Value::array();
            size_t idx = _refs.size();
            _refs.push_back(v);
            _open.push_back(true);
            // The keys decide the place, so members are collected first. Keys "0", "1", "3", "x"
            // give two dense entries and leave "3" and "x" in `assoc`; the first key out of
            // sequence ends the dense part for good.
            std::vector<Member> members;
            readMembers(members);
            auto& a = v.asArray();
            size_t i = 0;
            for (; i < members.size() && members[i].first == std::to_string(i); ++i)
                a.dense.push_back(std::move(members[i].second));
            for (; i < members.size(); ++i) a.assoc.push_back(std::move(members[i]));
            _open[idx] = false;
            return v;
        }
        case STRICT_ARRAY: {
            auto level = nest();
            uint32_t count = _in.u32();
            // Every element takes at least its marker byte, so a larger count cannot be genuine
            // and is refused before the reserve below.
            if (count > _in.remaining())
                fail("array count " + std::to_string(count) + " larger than the input left");
            Value v = Value::array();
            size_t idx = _refs.size();
            _refs.push_back(v);
            _open.push_back(true);
            auto& a = v.asArray();
            a.dense.reserve(count);
            for (uint32_t i = 0; i < count; ++i) a.dense.push_back(read());
            _open[idx] = false;
            return v;
        }
        case AVMPLUS:
            return _amf3.read();
        // `readMembers` consumes the end marker after an empty name, so here it stands where a
        // value is due. `fail` does not return, hence no break.
        case OBJECT_END:
            fail("unexpected object end marker");
        case MOVIECLIP:
        case RECORDSET:
            fail("unsupported marker " + std::to_string(marker));
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", marker);
            fail(std::string("unknown marker ") + buf);
        }
    }
}

}  // namespace rt
