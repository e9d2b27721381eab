#include "runtime/io/ZipArchive.h"

#include <zip.h>

#include <fstream>
#include <utility>

namespace rt {

namespace {

std::string zipErrorText(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}

}  // namespace

bool ZipArchive::isSafeEntryName(std::string_view entry) {
    if (entry.empty()) return false;
    if (entry.front() == '/') return false;
    if (entry.find('\\') != std::string_view::npos) return false;
    if (entry.find('\0') != std::string_view::npos) return false;
    if (entry.size() >= 2 && entry[1] == ':') return false;  // drive prefix such as "C:"
    size_t start = 0;
    while (start <= entry.size()) {
        size_t end = entry.find('/', start);
        if (end == std::string_view::npos) end = entry.size();
        if (entry.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

ZipArchive ZipArchive::fromBytes(std::vector<uint8_t> bytes, std::string name) {
    ZipArchive archive;
    archive._name = std::move(name);
    archive._bytes = std::make_unique<std::vector<uint8_t>>(std::move(bytes));

    if (archive._bytes->empty()) archive.fail("no data");
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_buffer_create(archive._bytes->data(), archive._bytes->size(), 0, &err);
    if (source == nullptr) {
        std::string text = zip_error_strerror(&err);
        zip_error_fini(&err);
        archive.fail("cannot read: " + text);
    }
    archive._zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (archive._zip == nullptr) {
        zip_source_free(source);
        std::string text = zip_error_strerror(&err);
        zip_error_fini(&err);
        archive.fail("not a valid zip archive: " + text);
    }
    zip_error_fini(&err);

    zip_int64_t count = zip_get_num_entries(archive._zip, 0);
    if (count < 0 || static_cast<uint64_t>(count) > MAX_ENTRIES)
        archive.fail("too many entries (" + std::to_string(count) + ")");
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive._zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (raw == nullptr) archive.fail("unreadable entry name at index " + std::to_string(i));
        std::string entry = raw;
        if (!entry.empty() && entry.back() == '/') {
            if (!isSafeEntryName(entry.substr(0, entry.size() - 1))) archive._refused.push_back(entry);
            continue;  // directory
        }
        if (!isSafeEntryName(entry)) {
            archive._refused.push_back(entry);
            continue;
        }
        archive._entries.push_back(std::move(entry));
        archive._indices.push_back(static_cast<uint64_t>(i));
    }
    return archive;
}

ZipArchive ZipArchive::fromFile(const std::filesystem::path& path, size_t maxFileBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ZipError("[ZipArchive] " + path.string() + ": cannot open the file");
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) throw ZipError("[ZipArchive] " + path.string() + ": cannot read the file");
    if (static_cast<uint64_t>(size) > maxFileBytes)
        throw ZipError("[ZipArchive] " + path.string() + ": file larger than " +
                       std::to_string(maxFileBytes) + " bytes");
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw ZipError("[ZipArchive] " + path.string() + ": cannot read the file");
    return fromBytes(std::move(bytes), path.string());
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : _name(std::move(other._name)),
      _bytes(std::move(other._bytes)),
      _zip(std::exchange(other._zip, nullptr)),
      _entries(std::move(other._entries)),
      _indices(std::move(other._indices)),
      _refused(std::move(other._refused)) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    if (this != &other) {
        if (_zip != nullptr) zip_discard(_zip);
        _name = std::move(other._name);
        _bytes = std::move(other._bytes);
        _zip = std::exchange(other._zip, nullptr);
        _entries = std::move(other._entries);
        _indices = std::move(other._indices);
        _refused = std::move(other._refused);
    }
    return *this;
}

ZipArchive::~ZipArchive() {
    if (_zip != nullptr) zip_discard(_zip);
}

void ZipArchive::fail(const std::string& what) const {
    throw ZipError("[ZipArchive] " + _name + ": " + what);
}

int64_t ZipArchive::indexOf(std::string_view entry) const {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i] == entry) return static_cast<int64_t>(_indices[i]);
    return -1;
}

bool ZipArchive::has(std::string_view entry) const {
    return indexOf(entry) >= 0;
}

uint64_t ZipArchive::sizeOf(std::string_view entry) const {
    int64_t index = indexOf(entry);
    if (index < 0) fail("no entry \"" + std::string(entry) + "\"");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        fail("cannot stat entry \"" + std::string(entry) + "\"");
    return st.size;
}

std::vector<uint8_t> ZipArchive::read(std::string_view entry, size_t maxBytes) const {
    if (_zip == nullptr) throw ZipError("[ZipArchive] read from a moved-from archive");
    int64_t index = indexOf(entry);
    if (index < 0) {
        for (const auto& refused : _refused)
            if (refused == entry) fail("entry \"" + std::string(entry) + "\" points outside the archive");
        fail("no entry \"" + std::string(entry) + "\"");
    }
    uint64_t declared = sizeOf(entry);
    if (declared > maxBytes)
        fail("entry \"" + std::string(entry) + "\" is " + std::to_string(declared) +
             " bytes, over the limit of " + std::to_string(maxBytes));

    zip_file_t* file = zip_fopen_index(_zip, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr)
        fail("cannot open entry \"" + std::string(entry) + "\": " + zip_error_strerror(zip_get_error(_zip)));
    std::vector<uint8_t> out(static_cast<size_t>(declared));
    size_t got = 0;
    bool ok = true;
    std::string why;
    while (got < out.size()) {
        zip_int64_t n = zip_fread(file, out.data() + got, out.size() - got);
        if (n < 0) {
            ok = false;
            why = zip_error_strerror(zip_file_get_error(file));
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (ok && got == out.size()) {
        // The header may understate the size: anything past it is refused rather than trusted.
        uint8_t extra = 0;
        zip_int64_t n = zip_fread(file, &extra, 1);
        if (n > 0) {
            ok = false;
            why = "more data than its declared size";
        } else if (n < 0) {
            ok = false;
            why = zip_error_strerror(zip_file_get_error(file));
        }
    }
    int closeCode = zip_fclose(file);
    if (ok && closeCode != 0) {
        ok = false;
        why = zipErrorText(closeCode);
    }
    if (ok && got != out.size()) {
        ok = false;
        why = "truncated";
    }
    if (!ok) fail("entry \"" + std::string(entry) + "\" is corrupt: " + why);
    return out;
}

std::string ZipArchive::readText(std::string_view entry, size_t maxBytes) const {
    std::vector<uint8_t> bytes = read(entry, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace rt
