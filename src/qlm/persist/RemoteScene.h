// A scene definition: chapter, ink cost, unlock appeal (-1 for a premium scene), rose price, blitz
// window and the mastery points of the five crowns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteItem.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RemoteScene {
    int32_t id = 0;
    int32_t chapter = 0;
    int32_t energy = 0;
    int32_t appealCost = 0;
    int32_t premiumCost = 0;
    int32_t findCount = 0;
    int32_t maxPoints = 0;
    bool isBlitz = false;
    std::optional<rt::Date> startDate;
    std::optional<rt::Date> endDate;
    int32_t sceneMapId = 0;
    std::optional<RemoteItem> item;
    int32_t level1 = 0;
    int32_t level2 = 0;
    int32_t level3 = 0;
    int32_t level4 = 0;
    int32_t level5 = 0;

    static const rt::RecordType<RemoteScene>& recordType();
};

}  // namespace qlm::persist
