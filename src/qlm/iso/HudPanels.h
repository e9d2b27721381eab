// What the town's panels over objects share: their symbols from the town-HUD library, their
// white texts, and the stage-bounds test of their hit areas.
#pragma once

#include <memory>
#include <string_view>

#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Point.h"

namespace rt {
class DisplayObject;
}

namespace qlm::iso::hud {

// A new movie of the "ISO_HUD" symbol; an empty sprite when the library lacks it, so a panel
// always stands.
std::shared_ptr<rt::DisplayObject> symbol(std::string_view name);
ui::QLMTextField::Style style(float size, bool bold, bool outline, rt::HAlign h = rt::HAlign::Center,
                              rt::VAlign v = rt::VAlign::Center);
// Takes the text off its parent, disposes it and forgets it.
void disposeText(std::shared_ptr<ui::QLMTextField>& text);
bool onStage(const std::shared_ptr<rt::DisplayObject>& object, rt::Point stagePoint);

}  // namespace qlm::iso::hud
