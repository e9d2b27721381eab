/*
 * Turns one value into AMF0 or AMF3 bytes and back, with a reader or writer built afresh in each
 * call. The readers advance the ByteReader they are given, so its position after the read tells
 * whether anything follows the value, which decode refuses with AmfError.
 */
#include "runtime/amf/AmfCodec.h"

#include "runtime/amf/Amf0Reader.h"
#include "runtime/amf/Amf0Writer.h"

namespace rt {

Bytes AmfCodec::encode(const Value& v, AmfFormat format) {
    Bytes out;
    if (format == AmfFormat::Amf3) {
        Amf3Writer(out).write(v);
    } else {
        Amf0Writer(out).write(v);
    }
    return out;
}

Value AmfCodec::decode(std::span<const uint8_t> bytes, AmfFormat format, const DecodeLimits& limits) {
    ByteReader in(bytes);
    Value v;
    if (format == AmfFormat::Amf3) {
        Amf3Reader r(in, limits);
        v = r.read();
    } else {
        Amf0Reader r(in, limits);
        v = r.read();
    }
    if (!in.atEnd())
        throw AmfError("[AmfCodec] " + std::to_string(in.remaining()) +
                       " stray bytes after the value at offset " + std::to_string(in.offset()));
    return v;
}

}  // namespace rt
