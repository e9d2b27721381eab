/*
 * Measures a pack's cost against the player's purse and books an accepted purchase through
 * UserManager.
 */
#include "qlm/hog/PowerupPackPrice.h"

#include <algorithm>

#include "qlm/data/Item.h"
#include "qlm/model/UserManager.h"

namespace qlm::hog {

int PowerupPackPrice::shortfall(const data::Item& pack) {
    auto* user = model::UserManager::instance().user();
    int held = user ? (pack.premium ? user->premiumCurrency : user->gameCurrency) : 0;
    // With no user the purse counts as 0; cost 50 with 30 held gives 20.
    return std::max(pack.cost - held, 0);
}

void PowerupPackPrice::apply(const data::Item& pack, const data::Item& powerup) {
    model::UserManager::instance().handleItemPurchase(powerup, PACK_SIZE, pack.cost, pack.premium);
}

}  // namespace qlm::hog
