// Feeds an untrusted storage file to the local storage: whatever the file holds, the store opens
// (a corrupt file is kept aside), every object and key reads, what it loaded it writes back (a failed
// write is the disk's only when the disk takes no file either), and what it writes opens again to
// the same content without being taken for corrupt.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runtime/io/Json.h"
#include "runtime/io/LocalStorage.h"

namespace {

// The names of the objects of a well-formed store file (the store does not list them).
std::vector<std::string> objectNames(const std::string& text) {
    std::vector<std::string> names{"settings", ""};
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object() && json.contains("objects") && json["objects"].is_object())
        for (auto& [name, object] : json["objects"].items()) names.push_back(name);
    return names;
}

// Whether a file can be written in `dir` now, as the store writes its own.
bool diskTakesAFile(const std::filesystem::path& dir) {
    const std::filesystem::path probe = dir / "probe";
    std::ofstream out(probe, std::ios::binary);
    out << "probe";
    out.close();
    bool written = !out.fail();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = qlmfuzz::scratchFolder() / "storage";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "storage.json";
    std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << text;

    std::vector<std::pair<std::string, std::string>> seen;
    {
        rt::LocalStorage store(file);
        for (const std::string& object : objectNames(text)) {
            (void)store.hasObject(object);
            for (const std::string& key : store.keys(object)) {
                auto value = store.get(object, key);
                if (!value) std::abort();
                (void)store.getValue(object, key);
                seen.emplace_back(object + "\n" + key, rt::Json::stringify(*value));
            }
        }
        store.set("fuzz", "written", 1);
        if (!store.flush()) {
            // The disk may refuse; a store that cannot write back what it loaded where a file can be
            // written has failed on its own.
            if (diskTakesAFile(dir)) std::abort();
            return 0;
        }
    }
    rt::LocalStorage again(file);
    if (again.recoveredFile()) std::abort();
    for (const auto& [where, value] : seen) {
        size_t cut = where.find('\n');
        auto read = again.get(where.substr(0, cut), where.substr(cut + 1));
        if (!read || rt::Json::stringify(*read) != value) std::abort();
    }
    return 0;
}
