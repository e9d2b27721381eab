#pragma once

// Whole-file writes that either happen completely or not at all: the bytes go to a temporary file
// beside the target (same folder, name starting with the target's name and ".tmp-"), are flushed to
// disk, and the temporary is renamed over the target. A crash before the rename leaves the old file
// untouched and at worst a stale temporary, which `removeStaleTemporaries` cleans up. Failures throw
// `std::runtime_error` beginning with "[AtomicFile] ".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AtomicFile {
public:
    // `mode` is the new file's permission bits (0600: readable by its user alone).
    static void write(const std::filesystem::path& target, std::string_view bytes, unsigned mode = 0644);
    static void write(const std::filesystem::path& target, const std::vector<uint8_t>& bytes);

    // Reads a whole file, refusing one larger than `maxBytes`. Throws when it cannot be read.
    static std::vector<uint8_t> read(const std::filesystem::path& file, size_t maxBytes);

    // Deletes temporaries left beside `target` by an interrupted write.
    static void removeStaleTemporaries(const std::filesystem::path& target);

    static std::string temporaryPrefix(const std::filesystem::path& target);
};

}  // namespace rt
