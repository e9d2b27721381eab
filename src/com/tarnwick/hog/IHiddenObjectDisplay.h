// The object display that the find mode and the scene game drive: it lists the groups to find in
// six slots, shows each find (a flight), shows the combo bar and raises ANIMATIONS_COMPLETE on its
// `events()` whenever no find is being shown any longer.
#pragma once

#include <cstddef>
#include <set>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/IDisposable.h"

namespace rt {
class EventDispatcher;
}

namespace tarnwick::hog {

class HiddenObject;
class HiddenObjectGroup;

// Groups kept in their slots at a swap.
using GroupSet = std::set<const HiddenObjectGroup*>;

class IHiddenObjectDisplay : public virtual core::IDisposable {
public:
    static constexpr std::string_view ANIMATIONS_COMPLETE = "HiddenObjectGUIEvent:ANIMATIONS_COMPLETE";

    // Slot i shows the i-th group; `numToFind` groups are still to come.
    virtual void initializeDisplay(const std::vector<HiddenObjectGroup*>& groups, int numToFind) = 0;
    // Every slot that is neither empty nor showing a kept group takes the next new group.
    virtual void updateDisplay(const std::vector<HiddenObjectGroup*>& groups, int count,
                               const GroupSet& keep) = 0;
    // Shows the find; when the showing ends the object is set found and, when its group is
    // complete, its slot passes to `next` (or empties).
    virtual void handleObjectFound(HiddenObject* object, HiddenObjectGroup* next = nullptr) = 0;
    virtual void updateComboStatus(double ratio, int comboCount) = 0;
    virtual void reset() = 0;
    virtual rt::EventDispatcher& events() = 0;
    // Finds still being shown (the scene game holds its completion while there are any).
    virtual std::size_t numAnimations() const { return 0; }
};

}  // namespace tarnwick::hog
