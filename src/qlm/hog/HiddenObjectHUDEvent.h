// The events of the scene HUD, its power-up buttons and its found-object flights. Most type texts
// begin "HiddenObjectGUIEvent:", the purchase ones "HiddenObjectHUDEvent:"; three differ from
// their constant's name. `hiddenObject` is the object concerned, or none.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace tarnwick::hog {
// A forward declaration is enough because the event only stores and hands on the pointer; code
// that reads the object needs its full header.
class HiddenObject;
}

namespace qlm::hog {

// One class serves all these types: the type text tells them apart, and the object pointer is the
// only data added to the base event.
class HiddenObjectHUDEvent : public rt::Event {
public:
    static constexpr std::string_view HOME_CLICK = "HiddenObjectGUIEvent:HOME_CLICK";
    static constexpr std::string_view HINT_CLICK = "HiddenObjectGUIEvent:HINT_CLICK";
    static constexpr std::string_view BUY_CLICK = "HiddenObjectGUIEvent:BUY_CLICK";
    // The text drops the HINT part of the name, as it does for SWAPPER_HINT_CLICK and
    // BUBBLE_HINT_CLICK, so use the constant instead of building the text from its name.
    static constexpr std::string_view MULTIPLIER_HINT_CLICK = "HiddenObjectGUIEvent:MULTIPLIER_CLICK";
    static constexpr std::string_view MULTIPLIER_COOLDOWN_DONE =
        "HiddenObjectGUIEvent:MULTIPLIER_COOLDOWN_DONE";
    static constexpr std::string_view SWAPPER_HINT_CLICK = "HiddenObjectGUIEvent:SWAPPER_CLICK";
    static constexpr std::string_view SWAPPER_COOLDOWN_DONE = "HiddenObjectGUIEvent:SWAPPER_COOLDOWN_DONE";
    static constexpr std::string_view BUBBLE_HINT_CLICK = "HiddenObjectGUIEvent:BUBBLE_CLICK";
    static constexpr std::string_view BUBBLE_COOLDOWN_DONE = "HiddenObjectGUIEvent:BUBBLE_COOLDOWN_DONE";
    // The prefix changes here for four types and returns to the GUI one at REPLAY_CLICK.
    static constexpr std::string_view FIRE_NEW_RAID_EVENT = "HiddenObjectHUDEvent:FIRE_NEW_RAID_EVENT";
    static constexpr std::string_view BUY_MULTIPLIER_EVENT = "HiddenObjectHUDEvent:BUY_MULTIPLIER_EVENT";
    static constexpr std::string_view BUY_SWAPPER_EVENT = "HiddenObjectHUDEvent:BUY_SWAPPER_EVENT";
    static constexpr std::string_view BUY_BUBBLE_EVENT = "HiddenObjectHUDEvent:BUY_BUBBLE_EVENT";
    static constexpr std::string_view REPLAY_CLICK = "HiddenObjectGUIEvent:REPLAY_CLICK";
    static constexpr std::string_view ANIMATIONS_COMPLETE = "HiddenObjectGUIEvent:ANIMATIONS_COMPLETE";
    static constexpr std::string_view OBJECT_ANIMATION_COMPLETE =
        "HiddenObjectGUIEvent:OBJECT_ANIMATION_COMPLETE";

    // The type is copied into a string, so the view passed in need not outlive the call.
    explicit HiddenObjectHUDEvent(std::string_view type, tarnwick::hog::HiddenObject* object = nullptr,
                                  bool bubbles = false)
        : rt::Event(std::string(type), bubbles), _object(object) {}

    tarnwick::hog::HiddenObject* hiddenObject() const { return _object; }
    // The copy points to the same object, not to a duplicate; a field added to this class must be
    // passed on here too, or clones lose it.
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<HiddenObjectHUDEvent>(type(), _object, bubbles());
    }

private:
    // Not owned: the event neither deletes the object nor keeps it alive.
    tarnwick::hog::HiddenObject* _object;
};

}  // namespace qlm::hog
