// Feeds untrusted text to the XML reader every data file goes through. A parse may only fail with
// XmlError; what parses is written out and must parse again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/io/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        rt::XmlDocument doc = rt::XmlDocument::parse(text, "fuzzed.xml");
        std::string written = doc.toString();
        try {
            (void)rt::XmlDocument::parse(written, "written.xml");
        } catch (const rt::XmlError&) {
            std::abort();
        }
    } catch (const rt::XmlError&) {
    }
    return 0;
}
