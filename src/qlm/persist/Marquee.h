// One newspaper banner: its pictures and what touching it does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct Marquee {
    int32_t id = 0;
    std::string httpImage;
    std::string httpsImage;
    std::string action;

    static const rt::RecordType<Marquee>& recordType();
};

}  // namespace qlm::persist
