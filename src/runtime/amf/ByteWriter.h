// Appends big-endian numbers and raw bytes to a byte vector it borrows.
#pragma once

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
        _out.push_back(uint8_t(v >> 8));
        _out.push_back(uint8_t(v));
    }
    void u32(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) _out.push_back(uint8_t(v >> s));
    }
    void f64(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        for (int s = 56; s >= 0; s -= 8) _out.push_back(uint8_t(v >> s));
    }
    void raw(std::string_view s) { _out.insert(_out.end(), s.begin(), s.end()); }
    void raw(const Bytes& b) { _out.insert(_out.end(), b.begin(), b.end()); }
    size_t size() const { return _out.size(); }
    Bytes& bytes() { return _out; }

private:
    Bytes& _out;
};

}  // namespace rt
