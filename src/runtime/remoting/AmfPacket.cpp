/*
 * Writes and reads the binary envelope around remoting messages. Encoding appends headers and then
 * bodies to one buffer, each value behind its byte length. Decoding walks the input in the same
 * order through one shared read position, and throws on any count, length or ending that does not
 * fit.
 */
#include "runtime/remoting/AmfPacket.h"

#include "runtime/amf/Amf0Reader.h"
#include "runtime/amf/Amf0Writer.h"
#include "runtime/amf/AmfError.h"

namespace rt {

namespace {

// Applies to headers and bodies separately: 1024 are accepted, 1025 are refused before any entry
// is read.
constexpr size_t MAX_ENTRIES = 1024;

void writeValue(Bytes& out, const Value& v, uint16_t version) {
    // A new writer for each value is what gives it its own reference tables.
    Amf0Writer w(out);
    if (version != 3) {
        w.write(v);
    } else if (v.isArray() && v.asArray().assoc.empty()) {
        // One message in an array becomes the marker, the count 1 and then that message as AMF3.
        // An array with named members cannot take this form and goes out whole as AMF3.
        ByteWriter b(out);
        b.u8(0x0A);
        b.u32(uint32_t(v.size()));
        for (auto& e : v.asArray().dense) w.writeAmf3(e);
    } else {
        w.writeAmf3(v);
    }
}

// Writes a value with its u32 length in front.
void writeSized(Bytes& out, const Value& v, uint16_t version) {
    ByteWriter b(out);
    size_t at = out.size();
    b.u32(0);
    writeValue(out, v, version);
    // The length is known only now, and the 4 subtracted is the length field itself: a field at 20
    // with the buffer grown to 34 gives 10.
    b.patchU32(at, uint32_t(out.size() - at - 4));
}

}  // namespace

Bytes AmfPacket::encode() const {
    Bytes out;
    // Both writers append to the same buffer, so the order of the calls below is the byte order of
    // the packet.
    ByteWriter b(out);
    Amf0Writer names(out);
    b.u16(version);
    b.u16(uint16_t(headers.size()));
    for (auto& h : headers) {
        names.writeUtf8(h.name);
        b.u8(h.mustUnderstand ? 1 : 0);
        writeSized(out, h.value, version);
    }
    b.u16(uint16_t(bodies.size()));
    for (auto& body : bodies) {
        names.writeUtf8(body.targetUri);
        names.writeUtf8(body.responseUri);
        writeSized(out, body.value, version);
    }
    return out;
}

AmfPacket AmfPacket::decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    ByteReader in(bytes);
    Amf0Reader r(in, limits);
    AmfPacket p;
    p.version = in.u16();
    if (p.version != 0 && p.version != 3)
        throw AmfError("[AmfPacket] unknown version " + std::to_string(p.version));
    auto readValue = [&] {
        // Writers that do not know the length in advance send 0 or 0xFFFFFFFF.
        uint32_t len = in.u32();
        bool known = len != 0 && len != 0xFFFFFFFF;
        if (known && len > in.remaining())
            throw AmfError("[AmfPacket] value length " + std::to_string(len) + " larger than the input left");
        // Forgets the references of the previous value, matching the new writer used for each one
        // in writeValue.
        r.reset();
        size_t start = in.offset();
        Value v = r.read();
        // A declared length must agree exactly with what the reader consumed: 12 declared and 10
        // read is an error, since the next entry would start at the wrong place.
        if (known && in.offset() - start != len)
            throw AmfError("[AmfPacket] value length " + std::to_string(len) + " does not match its " +
                           std::to_string(in.offset() - start) + " bytes");
        return v;
    };
    uint16_t headerCount = in.u16();
    if (headerCount > MAX_ENTRIES) throw AmfError("[AmfPacket] too many headers");
    for (uint16_t i = 0; i < headerCount; ++i) {
        AmfHeader h;
        h.name = r.readUtf8();
        h.mustUnderstand = in.u8() != 0;
        h.value = readValue();
        p.headers.push_back(std::move(h));
    }
    uint16_t bodyCount = in.u16();
    if (bodyCount > MAX_ENTRIES) throw AmfError("[AmfPacket] too many bodies");
    for (uint16_t i = 0; i < bodyCount; ++i) {
        AmfBody body;
        body.targetUri = r.readUtf8();
        body.responseUri = r.readUtf8();
        body.value = readValue();
        p.bodies.push_back(std::move(body));
    }
    if (!in.atEnd())
        throw AmfError("[AmfPacket] " + std::to_string(in.remaining()) + " stray bytes at the end");
    return p;
}

}  // namespace rt
