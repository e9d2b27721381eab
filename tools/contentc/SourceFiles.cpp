#include "SourceFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ContentError.h"

namespace contentc {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.string(), 0, "cannot read file");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> listFiles(const fs::path& root) {
    std::vector<std::string> files;
    if (!fs::is_directory(root)) throw ContentError(root.string(), 0, "source folder does not exist");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            // Skipping the entry alone would still descend into it, so a hidden folder's contents
            // would be listed.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace contentc
