// A game button whose label is inset to 80 % of the button, leaving a margin of 10 % of the
// button's size on each side.
#pragma once

#include "qlm/ui/QLMButton.h"

namespace qlm::ui {

class ScaledTextButton : public QLMButton {
public:
    ScaledTextButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> text = std::nullopt,
                     float fontSize = 20, float verticalTextOffset = 0.1f, float horizontalTextOffset = 0);

protected:
    void initText(const std::string& text = "") override;
};

}  // namespace qlm::ui
