// Feeds untrusted archives to the zip reader. The first byte picks the form: the rest as the
// archive's bytes, or the rest as parts ("name\ncontent", separated as FuzzSupport.h says) wrapped
// in a valid archive, stored or deflated, so that entry names and contents reach the code behind
// the checksums. Every accepted entry is read; failures may only be ZipError.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runtime/io/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> archive;
    if (data[0] & 1) {
        qlmfuzz::ZipBuilder zip;
        std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        for (const std::string& part : qlmfuzz::splitParts(text)) {
            size_t line = part.find('\n');
            std::string name = part.substr(0, line);
            zip.add(name, line == std::string::npos ? "" : std::string_view(part).substr(line + 1),
                    (data[0] & 2) != 0);
        }
        archive = zip.bytes();
    } else {
        archive.assign(data + 1, data + size);
    }
    try {
        rt::ZipArchive zip = rt::ZipArchive::fromBytes(std::move(archive), "fuzzed.zip");
        for (const std::string& entry : zip.entries()) {
            (void)zip.sizeOf(entry);
            try {
                (void)zip.read(entry, size_t{1} << 20);
            } catch (const rt::ZipError&) {
            }
        }
        (void)zip.has("library.json");
    } catch (const rt::ZipError&) {
    }
    return 0;
}
