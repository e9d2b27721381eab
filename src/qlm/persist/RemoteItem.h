// An item definition: numeric and text ids, prices in gold (`earnedCost`) and roses
// (`premiumCost`), the amount it grants as text, the level it needs and its type code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RemoteItem {
    int32_t id = 0;
    std::string internalId;
    std::string displayName;
    int32_t earnedCost = 0;
    int32_t premiumCost = 0;
    std::string value;
    int32_t level = 0;
    std::string type;
    std::string description;

    static const rt::RecordType<RemoteItem>& recordType();

    // Priced in roses exactly when the rose price is above 0.
    bool premium() const { return premiumCost > 0; }
};

}  // namespace qlm::persist
