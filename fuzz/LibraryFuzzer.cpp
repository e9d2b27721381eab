// Feeds untrusted animation libraries to the library loader. The first byte picks the form and the
// content scale: the rest as the archive's bytes, or the rest as parts wrapped in a valid library
// archive: the first part is "library.json" (its "md5" entry made to match), each further part an
// entry "name\ncontent" (atlas files). Failures may only be LibraryFormatError.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runtime/anim/Library.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/anim/LibraryModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const double scale = (data[0] & 4) ? 2.0 : 1.0;
    std::vector<uint8_t> archive;
    if (data[0] & 1) {
        std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        std::vector<std::string> parts = qlmfuzz::splitParts(text);
        const std::string& json = parts.front();
        qlmfuzz::ZipBuilder zip;
        zip.add(rt::anim::LibraryArchive::VERSION_ENTRY, rt::anim::LibraryArchive::VERSION, false);
        zip.add(rt::anim::LibraryArchive::LIBRARY_ENTRY, json, (data[0] & 2) != 0);
        zip.add(rt::anim::LibraryArchive::MD5_ENTRY,
                rt::anim::LibraryArchive::md5Hex(
                    std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size())),
                false);
        for (size_t i = 1; i < parts.size(); ++i) {
            size_t line = parts[i].find('\n');
            std::string name = parts[i].substr(0, line);
            zip.add(name, line == std::string::npos ? "" : std::string_view(parts[i]).substr(line + 1),
                    (data[0] & 2) != 0);
        }
        archive = zip.bytes();
    } else {
        archive.assign(data + 1, data + size);
    }
    try {
        auto library = rt::anim::Library::fromBytes(archive, scale);
        size_t made = 0;
        for (const std::string& symbol : library->movieSymbols())
            if (made++ < 16) (void)library->createMovie(symbol);
        for (const std::string& symbol : library->textureSymbols())
            if (made++ < 32) (void)library->createImage(symbol);
    } catch (const rt::anim::LibraryFormatError&) {
    }
    return 0;
}
