// Appends big-endian numbers and raw bytes to a byte vector it borrows.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/amf/Value.h"

namespace rt {

class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : _out(out) {}

    void u8(uint8_t v) { _out.push_back(v); }
    void u16(uint16_t v) {
        uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
        append(b, 2);
    }
    void u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        append(b, 4);
    }
    void f64(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        append(&v, 8);
    }
    void raw(std::string_view s) { append(s.data(), s.size()); }
    void raw(const Bytes& b) { append(b.data(), b.size()); }
    void append(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        _out.insert(_out.end(), b, b + n);
    }
    // Writes `v` as a u32 over the 4 bytes at `at`, which are already written.
    void patchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) _out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    }
    size_t size() const { return _out.size(); }
    Bytes& bytes() { return _out; }

private:
    Bytes& _out;
};

}  // namespace rt
