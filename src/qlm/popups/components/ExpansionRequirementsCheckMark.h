// The mark beside one requirement of a land expansion: a tick while the requirement is met
// ("check"), else a get-more button ("button"), both frames of the mark's movie. The button's
// click is raised again by the mark itself, so the popup hears it on the mark.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/ui/QLMButton.h"

namespace qlm::popups::components {

class ExpansionRequirementsCheckMark : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view REQUIREMENT_COMPLETE = "check";
    static constexpr std::string_view REQUIREMENT_INCOMPLETE = "button";

    // A new mark is in the state "check" and leaves its movie on the frame it starts on.
    explicit ExpansionRequirementsCheckMark(std::shared_ptr<rt::DisplayObject> movie,
                                            std::string label = "GET MORE");
    ~ExpansionRequirementsCheckMark() override;

    // A state other than "check" and "button" is ignored.
    void changeState(std::string_view state);
    const std::string& currentState() const { return _state; }
    ui::QLMButton* button() const { return _button.get(); }

    void onDispose() override;

private:
    void releaseButton();

    std::string _state{REQUIREMENT_COMPLETE};
    std::string _label;
    std::unique_ptr<ui::QLMButton> _button;
    rt::Subscription _buttonSub;
};

}  // namespace qlm::popups::components
