/*
 * Makes town-HUD symbols and white text styles for panels, and handles the clearing of their texts
 * and the hit test.
 */
#include "qlm/iso/HudPanels.h"

#include "com/tarnwick/ui/UiLibraries.h"
#include "runtime/display/Sprite.h"

namespace qlm::iso::hud {

std::shared_ptr<rt::DisplayObject> symbol(std::string_view name) {
    auto movie = tarnwick::ui::UiLibraries::create("ISO_HUD", name);
    return movie ? movie : std::make_shared<rt::Sprite>();
}

ui::QLMTextField::Style style(float size, bool bold, bool outline, rt::HAlign h, rt::VAlign v) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.color = 0xFFFFFF;
    s.bold = bold;
    s.outline = outline;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

// The caller's own pointer is emptied, so a second call does nothing.
void disposeText(std::shared_ptr<ui::QLMTextField>& text) {
    if (text) text->removeFromParent(true);
    text.reset();
}

// A missing object counts as not hit.
bool onStage(const std::shared_ptr<rt::DisplayObject>& object, rt::Point p) {
    return object && object->getBounds(nullptr).contains(p);
}

}  // namespace qlm::iso::hud
