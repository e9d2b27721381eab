#include "qlm/ui/Flyoff.h"

#include "com/tarnwick/ui/UiLibraries.h"

namespace qlm::ui {

std::shared_ptr<Flyoff> Flyoff::create(const std::string& text, const std::string& iconSymbol,
                                       const std::string& library) {
    auto f = std::make_shared<Flyoff>();
    f->_icon = tarnwick::ui::UiLibraries::create(library, iconSymbol);
    f->_text = QLMTextField::create(nullptr, text);
    f->_text->setWidth(100);
    f->_text->setHAlign(rt::HAlign::Right);
    f->_text->setPosition(0, 0);
    f->addChild(f->_text);
    if (f->_icon) {
        rt::Rect b = f->_icon->getBounds(f->_icon.get());
        f->_icon->setPivotX(b.x);
        f->_icon->setPivotY(b.y);
        f->_icon->setX(100);
        f->addChild(f->_icon);
    }
    return f;
}

void Flyoff::destroyFlyoff(const std::shared_ptr<rt::DisplayObject>& flyoff) {
    if (!flyoff) return;
    flyoff->removeFromParent(true);
    flyoff->dispose();
}

void Flyoff::onDispose() {
    _text.reset();
    _icon.reset();
}

}  // namespace qlm::ui
