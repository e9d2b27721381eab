#pragma once

// A read-only zip archive held in memory (bytes given by the caller or read whole from a file) and
// read through libzip. Nothing is extracted to disk. Entry names that are absolute, carry a drive
// prefix or a backslash, or have a ".." component are refused: they are not listed, reading them
// throws, and `refusedEntries()` names them, so nothing can escape the archive. Every read is bounded
// (the declared size and the bytes actually inflated are both checked against the limit). A corrupt
// archive, a missing entry or an entry over the limit throws `ZipError` with a message that begins
// with "[ZipArchive] " and names the archive and the entry.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace rt {

class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipArchive {
public:
    // Default bound for one entry; callers with larger entries pass their own.
    static constexpr size_t DEFAULT_MAX_ENTRY_BYTES = size_t{256} << 20;
    // Archives with more entries than this are refused as corrupt or hostile.
    static constexpr size_t MAX_ENTRIES = 100000;

    // `name` only labels error messages (a file name or an address).
    static ZipArchive fromBytes(std::vector<uint8_t> bytes, std::string name = "<memory>");
    static ZipArchive fromFile(const std::filesystem::path& path, size_t maxFileBytes = size_t{1} << 30);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    const std::string& name() const { return _name; }
    // Accepted file entries in archive order (directory entries are left out).
    const std::vector<std::string>& entries() const { return _entries; }
    const std::vector<std::string>& refusedEntries() const { return _refused; }
    bool has(std::string_view entry) const;
    // The uncompressed size the archive declares for the entry.
    uint64_t sizeOf(std::string_view entry) const;

    std::vector<uint8_t> read(std::string_view entry, size_t maxBytes = DEFAULT_MAX_ENTRY_BYTES) const;
    std::string readText(std::string_view entry, size_t maxBytes = DEFAULT_MAX_ENTRY_BYTES) const;

    // True when an entry name stays inside its archive.
    static bool isSafeEntryName(std::string_view entry);

private:
    ZipArchive() = default;
    int64_t indexOf(std::string_view entry) const;
    [[noreturn]] void fail(const std::string& what) const;

    std::string _name;
    std::unique_ptr<std::vector<uint8_t>> _bytes;  // must outlive _zip
    zip* _zip = nullptr;
    std::vector<std::string> _entries;
    std::vector<uint64_t> _indices;
    std::vector<std::string> _refused;
};

}  // namespace rt
