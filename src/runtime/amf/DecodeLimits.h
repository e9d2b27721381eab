// Bounds for decoding untrusted AMF bytes. Lengths and counts are also bounded by the bytes that are
// left (every element takes at least one byte), so the input size bounds the tables; `maxDepth` bounds
// nesting and `maxOutput` bounds what references may multiply (each decoded value and each byte of
// decoded text counts).
#pragma once

#include <cstddef>

namespace rt {

// The writers refuse to nest deeper than this, so what they write the default reader accepts.
inline constexpr int DEFAULT_MAX_DEPTH = 96;

struct DecodeLimits {
    int maxDepth = DEFAULT_MAX_DEPTH;
    size_t maxOutput = size_t(64) << 20;
};

// One level of nesting, counted for as long as it lives.
class NestingLevel {
public:
    explicit NestingLevel(int& depth) : _depth(++depth) {}
    ~NestingLevel() { --_depth; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& _depth;
};

}  // namespace rt
