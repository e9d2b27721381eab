/*
 * Makes a uniquely named folder with mkdtemp, which fills in the X's of `pattern` in place.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace qlmtest {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qlm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("TempFolder: mkdtemp failed");
    _path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed deletion from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace qlmtest
