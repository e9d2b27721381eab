/*
 * Writes a marker and then the payload for each value, recursing through `write` for members and
 * elements. Kinds without an AMF0 form break out of the switch and reach the AMF3 call at its end.
 * Objects and arrays are numbered in the order they are opened, the same order in which the reader
 * fills its table. The numbering lasts until `reset`, so both sides have to reset at the same
 * point of the stream.
 */
#include "runtime/amf/Amf0Writer.h"

#include <stdexcept>

#include "runtime/amf/DecodeLimits.h"

namespace rt {

Amf0Writer::Amf0Writer(Bytes& out) : _out(out), _amf3(out) {}

void Amf0Writer::reset() {
    _refs.clear();
    _refCount = 0;
    _amf3.reset();
}

void Amf0Writer::writeUtf8(std::string_view s) {
    if (s.size() > 0xFFFF)
        throw std::length_error("[Amf0Writer] text of " + std::to_string(s.size()) + " bytes");
    _out.u16(uint16_t(s.size()));
    _out.raw(s);
}

void Amf0Writer::writeAmf3(const Value& v) {
    _out.u8(0x11);
    _amf3.write(v);
}

void Amf0Writer::write(const Value& v) {
    // A composite kind can hold no data; it is caught here, before the cases below reach for its
    // contents.
    if (v.isComposite() && v.isNull()) {
        _out.u8(0x05);
        return;
    }
    switch (v.kind()) {
        case ValueKind::Undefined:
            _out.u8(0x06);
            return;
        case ValueKind::Null:
            _out.u8(0x05);
            return;
        case ValueKind::Bool:
            _out.u8(0x01);
            _out.u8(v.asBool() ? 1 : 0);
            return;
        // AMF0 has a single number type, so an integer goes out as a double and is read back as
        // one.
        case ValueKind::Int:
        case ValueKind::Double:
            _out.u8(0x00);
            _out.f64(v.asNumber());
            return;
        case ValueKind::String: {
            auto& s = v.asString();
            // The short form has a 16-bit length: 65535 bytes still fit, 65536 need the long form.
            if (s.size() <= 0xFFFF) {
                _out.u8(0x02);
                writeUtf8(s);
            } else {
                _out.u8(0x0C);
                _out.u32(uint32_t(s.size()));
                _out.raw(s);
            }
            return;
        }
        case ValueKind::Date:
            _out.u8(0x0B);
            _out.f64(v.asDate().ms);
            _out.u16(0);
            return;
        case ValueKind::Xml:
            if (!v.asXml().document) break;  // E4X XML exists in AMF3 only
            _out.u8(0x0F);
            _out.u32(uint32_t(v.asXml().text.size()));
            _out.raw(v.asXml().text);
            return;
        case ValueKind::Object:
            // Leaves before an index is taken, since the AMF0 reader does not number what arrives
            // behind the switch marker.
            if (v.asObject().externalizable) break;
            [[fallthrough]];
        case ValueKind::Array: {
            // Identity is the address of the data, so equal but separate objects are both written
            // out. The table keeps nothing alive: values must live until `reset`, or a reused
            // address would pass for a repeat.
            if (auto it = _refs.find(v.identity()); it != _refs.end()) {
                _out.u8(0x07);
                _out.u16(it->second);
                return;
            }
            // Entered before the contents, so that a member pointing back at its container becomes
            // a reference. Indices are 16 bits wide, so composites after the first 65536 are not
            // entered and go out in full each time.
            if (_refCount <= 0xFFFF) _refs.emplace(v.identity(), uint16_t(_refCount));
            ++_refCount;
            if (++_depth > DEFAULT_MAX_DEPTH) {
                --_depth;
                throw std::length_error("[Amf0Writer] nesting deeper than " +
                                        std::to_string(DEFAULT_MAX_DEPTH) +
                                        " levels, more than the reader accepts");
            }
            if (v.kind() == ValueKind::Object) {
                auto& o = v.asObject();
                if (o.className.empty()) {
                    _out.u8(0x03);
                } else {
                    _out.u8(0x10);
                    writeUtf8(o.className);
                }
                for (auto& [k, e] : o.members) {
                    writeUtf8(k);
                    write(e);
                }
            } else {
                auto& a = v.asArray();
                if (a.assoc.empty()) {
                    _out.u8(0x0A);
                    _out.u32(uint32_t(a.dense.size()));
                    for (auto& e : a.dense) write(e);
                    // A strict array is delimited by its count and has no end marker, so it must
                    // return before the one written below.
                    --_depth;
                    return;
                }
                _out.u8(0x08);
                _out.u32(uint32_t(a.dense.size() + a.assoc.size()));
                // Dense entries go first under the keys "0", "1" and so on, which is the run the
                // reader turns back into a dense part.
                for (size_t i = 0; i < a.dense.size(); ++i) {
                    writeUtf8(std::to_string(i));
                    write(a.dense[i]);
                }
                for (auto& [k, e] : a.assoc) {
                    writeUtf8(k);
                    write(e);
                }
            }
            // The empty name and the end marker, 00 00 09, close objects and keyed arrays alike.
            _out.u16(0);
            _out.u8(0x09);
            --_depth;
            return;
        }
        default:
            break;
    }
    writeAmf3(v);
}

}  // namespace rt
