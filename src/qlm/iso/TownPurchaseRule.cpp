/*
 * Decides whether a repeated purchase must stop, by comparing twice the price plus the queued
 * spending with the currency the object is paid in.
 */
#include "qlm/iso/TownPurchaseRule.h"

#include <cstdint>

namespace qlm::iso {

bool TownPurchaseRule::endsAfterCopy(const QLMIsoObjectTileInfo& info, int playerLevel, int gold, int roses,
                                     const model::UserManager::QueuedPrice& queued) {
    // With cost 100 and 50 queued, 250 goes on and 249 ends. Widening to 64 bits keeps the
    // doubling from overflowing.
    if (info.premium()) return 2 * int64_t{info.cost()} + queued.roses > roses;
    if (info.level() > playerLevel) return 2 * int64_t{info.lockedCost()} + queued.roses > roses;
    return 2 * int64_t{info.cost()} + queued.gold > gold;
}

bool TownPurchaseRule::endsAfterCopy(const QLMIsoObjectTileInfo& info) {
    auto& um = model::UserManager::instance();
    const auto* user = um.user();
    if (!user) return true;
    return endsAfterCopy(info, um.userLevel(), user->gameCurrency, user->premiumCurrency,
                         um.queuedPurchasePrice());
}

}  // namespace qlm::iso
