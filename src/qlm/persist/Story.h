// The saved quest state: the quest engine's serialised state as XML text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct Story {
    double userId = 0;
    std::string storyXml;

    static const rt::RecordType<Story>& recordType();
};

}  // namespace qlm::persist
