#include "qlm/services/GameOperations.h"

#include <algorithm>

namespace qlm::services {

bool GameOperations::answersBareStatus(std::string_view name) {
    return std::find(BARE_STATUS.begin(), BARE_STATUS.end(), name) != BARE_STATUS.end();
}

}  // namespace qlm::services
