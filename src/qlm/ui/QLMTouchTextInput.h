// A text input that keeps itself in view while the soft keyboard is open: on the keyboard's
// arrival its parent is moved, over 0.1 s, by the amount that centres the input in the part of
// the stage above the keyboard; when the keyboard goes it is moved back to where it rests. The
// inputs of one parent share its resting place, however quickly the focus moves between them.
#pragma once

#include "qlm/ui/QLMTextInput.h"

namespace qlm::ui {

class QLMTouchTextInput : public QLMTextInput {
public:
    static std::shared_ptr<QLMTouchTextInput> create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                     float fontSize = 20, uint32_t color = 0xFFFFFF,
                                                     bool removePlaceholder = true);
    void setAlphanumbericRestriction();
    void setEmailRestriction();
    // The amount the parent is moved by now (0 when it is not).
    float shift() const { return _shift; }
    void disposeInput() override;

    QLMTouchTextInput() = default;

private:
    void keyboardUp();
    void keyboardDown();

    float _shift = 0;
    rt::Subscription _upSub, _downSub;
};

}  // namespace qlm::ui
