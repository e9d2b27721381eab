/*
 * Places a bar on the screen and supplies the helpers from which the bars build their contents. A
 * bar made from content is wrapped in a fluid object, which carries the relative point and offset
 * that `reposition` reads; a bar made from a ready display may have none. Art and its children are
 * looked up strictly, so a wrong symbol or child name throws while the bar is being built.
 */
#include "qlm/iso/IsoHUDBar.h"

#include <stdexcept>

#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "runtime/display/Sprite.h"

namespace qlm::iso {

using tarnwick::fluid::FluidObject;
using tarnwick::ui::AnimButtonEvent;

IsoHUDBar::IsoHUDBar(std::shared_ptr<rt::DisplayObject> content, rt::Point position, rt::Point offset)
    : AnimMovieWrapper(std::make_shared<FluidObject>(std::move(content), position, offset)) {}

IsoHUDBar::IsoHUDBar(std::shared_ptr<rt::DisplayObject> display) : AnimMovieWrapper(std::move(display)) {}

// The type is tested at run time, so a display that is no fluid object gives null and callers must
// check for it.
FluidObject* IsoHUDBar::fluid() const {
    return dynamic_cast<FluidObject*>(asset().get());
}

// With the relative point (0.5, 1), the offset (0, 4) and a 1024 x 768 stage, the bar lands at
// (512, 772). Without a fluid object nothing moves, so such a bar has to override this.
void IsoHUDBar::reposition(double stageWidth, double stageHeight) {
    auto* f = fluid();
    if (!f) return;
    f->setPosition(static_cast<float>(f->posX() * stageWidth + f->offsetX()),
                   static_cast<float>(f->posY() * stageHeight + f->offsetY()));
}

std::shared_ptr<rt::DisplayObject> IsoHUDBar::getButton(const std::string&) const {
    return nullptr;
}

std::shared_ptr<rt::DisplayObject> IsoHUDBar::art(std::string_view symbol) {
    auto movie = tarnwick::ui::UiLibraries::create(LIBRARY, symbol);
    if (!movie)
        throw std::logic_error("[IsoHUD] the town HUD library has no symbol \"" + std::string(symbol) + "\"");
    return movie;
}

// Use `findChild` directly for a child that may be absent; this one is for children the bar cannot
// work without.
std::shared_ptr<rt::DisplayObject> IsoHUDBar::part(const rt::DisplayObject& movie, std::string_view name) {
    auto found = findChild(movie, name);
    if (!found)
        throw std::logic_error("[IsoHUD] the bar's art \"" + movie.name() + "\" has no child \"" +
                               std::string(name) + "\"");
    return found;
}

std::shared_ptr<ui::QLMTextField> IsoHUDBar::label(const std::shared_ptr<rt::DisplayObject>& box,
                                                   std::string_view key, float size, bool bold, bool shrink) {
    ui::QLMTextField::Style style;
    style.size = size;
    style.bold = bold;
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    auto text =
        ui::QLMTextField::create(box, tarnwick::utils::Localization::instance().getString(key), style);
    if (!shrink) text->setAutoScale(false);
    return text;
}

// The label starts hidden, and after a press it stays hidden until the pointer enters again. The
// listeners hold it weakly, so they neither keep it alive nor touch it once it is gone.
void IsoHUDBar::showOnHover(ui::QLMButton& button, const std::shared_ptr<rt::DisplayObject>& label) {
    if (!label) return;
    label->setVisible(false);
    std::weak_ptr<rt::DisplayObject> weak = label;
    auto show = [weak](bool on) {
        return [weak, on](rt::Event&) {
            if (auto l = weak.lock()) l->setVisible(on);
        };
    };
    _subs += button.addEventListener(AnimButtonEvent::BUTTON_ENTER, show(true));
    _subs += button.addEventListener(AnimButtonEvent::BUTTON_EXIT, show(false));
    _subs += button.addEventListener(AnimButtonEvent::BUTTON_DOWN, show(false));
}

// The sign is taken off first so that only digits are grouped: -1234567 becomes "1234567", then
// "1,234,567", and gets its minus back at the end.
std::string IsoHUDBar::figure(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    return (value < 0 ? "-" : "") + tarnwick::utils::StringUtils::addCommas(digits);
}

}  // namespace qlm::iso
