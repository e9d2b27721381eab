// Encodes values as AMF3 into a byte vector. Keeps the reference tables of the format across `write`
// calls until `reset`: a repeated non-empty string, a repeated composite (by identity) and repeated
// traits (same class name, sealed names and flags) are written as references, as Flash-era peers
// expect. Integers outside the 29-bit range go out as doubles. A non-dynamic object with members beyond
// its sealed ones is a programming error and throws.
#pragma once

#include <string>
#include <unordered_map>

#include "runtime/amf/ByteWriter.h"
#include "runtime/amf/Value.h"

namespace rt {

class Amf3Writer {
public:
    explicit Amf3Writer(Bytes& out);

    void write(const Value& v);
    void reset();

    void writeU29(uint32_t v);
    void writeString(std::string_view s);

    static constexpr int32_t INT_MIN_29 = -(1 << 28);
    static constexpr int32_t INT_MAX_29 = (1 << 28) - 1;

private:
    bool writeReference(const Value& v);
    void writeObject(const Value& v);
    void writeExternal(const ObjectData& obj);
    void writeMessageFlags(const ObjectData& obj, int level);
    void writeInlineLength(size_t n);

    ByteWriter _out;
    std::unordered_map<std::string, uint32_t> _strings;
    std::unordered_map<const void*, uint32_t> _composites;
    std::unordered_map<std::string, uint32_t> _traits;
    uint32_t _compositeCount = 0;
    int _depth = 0;
};

}  // namespace rt
