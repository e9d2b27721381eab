/*
 * Keeps one shared pointer to the player's figures, null until set, and registers a reset that
 * nulls it; it does not own the object.
 */
#include "qlm/ui/PlayerStats.h"

#include "com/tarnwick/core/SingletonRegistry.h"

namespace qlm::ui {

namespace {
PlayerStats*& slot() {
    static PlayerStats* stats = nullptr;
    return stats;
}
}  // namespace

PlayerStats* PlayerStats::current() {
    return slot();
}

void PlayerStats::setCurrent(PlayerStats* stats) {
    tarnwick::core::SingletonRegistry::add("qlm::ui::PlayerStats", [] { slot() = nullptr; });
    slot() = stats;
}

}  // namespace qlm::ui
