// The game's button: an AnimButton with the click and roll-over sounds, a disabled state shown
// by the frame "off", and a label made on demand. A disabled button ignores touches; only a
// press that began before `disable` and is released on it plays "BUTTON_DISABLED_SFX".
#pragma once

#include "com/tarnwick/ui/AnimButton.h"

namespace qlm::ui {

class QLMButton : public tarnwick::ui::AnimButton {
public:
    QLMButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> text = std::nullopt,
              float fontSize = 20, float verticalTextOffset = 0.1f, float horizontalTextOffset = 0);

    std::string clickSFX = "BUTTON_CLICK_SFX";
    std::string overSFX = "BUTTON_ROLLOVER_SFX";

    void disable();
    void enable();
    bool disabled() const { return _disabled; }
    // The label; one reading "default_label" is made first when there is none.
    const std::shared_ptr<tarnwick::ui::AnimText>& buttonText();

protected:
    void onButtonTouched(rt::TouchEvent& event) override;

private:
    bool _disabled = false;
};

}  // namespace qlm::ui
