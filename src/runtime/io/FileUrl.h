#pragma once

// "file:" addresses and the paths they name. `fromPath` writes "file://" + the absolute path with
// bytes other than unreserved characters and "/" percent-encoded. `toPath` reads "file:///abs",
// "file://localhost/abs" and "file:/abs" as absolute paths and "file:rel/path" relative to `base`;
// it decodes percent escapes and refuses (none) an address with another host, an escape that is not
// two hex digits, an encoded NUL or "/", or a relative path with a ".." component.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class FileUrl {
public:
    static bool isFileUrl(std::string_view url);
    static std::string fromPath(const std::filesystem::path& absolute);
    static std::optional<std::filesystem::path> toPath(std::string_view url,
                                                       const std::filesystem::path& base = {});
};

}  // namespace rt
