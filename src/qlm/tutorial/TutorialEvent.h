// The tutorial's events on the quest bus; no payload.
#pragma once

#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::tutorial {

// Each event is told apart by its type string alone, so a listener picks one by subscribing to the
// matching constant. The constructor takes whatever type it is given without checking it against
// the list, and clone() rebuilds the event from type() only, so a field added here would be lost
// in the copy unless clone() carried it over.
class TutorialEvent : public rt::Event {
public:
    static constexpr std::string_view DIALOG_COMPLETE = "TutorialEvent:DIALOG_COMPLETE";
    static constexpr std::string_view RETURN_TO_ISO = "TutorialEvent:RETURN_TO_ISO";
    static constexpr std::string_view ENTER_BUILD_MODE = "TutorialEvent:ENTER_BUILD_MODE";
    static constexpr std::string_view ENTER_ATTRACTIONS = "TutorialEvent:ENTER_ATTRACTIONS";
    static constexpr std::string_view PLACE_BEGIN = "TutorialEvent:PLACE_BEGIN";
    static constexpr std::string_view PLACE_DONE = "TutorialEvent:PLACE_DONE";
    // The text says BUILD where the constant says CONSTRUCT; code that spells out the string must
    // use the text.
    static constexpr std::string_view CONSTRUCT_TIMER_COMPLETE = "TutorialEvent:BUILD_TIMER_COMPLETE";
    static constexpr std::string_view CONSTRUCT_COMPLETE = "TutorialEvent:CONSTRUCT_COMPLETE";
    static constexpr std::string_view TUTORIAL_QUEST_COMPLETE = "TutorialEvent:TUTORIAL_COMPLETE";
    static constexpr std::string_view LANDMARK_PLACED = "TutorialEvent:LANDMARK_PLACED";
    static constexpr std::string_view STAFFING_WINDOW_OPENED = "TutorialEvent:STAFFING_WINDOW_OPENED";
    static constexpr std::string_view ALREADY_IN_ISO = "TutorialEvent:ALREADY_IN_ISO";

    explicit TutorialEvent(std::string_view type) : rt::Event(std::string(type), false) {}
    std::unique_ptr<rt::Event> clone() const override { return std::make_unique<TutorialEvent>(type()); }
};

}  // namespace qlm::tutorial
