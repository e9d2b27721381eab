#pragma once

// MD5 of a byte string as 32 lower-case hexadecimal digits; names versioned files and fills the
// "md5" entries of library archives.

#include <string>
#include <string_view>

namespace contentc {

std::string md5Hex(std::string_view bytes);

}  // namespace contentc
