// One-call encoding and decoding of a single value in AMF0 or AMF3, with fresh reference tables each
// time. Decoding takes untrusted bytes: it throws AmfError on anything truncated, malformed, over the
// limits or followed by stray bytes.
#pragma once

#include <span>

#include "runtime/amf/DecodeLimits.h"
#include "runtime/amf/Value.h"

namespace rt {

enum class AmfFormat { Amf0, Amf3 };

class AmfCodec {
public:
    static Bytes encode(const Value& v, AmfFormat format = AmfFormat::Amf3);
    static Value decode(std::span<const uint8_t> bytes, AmfFormat format = AmfFormat::Amf3,
                        const DecodeLimits& limits = {});
};

}  // namespace rt
