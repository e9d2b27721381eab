/*
 * Searches this run's list for unlocked ids and the user's records for placed ones, comparing
 * internal ids.
 */
#include "qlm/iso/LandmarkTracker.h"

#include <algorithm>

#include "qlm/model/UserManager.h"

namespace qlm::iso {

bool LandmarkTracker::isUnlocked(const std::string& id) const {
    return std::find(_unlocked.begin(), _unlocked.end(), id) != _unlocked.end();
}

bool LandmarkTracker::isPlaced(const std::string& id) const {
    const auto* user = model::UserManager::instance().user();
    // Without a user nothing counts as placed; entries with no item are skipped in both searches.
    if (!user) return false;
    for (const auto& t : user->townTiles)
        if (t.isoTile && t.isoTile->item && t.isoTile->item->internalId == id) return true;
    for (const auto& i : user->items)
        if (i.item && i.item->internalId == id) return true;
    return false;
}

}  // namespace qlm::iso
