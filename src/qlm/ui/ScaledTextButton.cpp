/*
 * Fits a button's label into the middle 80 % of its asset, each time the label is initialised.
 */
#include "qlm/ui/ScaledTextButton.h"

namespace qlm::ui {

ScaledTextButton::ScaledTextButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> text,
                                   float fontSize, float verticalTextOffset, float horizontalTextOffset)
    : QLMButton(std::move(movie), std::nullopt, fontSize, verticalTextOffset, horizontalTextOffset) {
    // The base gets no text, since a virtual call from its constructor would not reach this
    // class's initText().
    if (text) initText(*text);
}

void ScaledTextButton::initText(const std::string& text) {
    AnimButton::initText(text);
    if (!_btnText) return;
    const auto& a = *asset();
    rt::Rect bounds = a.getBounds(a.parent());
    float w = bounds.width / a.scaleX() * 0.8f;
    float h = bounds.height / a.scaleY() * 0.8f;
    _btnText->setSize(w, h);
    // w is already 80 % of the button, so an eighth of it is the 10 % margin: 200 px gives w = 160
    // and an offset of 20. The remaining terms turn the bounds' corner into the asset's own
    // coordinates.
    _btnText->setX(w * 0.125f + (bounds.x - a.x()) / a.scaleX() + a.pivotX());
    _btnText->setY(h * 0.125f + (bounds.y - a.y()) / a.scaleY() + a.pivotY());
}

}  // namespace qlm::ui
