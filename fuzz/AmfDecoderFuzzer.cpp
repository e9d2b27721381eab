// Feeds untrusted bytes to the AMF decoders. The first byte picks the decoder (AMF3 value, AMF0 value,
// remoting packet with its messages). A decode may only fail with AmfError; every value decoded is
// read as the game reads it (lists, members, conversions); an AMF3 or AMF0 value that decodes must
// encode again and decode to an equal value (for AMF0, equal as far as AMF0 carries it).
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ValueReading.h"

#include "runtime/amf/AmfCodec.h"
#include "runtime/amf/AmfError.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/RemotingMessage.h"

namespace {

// AMF0 carries no traits: a sealed object (decoded behind the AMF3 switch) comes back dynamic. Makes
// every object reached from `root` dynamic with no sealed members, as AMF0 would bring it back.
void forgetTraits(const rt::Value& root) {
    qlmfuzz::readEveryValue(
        root,
        [](const rt::Value& v) {
            if (!v.isObject() || v.asObject().externalizable) return;
            v.asObject().sealedCount = 0;
            v.asObject().dynamic = true;
        },
        SIZE_MAX);
}

void readAll(const rt::Value& v) {
    qlmfuzz::readEveryValue(v, [](const rt::Value&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0: {
                rt::Value v = rt::AmfCodec::decode(bytes, rt::AmfFormat::Amf3);
                readAll(v);
                rt::Value again = rt::AmfCodec::decode(rt::AmfCodec::encode(v, rt::AmfFormat::Amf3));
                if (!(again == v)) std::abort();
                break;
            }
            case 1: {
                rt::Value v = rt::AmfCodec::decode(bytes, rt::AmfFormat::Amf0);
                readAll(v);
                rt::Value again =
                    rt::AmfCodec::decode(rt::AmfCodec::encode(v, rt::AmfFormat::Amf0), rt::AmfFormat::Amf0);
                forgetTraits(v);
                forgetTraits(again);
                if (!(again == v)) std::abort();
                break;
            }
            case 2: {
                rt::AmfPacket p = rt::AmfPacket::decode(bytes);
                for (auto& h : p.headers) readAll(h.value);
                for (auto& b : p.bodies) {
                    readAll(b.value);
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
