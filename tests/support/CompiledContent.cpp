#include "support/CompiledContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>

namespace fs = std::filesystem;

namespace qlmtest {

namespace {

fs::path contentRoot() {
    return fs::path(QLM_BINARY_DIR) / "content";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool compiledContentExists() {
    return fs::exists(contentRoot() / "asset_map.json");
}

std::shared_ptr<rt::anim::Library> compiledLibrary(const std::string& logicalPath) {
    auto map = nlohmann::json::parse(readFile(contentRoot() / "asset_map.json"));
    std::string bytes = readFile(contentRoot() / map.at(logicalPath).get<std::string>());
    return rt::anim::Library::fromBytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string compiledFile(const std::string& logicalPath) {
    auto map = nlohmann::json::parse(readFile(contentRoot() / "asset_map.json"));
    if (!map.contains(logicalPath)) return {};
    return readFile(contentRoot() / map.at(logicalPath).get<std::string>());
}

}  // namespace qlmtest
