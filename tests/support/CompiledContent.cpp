#include "support/CompiledContent.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qlmtest {

namespace {

fs::path contentRoot() {
    return fs::path(QLM_BINARY_DIR) / "content";
}

// The whole file in one read ("" when it cannot be read).
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return {};
    return bytes;
}

// The compiled content does not change while a test program runs: its files are read once per
// process and shared by the cases (each case still builds its own objects from the bytes).
class ContentFiles {
public:
    static ContentFiles& instance() {
        static ContentFiles files;
        return files;
    }
    // The compiled file of a logical path, or null when the map lacks it.
    std::shared_ptr<const std::string> file(const std::string& logicalPath) {
        std::lock_guard lock(_mutex);
        if (_map.is_null()) _map = nlohmann::json::parse(readFile(contentRoot() / "asset_map.json"));
        if (!_map.contains(logicalPath)) return nullptr;
        auto& bytes = _files[logicalPath];
        if (!bytes)
            bytes = std::make_shared<const std::string>(
                readFile(contentRoot() / _map.at(logicalPath).get<std::string>()));
        return bytes;
    }

private:
    std::mutex _mutex;
    nlohmann::json _map;
    std::map<std::string, std::shared_ptr<const std::string>> _files;
};

}  // namespace

bool compiledContentExists() {
    return fs::exists(contentRoot() / "asset_map.json");
}

std::shared_ptr<rt::anim::Library> compiledLibrary(const std::string& logicalPath) {
    auto bytes = ContentFiles::instance().file(logicalPath);
    if (!bytes) throw std::out_of_range("no compiled library " + logicalPath + " in the asset map");
    return rt::anim::Library::fromBytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

std::string compiledFile(const std::string& logicalPath) {
    auto bytes = ContentFiles::instance().file(logicalPath);
    return bytes ? *bytes : std::string();
}

}  // namespace qlmtest
