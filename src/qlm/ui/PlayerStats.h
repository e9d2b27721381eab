// What the interface reads of the player: the currencies, experience and level figures, ink and
// appeal, and the statistic-change events (type names as the player-state manager sends them).
// The player-state manager provides it; until one is set, controls show zeros.
#pragma once

#include <string_view>

#include "runtime/events/EventDispatcher.h"

namespace tarnwick::utils {
class ExtendedTimer;
}

namespace qlm::ui {

class PlayerStats : public rt::EventDispatcher {
public:
    static constexpr std::string_view XP_CHANGE = "UserStatChangeEvent:XP_CHANGE";
    static constexpr std::string_view ENERGY_CHANGE = "UserStatChangeEvent:ENERGY_CHANGE";
    static constexpr std::string_view GOLD_CHANGE = "UserStatChangeEvent:GOLD_CHANGE";
    static constexpr std::string_view ROSES_CHANGE = "UserStatChangeEvent:ROSES_CHANGE";

    virtual long gold() const = 0;
    virtual long roses() const = 0;
    virtual long xp() const = 0;
    // Experience at which the player's level begins, and at which the next one does.
    virtual long userLevelXp() const = 0;
    virtual long nextUserLevelXp() const = 0;
    // Levels count from 0.
    virtual int levelForXp(long xp) const = 0;
    virtual long energy() const = 0;
    virtual long curAppeal() const = 0;
    // The ink refill timer (one tick a second, its repeat count the seconds to the next ink), none
    // while ink is full or the manager keeps no timer.
    virtual tarnwick::utils::ExtendedTimer* energyTimer() const { return nullptr; }
    // The quantity of an inventory item, 0 without an entry.
    virtual long itemQuantity(std::string_view itemId) const = 0;
    // The mastery points of a scene (its record's sumPoints), 0 without a record.
    virtual long masteryPoints(std::string_view sceneInternalId) const = 0;

    static PlayerStats* current();
    static void setCurrent(PlayerStats* stats);
};

}  // namespace qlm::ui
