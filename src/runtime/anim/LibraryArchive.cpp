/*
 * Unpacks an animation library from zip bytes and packs one back into zip bytes. Reading runs from
 * cheap checks to costly ones: archive size, entry count, version, checksum, then the parsed
 * model, with the atlas files last because only the model tells their names. Entries are unpacked
 * through one bounded reader that keeps a running total. Writing stores the model's JSON, its
 * checksum and the atlas bytes through libzip, whose sources and handle have to be released by
 * hand when a step fails.
 */
#include "runtime/anim/LibraryArchive.h"

#include <openssl/evp.h>
#include <zip.h>

#include <memory>
#include <set>

#include "runtime/io/ZipArchive.h"

namespace rt::anim {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw LibraryFormatError("[LibraryArchive] " + what);
}

// Reads entries through the shared zip reader, adding the library's bounds.
class ZipIn {
public:
    // The try covers the member initializer as well as the body, so a ZipError thrown while
    // opening the bytes turns into a LibraryFormatError. A try inside the body would miss it.
    explicit ZipIn(std::span<const uint8_t> bytes) try
        : _zip(ZipArchive::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), "library")) {
        if (_zip.entries().size() > LibraryArchive::MAX_ENTRIES) fail("too many entries");
    } catch (const ZipError& e) {
        fail(std::string("not a readable zip archive (") + e.what() + ")");
    }

    bool has(const std::string& name) const { return _zip.has(name); }

    std::vector<uint8_t> read(const std::string& name, std::size_t maxBytes) {
        if (!_zip.has(name)) fail("missing entry \"" + name + "\"");
        // Size limits are tested before unpacking, and the sizes add up across all reads. Seven
        // atlases of 64 MiB make 448 MiB; an eighth reaches 512 MiB, and the few bytes of the
        // version entry then push the sum over the limit.
        uint64_t size = _zip.sizeOf(name);
        if (size > maxBytes) fail("entry \"" + name + "\" is too large");
        _total += size;
        if (_total > LibraryArchive::MAX_TOTAL_BYTES) fail("archive unpacks to too many bytes");
        try {
            return _zip.read(name, maxBytes);
        } catch (const ZipError& e) {
            fail("entry \"" + name + "\" is corrupt (" + e.what() + ")");
        }
    }

private:
    ZipArchive _zip;
    uint64_t _total = 0;
};

std::string trimmed(const std::vector<uint8_t>& bytes) {
    std::string s(bytes.begin(), bytes.end());
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return s.substr(i);
}

std::string lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string LibraryArchive::md5Hex(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("[LibraryArchive] MD5 unavailable");
    static const char* HEX = "0123456789abcdef";
    std::string out;
    // The high four bits come first, so byte 0x3a gives "3a". The 16 bytes of an MD5 make 32
    // lower-case characters, which is why read() lowers the stored text before comparing.
    for (unsigned int i = 0; i < len; ++i) {
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 15];
    }
    return out;
}

LibraryArchive LibraryArchive::read(std::span<const uint8_t> zipBytes, std::optional<double> contentScale) {
    if (zipBytes.empty()) fail("empty archive");
    if (zipBytes.size() > MAX_ARCHIVE_BYTES) fail("archive too large");
    ZipIn zip(zipBytes);

    if (!zip.has(VERSION_ENTRY)) fail("missing entry \"version\"");
    std::string version = trimmed(zip.read(VERSION_ENTRY, 64));
    if (version != VERSION) fail("unsupported version \"" + version + "\" (expected \"2\")");

    if (!zip.has(LIBRARY_ENTRY)) fail("missing entry \"library.json\"");
    auto json = zip.read(LIBRARY_ENTRY, LibraryLimits::MAX_JSON_BYTES);
    if (!zip.has(MD5_ENTRY)) fail("missing entry \"md5\"");
    std::string md5 = lower(trimmed(zip.read(MD5_ENTRY, 256)));
    // The sum covers the entry's raw bytes, not the parsed content, so the same JSON with other
    // spacing needs another "md5" entry.
    if (md5 != md5Hex(json)) fail("checksum of \"library.json\" does not match \"md5\"");

    LibraryArchive archive;
    archive.model =
        LibraryModel::parse(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));

    // A set, so a file named by several atlases is unpacked once and counted once toward the
    // total. The chosen group is recognised by its address, so the model's group list must not
    // change before the loop ends.
    std::set<std::string> wanted;
    const TextureGroupModel* chosen = contentScale ? archive.model.textureGroupFor(*contentScale) : nullptr;
    for (const auto& g : archive.model.textureGroups)
        for (const auto& a : g.atlases) {
            if (!zip.has(a.file)) fail("missing atlas file \"" + a.file + "\"");
            if (!contentScale || &g == chosen) wanted.insert(a.file);
        }
    for (const auto& name : wanted) archive.files.emplace(name, zip.read(name, MAX_ENTRY_BYTES));
    return archive;
}

// Needs the files of all texture groups. An archive read with a content scale holds just the
// chosen group's files, so writing it throws if another group names a further file.
std::vector<uint8_t> LibraryArchive::write() const {
    for (const auto& g : model.textureGroups)
        for (const auto& a : g.atlases)
            if (!files.count(a.file))
                throw std::invalid_argument("[LibraryArchive] no bytes for atlas \"" + a.file + "\"");

    std::string json = model.toJson();
    std::string md5 = md5Hex(std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!out) fail("cannot create an archive");
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (!z) {
        zip_source_free(out);
        fail("cannot create an archive");
    }
    // Closing or discarding the zip handle releases its hold on the output source. This extra
    // reference keeps the source alive for reading the bytes back, and is dropped by the final
    // zip_source_free.
    zip_source_keep(out);
    auto add = [&](const std::string& name, const void* data, std::size_t size) {
        // libzip neither copies nor frees this data and reads it as late as zip_close, so the
        // version, JSON, checksum and file bytes must all stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, data, size, 0);
        zip_int64_t index = s ? zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it
            // still has to be freed here.
            if (s) zip_source_free(s);
            zip_discard(z);
            zip_source_free(out);
            fail("cannot add \"" + name + "\"");
        }
        // A fixed time (2020-01-01 00:00) keeps the archive's bytes a function of its content.
        zip_file_set_dostime(z, static_cast<zip_uint64_t>(index), 0, (40 << 9) | (1 << 5) | 1, 0);
    };
    std::string version = VERSION;
    add(VERSION_ENTRY, version.data(), version.size());
    add(LIBRARY_ENTRY, json.data(), json.size());
    add(MD5_ENTRY, md5.data(), md5.size());
    for (const auto& [name, bytes] : files) add(name, bytes.data(), bytes.size());
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(out);
        fail("cannot write the archive");
    }

    std::vector<uint8_t> bytes;
    if (zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            zip_int64_t got = zip_source_read(out, bytes.data(), bytes.size());
            // A short read leaves the vector empty, as do a failed open and a zero or negative
            // size, so one check at the end catches them all.
            if (got != size) bytes.clear();
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (bytes.empty()) fail("cannot write the archive");
    return bytes;
}

}  // namespace rt::anim
