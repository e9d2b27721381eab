// A bounds-checked big-endian reader over a borrowed byte range. Every read past the end throws
// AmfError naming the offset; nothing is read out of range.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "runtime/amf/AmfError.h"

namespace rt {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    size_t offset() const { return _pos; }
    size_t remaining() const { return _bytes.size() - _pos; }
    bool atEnd() const { return _pos == _bytes.size(); }

    uint8_t u8() {
        need(1);
        return _bytes[_pos++];
    }
    uint16_t u16() {
        need(2);
        uint16_t v = uint16_t(_bytes[_pos] << 8 | _bytes[_pos + 1]);
        _pos += 2;
        return v;
    }
    uint32_t u32() {
        need(4);
        uint32_t v = uint32_t(_bytes[_pos]) << 24 | uint32_t(_bytes[_pos + 1]) << 16 |
                     uint32_t(_bytes[_pos + 2]) << 8 | uint32_t(_bytes[_pos + 3]);
        _pos += 4;
        return v;
    }
    double f64() {
        need(8);
        uint64_t v;
        std::memcpy(&v, _bytes.data() + _pos, 8);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        _pos += 8;
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    std::string text(size_t n) {
        need(n);
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _pos), n);
        _pos += n;
        return s;
    }
    // A view of the next `n` bytes, valid as long as the borrowed range.
    std::string_view textView(size_t n) {
        need(n);
        std::string_view s(reinterpret_cast<const char*>(_bytes.data() + _pos), n);
        _pos += n;
        return s;
    }
    std::span<const uint8_t> take(size_t n) {
        need(n);
        auto s = _bytes.subspan(_pos, n);
        _pos += n;
        return s;
    }
    void need(size_t n) const {
        if (n > remaining()) truncated(n);
    }

private:
    // Out of line, so that the checks above stay small enough to inline.
    [[noreturn, gnu::noinline, gnu::cold]] void truncated(size_t n) const {
        throw AmfError("[ByteReader] truncated input: " + std::to_string(n) + " bytes wanted at offset " +
                       std::to_string(_pos) + ", " + std::to_string(remaining()) + " left");
    }

    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
};

}  // namespace rt
