#pragma once

// The zip archive of an animation library, read and written in memory (nothing touches the disk).
//
// Entries:
//   "version"       the text "2" (surrounding blanks and line ends are ignored on read);
//   "library.json"  the description (LibraryModel);
//   "md5"           the lower-case hex MD5 of the "library.json" entry's bytes, checked on read;
//   <atlas files>   every "file" that an atlas of any texture group names: a PNG image when the
//                   description's "textureFormat" is "png", a CompressedTexture when it is "atf".
// Other entries are allowed and ignored.
//
// read() bounds the archive size, the entry count and every entry's unpacked size, and fails with
// LibraryFormatError naming what is wrong: not a zip, a missing or wrong "version", a missing
// "library.json" or "md5", a checksum that does not match, bad JSON, a missing atlas file.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/anim/LibraryModel.h"

namespace rt::anim {

class LibraryArchive {
public:
    static constexpr const char* VERSION_ENTRY = "version";
    static constexpr const char* LIBRARY_ENTRY = "library.json";
    static constexpr const char* MD5_ENTRY = "md5";
    static constexpr const char* VERSION = "2";

    static constexpr std::size_t MAX_ARCHIVE_BYTES = 256u << 20;
    static constexpr std::size_t MAX_ENTRIES = 4096;
    static constexpr std::size_t MAX_ENTRY_BYTES = 64u << 20;
    static constexpr std::size_t MAX_TOTAL_BYTES = 512u << 20;

    LibraryModel model;
    // Atlas files by entry name.
    std::map<std::string, std::vector<uint8_t>> files;

    // With a content scale, only the atlas files of the group chosen for it are unpacked (the
    // others must still be present).
    static LibraryArchive read(std::span<const uint8_t> zipBytes,
                               std::optional<double> contentScale = std::nullopt);

    // Writes the entries above; every atlas file the model names must be in `files`.
    std::vector<uint8_t> write() const;

    static std::string md5Hex(std::span<const uint8_t> bytes);
};

}  // namespace rt::anim
