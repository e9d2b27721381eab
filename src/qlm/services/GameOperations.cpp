/*
 * Looks names up by exact match in the header's lists; an unknown name counts as state-changing
 * and not as bare status.
 */
#include "qlm/services/GameOperations.h"

#include <algorithm>

namespace qlm::services {

bool GameOperations::answersBareStatus(std::string_view name) {
    return std::find(BARE_STATUS.begin(), BARE_STATUS.end(), name) != BARE_STATUS.end();
}

bool GameOperations::changesState(std::string_view name) {
    return std::find(READ_ONLY.begin(), READ_ONLY.end(), name) == READ_ONLY.end();
}

}  // namespace qlm::services
