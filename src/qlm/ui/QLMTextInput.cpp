/*
 * Lays a text input over a placeholder, styles it, and takes it down again. The shared object has
 * to exist before place() runs, because placing hands the parent a shared pointer to the input; a
 * constructor could not do that.
 */
#include "qlm/ui/QLMTextInput.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::ui {

namespace {
const std::string DEFAULT_FONT = "PT Serif";
}

std::shared_ptr<QLMTextInput> QLMTextInput::create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                   float fontSize, uint32_t color, bool removePlaceholder) {
    auto input = std::make_shared<QLMTextInput>();
    input->place(placeholder, fontSize, color, removePlaceholder);
    return input;
}

void QLMTextInput::place(const std::shared_ptr<rt::DisplayObject>& placeholder, float fontSize,
                         uint32_t color, bool removePlaceholder) {
    if (placeholder) {
        if (auto* parent = placeholder->parent()) parent->addChild(shared_from_this());
        setSize(placeholder->width(), placeholder->height());
        // The size above already includes the placeholder's scale, so the pivot has to as well: a
        // pivot of 50 at scale 2 becomes 100, still the middle of a 200 px width.
        setPivotX(placeholder->pivotX() * placeholder->scaleX());
        setPivotY(placeholder->pivotY() * placeholder->scaleY());
        setPosition(placeholder->x(), placeholder->y());
    }
    setFontFamily(DEFAULT_FONT);
    setFontSize(fontSize);
    setColor(color);
    setTextAlign(rt::HAlign::Center);
    setMultiline(false);
    _enterSub = addEventListener(rt::TextInput::ENTER, [this](rt::Event&) { clearFocus(); });
    // Comes last because the parent and the geometry are read from the placeholder above.
    if (removePlaceholder && placeholder) placeholder->removeFromParent(false);
}

void QLMTextInput::disposeInput() {
    removeFromParent(false);
    dispose();
}

}  // namespace qlm::ui
