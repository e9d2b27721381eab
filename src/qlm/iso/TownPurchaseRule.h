// When a repeated purchase placement (a decoration or a path bought again with each confirm) has
// to end: right after a copy is placed, before it is charged, the player must still be able to pay
// for this copy and one more, on top of what the purchases still queued behind a pending server
// call will take.
#pragma once

#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/model/UserManager.h"

namespace qlm::iso {

struct TownPurchaseRule {
    static bool endsAfterCopy(const QLMIsoObjectTileInfo& info, int playerLevel, int gold, int roses,
                              const model::UserManager::QueuedPrice& queued);
    // The same with the player-state manager's current figures and queue.
    static bool endsAfterCopy(const QLMIsoObjectTileInfo& info);
};

}  // namespace qlm::iso
