/*
 * Creates text fields over placeholders and fits them to other display objects. The create
 * functions pass the style on to the base field's placement, while the remaining methods work on a
 * finished field, changing its geometry or laying a line over it.
 */
#include "qlm/ui/QLMTextField.h"

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/text/Utf8.h"

namespace qlm::ui {

std::shared_ptr<QLMTextField> QLMTextField::create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                   std::string text, const Style& style) {
    // 100 by 50 is only a starting size. The shadow flags are not part of the base style copied
    // below, so they are applied separately once the field is placed.
    auto t = std::make_shared<QLMTextField>(100.0f, 50.0f, std::move(text));
    AnimText::Style base;
    base.size = style.size;
    base.color = style.color;
    base.bold = style.bold;
    base.italic = style.italic;
    base.outline = style.outline;
    base.font = style.font;
    base.vAlign = style.vAlign;
    base.hAlign = style.hAlign;
    base.alpha = style.alpha;
    t->place(placeholder, base);
    if (style.dropShadow) t->dropShadow();
    if (style.heavyDropShadow) t->heavyDropShadow();
    return t;
}

std::shared_ptr<QLMTextField> QLMTextField::create(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                   std::string text) {
    return create(placeholder, std::move(text), Style{});
}

std::shared_ptr<rt::DisplayObject> QLMTextField::addStrikeThrough() {
    auto line = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, "RedLine");
    if (!line) return nullptr;
    line->setPosition(x(), y() + 8);
    // Counts characters, not bytes: "€150" has 4 characters in 6 bytes, so the line is 60 px wide.
    // The width is set once and does not follow later changes of the text.
    line->setWidth(15.0f * static_cast<float>(rt::Utf8::length(text())));
    if (parent()) parent()->addChild(line);
    return line;
}

// Dividing by the scale gives the element's own size, so neither scale may be 0: 300 px at scale
// 1.5 is 200, and a fraction of 0.5 makes the field 100 wide with its pivot at 50. With `centre`
// the pivot lands at 50 too, so the field starts at its parent's origin; without it the position
// is left alone.
void QLMTextField::positionByElement(const rt::DisplayObject& element, float widthFraction,
                                     float heightFraction, bool centre) {
    float w = element.width() / element.scaleX() * widthFraction;
    float h = element.height() / element.scaleY() * heightFraction;
    setSize(w, h);
    setHAlign(rt::HAlign::Center);
    setVAlign(rt::VAlign::Center);
    setPivotX(w / 2);
    setPivotY(h / 2);
    if (centre) setPosition(w / 2, h / 2);
}

void QLMTextField::copySizeProperties(const rt::DisplayObject& object) {
    // shared_from_this() requires the field to be owned by a shared_ptr already.
    if (object.parent()) object.parent()->addChild(shared_from_this());
    setSize(object.width(), object.height());
    setPosition(object.x(), object.y());
    setPivotX(object.pivotX());
    setPivotY(object.pivotY());
}

}  // namespace qlm::ui
