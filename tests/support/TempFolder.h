#pragma once

// A fresh folder under the system temporary folder, deleted with everything in it on destruction.

#include <filesystem>

namespace qlmtest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace qlmtest
