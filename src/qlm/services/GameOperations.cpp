#include "qlm/services/GameOperations.h"

#include <algorithm>

namespace qlm::services {

bool GameOperations::answersBareStatus(std::string_view name) {
    return std::find(BARE_STATUS.begin(), BARE_STATUS.end(), name) != BARE_STATUS.end();
}

bool GameOperations::isDebugOnly(std::string_view name) {
    if (name == "loginTestUser") return true;
    auto it = std::find(ALL.begin(), ALL.end(), name);
    return it != ALL.end() && it - ALL.begin() >= 58;
}

}  // namespace qlm::services
