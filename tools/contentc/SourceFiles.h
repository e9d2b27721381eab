#pragma once

// Reading source files and listing a folder in a stable order.

#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

std::string readFile(const std::filesystem::path& path);

// Every regular file below root as a path relative to root with "/" separators, sorted; names
// beginning with "." are left out.
std::vector<std::string> listFiles(const std::filesystem::path& root);

}  // namespace contentc
