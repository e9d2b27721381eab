// The interface's view of the player, answered from the player-state manager and its current player
// (zeros while nobody is signed in). The manager's experience, ink, gold and rose changes are passed
// on under the same types, with the same old and new values. Built, it becomes the interface's
// current player figures; destroyed, it stops being them.
#pragma once

#include <string_view>

#include "qlm/model/UserManager.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/events/Subscription.h"

namespace qlm::model {

class UserManagerPlayerStats : public qlm::ui::PlayerStats {
public:
    explicit UserManagerPlayerStats(UserManager& manager = UserManager::instance());
    ~UserManagerPlayerStats() override;
    UserManagerPlayerStats(const UserManagerPlayerStats&) = delete;
    UserManagerPlayerStats& operator=(const UserManagerPlayerStats&) = delete;

    long gold() const override;
    long roses() const override;
    long xp() const override;
    long userLevelXp() const override;
    long nextUserLevelXp() const override;
    int levelForXp(long xp) const override;
    long energy() const override;
    long curAppeal() const override;
    tarnwick::utils::ExtendedTimer* energyTimer() const override;
    long itemQuantity(std::string_view itemId) const override;
    long masteryPoints(std::string_view sceneInternalId) const override;

private:
    const User* user() const { return _manager.user(); }

    UserManager& _manager;
    rt::SubscriptionBag _subs;
};

}  // namespace qlm::model
