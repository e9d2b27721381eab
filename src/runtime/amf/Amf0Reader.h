// Decodes AMF0 values from a ByteReader, with the AMF0 object reference table and, behind the switch
// marker, an AMF3 reader whose tables live as long as this reader's (both cleared by `reset`). ECMA
// arrays whose keys run "0", "1", ... from the start put those entries in the dense part. A member may
// have the empty name, as long as its value is no end marker.
#pragma once

#include <vector>

#include "runtime/amf/Amf3Reader.h"

namespace rt {

class Amf0Reader {
public:
    explicit Amf0Reader(ByteReader& in, const DecodeLimits& limits = {});

    Value read();
    void reset();
    std::string readUtf8();  // u16 length + bytes

private:
    Value readMarker(uint8_t marker);
    template <class Members>
    void readMembers(Members& into);
    NestingLevel nest();  // fails past the depth limit
    [[noreturn]] void fail(const std::string& what) const;

    ByteReader& _in;
    DecodeLimits _limits;
    Amf3Reader _amf3;
    std::vector<Value> _refs;
    std::vector<bool> _open;
    int _depth = 0;
};

}  // namespace rt
