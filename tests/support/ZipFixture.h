#pragma once

// Builds zip archives in memory for tests, with libzip, so a test can make exactly the archive that
// shows a fault (odd entry names, stored or deflated entries).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qlmtest {

struct ZipEntry {
    std::string name;
    std::string data;
    bool store = false;  // true: no compression
};

std::vector<uint8_t> makeZip(const std::vector<ZipEntry>& entries);

}  // namespace qlmtest
