// Encodes values as AMF0. What AMF0 cannot carry (byte arrays, vectors, dictionaries, externalizable
// objects) goes out behind the switch marker as AMF3. `writeAmf3` sends any value that way, as Flex
// clients do for message bodies. Repeated composites become AMF0 references. Members with the empty
// name are written (the reader tells them from the end marker by their value); nesting deeper than the
// default reader accepts throws.
#pragma once

#include <unordered_map>

#include "runtime/amf/Amf3Writer.h"
#include "runtime/amf/ByteWriter.h"

namespace rt {

class Amf0Writer {
public:
    explicit Amf0Writer(Bytes& out);

    void write(const Value& v);
    void writeAmf3(const Value& v);
    void reset();
    void writeUtf8(std::string_view s);  // u16 length + bytes

private:
    ByteWriter _out;
    Amf3Writer _amf3;
    std::unordered_map<const void*, uint16_t> _refs;
    uint32_t _refCount = 0;
    int _depth = 0;
};

}  // namespace rt
