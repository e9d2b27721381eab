/*
 * Builds a note from a text and an optional library icon, and can also float it away over a town
 * object. create only assembles the note; createOver places it through the caller's callback, then
 * hands a tween to the juggler that ends in destroyFlyoff.
 */
#include "qlm/ui/Flyoff.h"

#include "com/tarnwick/ui/UiLibraries.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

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
        // Puts the pivot on the artwork's top-left corner wherever its origin lies. If the bounds
        // start at -12, the pivot goes to -12 and the icon's left edge still lands on x 100.
        f->_icon->setPivotX(b.x);
        f->_icon->setPivotY(b.y);
        f->_icon->setX(100);
        f->addChild(f->_icon);
    }
    return f;
}

std::shared_ptr<Flyoff> Flyoff::createOver(
    const std::string& text, const std::string& iconSymbol,
    const std::function<void(const std::shared_ptr<rt::DisplayObject>&)>& addOverlay, rt::Juggler& juggler,
    bool up, double endScale, const std::string& library) {
    auto note = create(text, iconSymbol, library);
    // Comes before the tween is set up, because the callback may position the note and the target
    // is worked out from its y: from 300 it goes to 200 when rising, or 400 when not.
    if (addOverlay) addOverlay(note);
    rt::Rect b = note->getBounds(note.get());
    note->setPivotX(b.x + b.width / 2);
    note->setPivotY(b.y + b.height / 2);
    auto rise = std::make_shared<rt::Tween>(note, RISE_SECONDS);
    float to = note->y() + static_cast<float>(up ? -RISE : RISE);
    rise->animate(note.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, to);
    rise->animate(note.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.f);
    rise->animate(note.get(), &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX,
                  static_cast<float>(endScale));
    rise->animate(note.get(), &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY,
                  static_cast<float>(endScale));
    // The completion callback holds the note weakly and does nothing if it has already gone.
    std::weak_ptr<Flyoff> weak = note;
    rise->setOnComplete([weak] {
        if (auto n = weak.lock()) destroyFlyoff(n);
    });
    juggler.add(rise);
    return note;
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
