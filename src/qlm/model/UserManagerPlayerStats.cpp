/*
 * Reads every figure at the moment it is asked for and keeps no copy, so there is nothing here to
 * refresh when the player changes or signs out. Of the figures it answers, only experience, ink,
 * gold and roses are also relayed as events; appeal, item counts and mastery must be read again.
 */
#include "qlm/model/UserManagerPlayerStats.h"

#include <string>

#include "qlm/events/UserStatChangeEvent.h"

namespace qlm::model {

using qlm::events::UserStatChangeEvent;

UserManagerPlayerStats::UserManagerPlayerStats(UserManager& manager) : _manager(manager) {
    for (std::string_view type : {XP_CHANGE, ENERGY_CHANGE, GOLD_CHANGE, ROSES_CHANGE})
        _subs += _manager.addEventListener(type, [this](rt::Event& event) {
            // The manager is still delivering its own event, so a copy is sent on under this
            // object.
            auto copy = event.clone();
            dispatchEvent(*copy);
        });
    PlayerStats::setCurrent(this);
}

UserManagerPlayerStats::~UserManagerPlayerStats() {
    // A later instance may have taken over: with A built, then B, destroying A must leave B
    // current.
    if (PlayerStats::current() == this) PlayerStats::setCurrent(nullptr);
}

long UserManagerPlayerStats::gold() const {
    return user() ? user()->gameCurrency : 0;
}

long UserManagerPlayerStats::roses() const {
    return user() ? user()->premiumCurrency : 0;
}

long UserManagerPlayerStats::xp() const {
    return user() ? user()->xp : 0;
}

long UserManagerPlayerStats::userLevelXp() const {
    return _manager.userLevelXp();
}

long UserManagerPlayerStats::nextUserLevelXp() const {
    return _manager.nextUserLevelXp();
}

int UserManagerPlayerStats::levelForXp(long xp) const {
    return _manager.getLevelForXp(static_cast<double>(xp));
}

long UserManagerPlayerStats::energy() const {
    return user() ? user()->energy() : 0;
}

tarnwick::utils::ExtendedTimer* UserManagerPlayerStats::energyTimer() const {
    return UserManager::instance().energyTimer();
}

long UserManagerPlayerStats::curAppeal() const {
    return user() ? user()->curAppeal : 0;
}

long UserManagerPlayerStats::itemQuantity(std::string_view itemId) const {
    if (!user()) return 0;
    // The first entry with this id answers; entries without an item are skipped.
    for (const auto& entry : user()->items)
        if (entry.item && entry.item->internalId == itemId) return entry.quantity;
    return 0;
}

long UserManagerPlayerStats::masteryPoints(std::string_view sceneInternalId) const {
    if (!user()) return 0;
    // Read only: the player's own lookup makes a record for a scene it lacks.
    const std::string base = sceneBaseName(std::string(sceneInternalId));
    // Scenes match by base name, so any scene in a record finds that record's total, which is cut
    // to a whole number.
    for (const auto& record : user()->sceneMasteries)
        for (const auto& scene : record.scenes)
            if (scene.item && sceneBaseName(scene.item->internalId) == base)
                return static_cast<long>(record.sumPoints);
    return 0;
}

}  // namespace qlm::model
