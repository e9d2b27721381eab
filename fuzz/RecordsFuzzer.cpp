// Feeds untrusted values to the decoding of the server's records (the typed answers of the game
// server and of the platform). The first byte picks how the value arrives: AMF3 (as on the wire, with every
// record's class alias registered) or JSON. Every record type decodes the value and each composite reached
// from it (members, list items, a collection's source), and what it decodes encodes again. Refusals may only
// be AmfError and JsonError; records decode leniently.
#include <cstdint>
#include <span>
#include <string_view>

#include "AllRecords.h"
#include "ValueReading.h"
#include "runtime/amf/AmfCodec.h"
#include "runtime/amf/AmfError.h"
#include "runtime/amf/RecordType.h"
#include "runtime/io/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (qlmfuzz::registerAllRecordAliases(), true);
    (void)registered;
    if (size < 1) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    try {
        rt::Value v = (data[0] & 1) ? rt::Json::parseValue(std::string_view(
                                          reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                                    : rt::AmfCodec::decode(bytes, rt::AmfFormat::Amf3);
        qlmfuzz::decodeAsEveryRecord(v);
        qlmfuzz::readEveryValue(
            v, [](const rt::Value& composite) { qlmfuzz::decodeAsEveryRecord(composite); }, 64);
    } catch (const rt::AmfError&) {
    } catch (const rt::JsonError&) {
    }
    return 0;
}
