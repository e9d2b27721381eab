// Helpers shared by the fuzz targets: splitting one input into parts, a private scratch folder,
// and a zip writer that wraps fuzzed parts in a valid archive (sizes and checksums right), so that
// the code behind the archive's own checks is reached.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace qlmfuzz {

// The input's text split at every "\n--\n" (the separator the seed files use between parts).
inline std::vector<std::string> splitParts(std::string_view text) {
    static constexpr std::string_view SEPARATOR = "\n--\n";
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        size_t at = text.find(SEPARATOR, from);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(from, at - from));
        from = at + SEPARATOR.size();
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

// One folder per process below the temporary folder, emptied at exit.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("qlm-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return d;
    }();
    return dir;
}

// A zip archive built in memory: each entry stored or deflated, with its true sizes and CRC-32.
class ZipBuilder {
public:
    void add(const std::string& name, std::string_view content, bool deflate) {
        std::vector<uint8_t> packed;
        uint16_t method = 0;
        if (deflate) {
            packed = rawDeflate(content);
            method = 8;
        } else {
            packed.assign(content.begin(), content.end());
        }
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        uint32_t offset = static_cast<uint32_t>(_body.size());
        put32(_body, 0x04034b50);
        put16(_body, 20), put16(_body, 0), put16(_body, method), put16(_body, 0), put16(_body, 0x21);
        put32(_body, crc), put32(_body, static_cast<uint32_t>(packed.size()));
        put32(_body, static_cast<uint32_t>(content.size()));
        put16(_body, static_cast<uint16_t>(name.size())), put16(_body, 0);
        _body.insert(_body.end(), name.begin(), name.end());
        _body.insert(_body.end(), packed.begin(), packed.end());

        put32(_directory, 0x02014b50);
        put16(_directory, 20), put16(_directory, 20), put16(_directory, 0), put16(_directory, method);
        put16(_directory, 0), put16(_directory, 0x21);
        put32(_directory, crc), put32(_directory, static_cast<uint32_t>(packed.size()));
        put32(_directory, static_cast<uint32_t>(content.size()));
        put16(_directory, static_cast<uint16_t>(name.size()));
        put16(_directory, 0), put16(_directory, 0), put16(_directory, 0), put16(_directory, 0);
        put32(_directory, 0), put32(_directory, offset);
        _directory.insert(_directory.end(), name.begin(), name.end());
        ++_count;
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = _body;
        out.insert(out.end(), _directory.begin(), _directory.end());
        put32(out, 0x06054b50);
        put16(out, 0), put16(out, 0), put16(out, _count), put16(out, _count);
        put32(out, static_cast<uint32_t>(_directory.size())), put32(out, static_cast<uint32_t>(_body.size()));
        put16(out, 0);
        return out;
    }

private:
    static void put16(std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    static std::vector<uint8_t> rawDeflate(std::string_view content) {
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(content.size())) + 16);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        z.avail_in = static_cast<uInt>(content.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

    std::vector<uint8_t> _body, _directory;
    uint16_t _count = 0;
};

}  // namespace qlmfuzz
