// Feeds untrusted text to the JSON reader (data files, library descriptions, stored state) and its
// conversion to values. A parse may only fail with JsonError; what parses is written out, and the
// text written must parse again and be written the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/io/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        nlohmann::json json = rt::Json::parse(text, "fuzzed.json");
        std::string written = rt::Json::stringify(json);
        (void)rt::Json::stringify(json, 2);
        rt::Value value = rt::Json::toValue(json);
        (void)rt::Json::fromValue(value);
        (void)rt::Json::stringifyValue(value);
        try {
            if (rt::Json::stringify(rt::Json::parse(written, "written.json")) != written) std::abort();
        } catch (const rt::JsonError&) {
            std::abort();
        }
    } catch (const rt::JsonError&) {
    }
    try {
        (void)rt::Json::parseValue(text, "fuzzed.json");
    } catch (const rt::JsonError&) {
    }
    return 0;
}
