// The AMF0 envelope of a remoting request or answer: a version, headers (name, must-understand,
// value) and bodies (target URI, response URI, value). Version 3 packets carry their values as AMF3
// behind the switch marker (a request's argument array as an AMF0 strict array of AMF3 values), as Flex
// peers do; version 0 packets carry plain AMF0. Reference tables start afresh for every header and body.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/amf/DecodeLimits.h"
#include "runtime/amf/Value.h"

namespace rt {

struct AmfHeader {
    std::string name;
    bool mustUnderstand = false;
    Value value;
};

struct AmfBody {
    std::string targetUri;
    std::string responseUri;
    Value value;
};

class AmfPacket {
public:
    uint16_t version = 3;
    std::vector<AmfHeader> headers;
    std::vector<AmfBody> bodies;

    Bytes encode() const;
    // Throws AmfError on a truncated or malformed packet.
    static AmfPacket decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
};

}  // namespace rt
