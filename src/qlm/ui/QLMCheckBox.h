// The game's check box: the roll-over and click sounds, and a disabled state in which it ignores
// touches and shows the frame "off" whatever its state.
#pragma once

#include "com/tarnwick/ui/AnimCheckBox.h"

namespace qlm::ui {

class QLMCheckBox : public tarnwick::ui::AnimCheckBox {
public:
    explicit QLMCheckBox(std::shared_ptr<rt::DisplayObject> movie, bool checked = false);
    void disable();
    void enable();
    bool disabled() const { return _disabled; }

protected:
    void onCheckBoxTouched(rt::TouchEvent& event) override;

private:
    bool _disabled = false;
};

}  // namespace qlm::ui
