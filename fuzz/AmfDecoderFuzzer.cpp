// Feeds untrusted bytes to the AMF decoders. The first byte picks the decoder (AMF3 value, AMF0 value,
// remoting packet with its messages). A decode may only fail with AmfError; an AMF3 or AMF0 value that
// decodes must encode again and decode to an equal value (for AMF0, equal as far as AMF0 carries it).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "runtime/amf/AmfCodec.h"
#include "runtime/amf/AmfError.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/RemotingMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0: {
                rt::Value v = rt::AmfCodec::decode(bytes, rt::AmfFormat::Amf3);
                rt::Value again = rt::AmfCodec::decode(rt::AmfCodec::encode(v, rt::AmfFormat::Amf3));
                if (!(again == v)) std::abort();
                break;
            }
            case 1: {
                rt::Value v = rt::AmfCodec::decode(bytes, rt::AmfFormat::Amf0);
                std::string shown = v.toDebugString();
                rt::Value again =
                    rt::AmfCodec::decode(rt::AmfCodec::encode(v, rt::AmfFormat::Amf0), rt::AmfFormat::Amf0);
                // AMF0 carries no traits: a sealed object (decoded behind the AMF3 switch) comes back
                // dynamic, so the two are compared as they print.
                if (again.toDebugString() != shown) std::abort();
                break;
            }
            case 2: {
                rt::AmfPacket p = rt::AmfPacket::decode(bytes);
                for (auto& b : p.bodies) {
                    rt::Value m = b.value.isArray() ? b.value.at(0) : b.value;
                    (void)rt::RemotingMessage::fromValue(m);
                    (void)rt::AcknowledgeMessage::isAcknowledge(m);
                    (void)rt::ErrorMessage::fromValue(m);
                }
                break;
            }
        }
    } catch (const rt::AmfError&) {
    }
    return 0;
}
