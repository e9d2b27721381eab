// The experience bar: the player's experience within the current level, with the experience as a
// text on the sibling "LevelTxt" and the level number (levels shown from 1) over the sibling
// "LevelIcon". It follows XP_CHANGE; a level-up fades the bar out and back in at its new range.
#pragma once

#include "com/tarnwick/ui/ProgressBar.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::ui {

class XPProgressBar : public tarnwick::ui::MinMaxProgressBar {
public:
    explicit XPProgressBar(std::shared_ptr<rt::DisplayObject> image);
    void refresh(bool animate = true, bool fade = false) override;
    const std::shared_ptr<QLMTextField>& xpText() const { return _xpTxt; }
    const std::shared_ptr<QLMTextField>& levelText() const { return _levelTxt; }
    void dispose() override;

private:
    std::shared_ptr<QLMTextField> _xpTxt, _levelTxt;
    std::shared_ptr<rt::DisplayObject> _levelIcon;
    rt::Subscription _xpSub;
};

}  // namespace qlm::ui
