#pragma once

// Where the user's data and cache folders are: XDG_DATA_HOME and XDG_CACHE_HOME when set to an
// absolute path, else ~/.local/share and ~/.cache under HOME, else the system temporary folder.

#include <filesystem>

namespace rt {

class UserFolders {
public:
    static std::filesystem::path dataHome();
    static std::filesystem::path cacheHome();
};

}  // namespace rt
