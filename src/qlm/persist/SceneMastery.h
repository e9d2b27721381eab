// One player's mastery of a scene group: the scenes it covers, the best score and the total.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteScene.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct SceneMastery {
    int32_t id = 0;
    double userId = 0;
    std::vector<RemoteScene> scenes;
    double points = 0;
    double sumPoints = 0;

    static const rt::RecordType<SceneMastery>& recordType();
};

}  // namespace qlm::persist
