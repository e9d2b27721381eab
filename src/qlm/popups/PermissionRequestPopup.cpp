/*
 * Puts a yes-or-no question to the player and passes the answer to a callback. The buttons lead to
 * answer(), which stores the decision and then closes; the close event makes the listener set up
 * by ask() read that decision and report it. That order matters, because the event itself carries
 * no answer.
 */
#include "qlm/popups/PermissionRequestPopup.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> requestMovie() {
    auto movie = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", PermissionRequestPopup::SYMBOL);
    if (!movie)
        throw std::logic_error(
            "[PermissionRequestPopup] the generic popup library lacks \"PermissionRequest\"");
    return movie;
}

// Compares without regard to case and requires equal lengths: "RABBIT" matches "Rabbit", "Rabbit2"
// does not. The casts keep negative char values out of std::tolower, where they would be
// undefined.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Searches direct children, not deeper ones, and returns the first match or null.
std::shared_ptr<rt::DisplayObject> childNamed(const rt::DisplayObjectContainer& parent,
                                              std::string_view name) {
    for (int i = 0; i < parent.numChildren(); ++i)
        if (const auto& c = parent.getChildAt(i); c && sameName(c->name(), name)) return c;
    return nullptr;
}

}  // namespace

PermissionRequestPopup::PermissionRequestPopup(int characterFrame, const std::string& content,
                                               const std::string& yesLabel, const std::string& noLabel,
                                               const std::string& header)
    : QLMPopup(requestMovie(), std::nullopt, 1, false) {
    setModal(true);
    const auto& m = *asset();
    auto headerStyle = titleBrown(38, "Bocklin");
    headerStyle.vAlign = rt::VAlign::Top;
    headerStyle.dropShadow = true;
    _header = textOver(m, "TutorialHeader", header, headerStyle);
    auto contentStyle = titleBrown(20, "PT Serif");
    contentStyle.vAlign = rt::VAlign::Top;
    contentStyle.hAlign = rt::HAlign::Left;
    contentStyle.dropShadow = true;
    _content = textOver(m, "Content_txt", content, contentStyle);
    // The texts take no touches, so they cannot catch a press meant for something beneath them.
    for (auto* t : {_header.get(), _content.get()})
        if (t) t->setTouchable(false);

    if (auto character = std::dynamic_pointer_cast<rt::anim::Movie>(child("Tutorial_PopUp"))) {
        // The caller counts frames from 1 and the movie from 0: 3 stops at index 2, while 0 would
        // give -1 and is held at 0. The voice below uses the number unchanged.
        character->gotoAndStop(std::max(0, characterFrame - 1));
        _rabbit = childNamed(*character, "Rabbit");
        if (_rabbit) _rabbit->setVisible(true);
    }
    // A missing child yields a null button, and the popup still works with the other one. The
    // click listener copies yes and holds no reference to the constructor's locals, which are gone
    // by the time of a click.
    auto makeButton = [&](const char* name, const std::string& text, bool yes) {
        auto movie = child(name);
        if (!movie) return std::unique_ptr<ui::QLMButton>();
        auto button = std::make_unique<ui::QLMButton>(movie, text, 14);
        if (const auto& label = button->buttonText()) label->setY(label->y() - 5);
        _buttonSubs +=
            button->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this, yes](rt::Event&) { answer(yes); });
        return button;
    };
    _yes = makeButton("Yes_btn", yesLabel, true);
    _no = makeButton("No_btn", noLabel, false);
    tarnwick::sound::SoundManager::instance().playSfx("WHITE_RABBIT_" + std::to_string(characterFrame));
}

PermissionRequestPopup::~PermissionRequestPopup() = default;

void PermissionRequestPopup::answer(bool yes) {
    // One answer: a second press finds no listener.
    _buttonSubs.clear();
    // Must be set before close(), since the close listener reads it.
    decision = yes;
    close();
}

// A popup closed without an answer reports false, the initial value of decision.
void PermissionRequestPopup::ask(int characterFrame, const std::string& content, const std::string& yesLabel,
                                 const std::string& noLabel, const std::string& header,
                                 std::function<void(bool)> closed) {
    auto popup = std::make_shared<PermissionRequestPopup>(characterFrame, content, yesLabel, noLabel, header);
    // The listener is kept in the popup's own _subs, so a strong pointer inside it would form a
    // cycle and the popup would not be freed.
    std::weak_ptr<PermissionRequestPopup> weak = popup;
    // Shared so that copies of the listener see one flag, and so that the lambda can set it
    // although its captures are const.
    auto done = std::make_shared<bool>(false);
    popup->_subs += popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                            [weak, done, closed = std::move(closed)](rt::Event&) {
                                                // The locked pointer also keeps the popup alive
                                                // while the callback runs.
                                                auto self = weak.lock();
                                                if (*done || !self) return;
                                                *done = true;
                                                // The flag is already set here, so a close event
                                                // raised from within the callback does not report
                                                // twice.
                                                if (closed) closed(self->decision);
                                            });
    ui::QLMPopupManager::instance().showAtDeepest(popup);
}

void PermissionRequestPopup::onDispose() {
    // This also drops the listener from ask(), so a close event after disposal reports nothing.
    _subs.clear();
    _buttonSubs.clear();
    for (auto* t : {_header.get(), _content.get()})
        if (t) t->removeFromParent(true);
    if (_yes) _yes->dispose();
    if (_no) _no->dispose();
    _rabbit.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
