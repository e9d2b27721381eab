// The landmarks (beacons) the player has unlocked in this run, in unlocking order; filled as quest
// rewards are applied. Whether a landmark stands in the town or waits in the satchel is read from
// the player's records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/Singleton.h"

namespace qlm::iso {

class LandmarkTracker : public tarnwick::core::Singleton<LandmarkTracker> {
public:
    static constexpr std::string_view SINGLETON_ERROR =
        "[LandmarkTracker : Error] Can not instantiate singleton LandmarkTracker.";
    LandmarkTracker() : Singleton(std::string(SINGLETON_ERROR)) {}

    void unlockLandmark(const std::string& id) { _unlocked.push_back(id); }
    bool isUnlocked(const std::string& id) const;
    // In the player's town records, or else in the inventory.
    bool isPlaced(const std::string& id) const;
    const std::vector<std::string>& unlocked() const { return _unlocked; }

private:
    std::vector<std::string> _unlocked;
};

}  // namespace qlm::iso
