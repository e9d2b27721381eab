// The game's single-line text input, laid over a placeholder of a screen: it joins the
// placeholder's parent with its size, position and pivot (the placeholder's pivot times its
// scale), sets the game's face, the given size and colour, centred text; the return key closes
// the keyboard by clearing the focus. With `removePlaceholder` the placeholder leaves its parent
// (it is not disposed).
#pragma once

#include <memory>

#include "runtime/text/TextInput.h"

namespace qlm::ui {

class QLMTextInput : public rt::TextInput {
public:
    static std::shared_ptr<QLMTextInput> create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                float fontSize = 20, uint32_t color = 0xFFFFFF,
                                                bool removePlaceholder = true);
    // Takes the input off its parent, then disposes it.
    virtual void disposeInput();

    QLMTextInput() = default;

protected:
    void place(const std::shared_ptr<rt::DisplayObject>& placeholder, float fontSize, uint32_t color,
               bool removePlaceholder);

private:
    rt::Subscription _enterSub;
};

}  // namespace qlm::ui
