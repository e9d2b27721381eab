/*
 * Gives derived question popups their texts and two buttons, built on whichever symbol they pass
 * in. A derived class is expected to call addText and addButtons itself, as the constructor only
 * makes the movie. Both button handlers meet in answer, which records the choice before closing,
 * and onDispose takes the texts and buttons down ahead of the base class.
 */
#include "qlm/popups/QuestionPopup.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/UiLibraries.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

constexpr float BUY_LABEL_SIZE = 27;

std::shared_ptr<rt::DisplayObject> questionMovie(std::string_view library, std::string_view symbol) {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(library), std::string(symbol));
    // Thrown from the base initializer, so no half-built popup is left behind.
    if (!movie)
        throw std::logic_error("[QuestionPopup] " + std::string(symbol) + ": the library " +
                               std::string(library) + " is not loaded");
    return movie;
}

}  // namespace

QuestionPopup::QuestionPopup(std::string_view library, std::string_view symbol)
    : ChoicePopup(questionMovie(library, symbol), std::nullopt, 1, false) {}

QuestionPopup::~QuestionPopup() = default;

ui::QLMTextField* QuestionPopup::text(const std::string& name) const {
    // find is used instead of operator[], which would insert an empty entry for an unknown name.
    auto it = _texts.find(name);
    return it == _texts.end() ? nullptr : it->second.get();
}

void QuestionPopup::addText(const char* child, std::string value, const ui::QLMTextField::Style& style) {
    // A missing placeholder leaves no entry, so text() later returns null for that name.
    if (auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(*asset(), child))
        _texts[child] = ui::QLMTextField::create(placeholder, std::move(value), style);
}

void QuestionPopup::addButtons(const char* buyChild, std::optional<std::string> buyLabel) {
    const auto& m = *asset();
    // Both buttons are optional: a symbol without the child simply gets no button, and its
    // accessor returns null.
    if (auto close = tarnwick::core::AnimMovieWrapper::findChild(m, "CloseBtn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(close);
        _subs +=
            _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { answer(CLOSE); });
    }
    if (auto buy = tarnwick::core::AnimMovieWrapper::findChild(m, buyChild)) {
        _buyBtn = std::make_unique<ui::QLMButton>(buy, std::move(buyLabel), BUY_LABEL_SIZE);
        _subs += _buyBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { answer(OK); });
    }
}

void QuestionPopup::answer(std::string_view choice) {
    // Guards against a second press, for example buy pressed while the popup is already closing
    // after CLOSE.
    if (_choice) return;
    // Set before close(), so whatever closing triggers can already read the choice.
    _choice = std::string(choice);
    close();
}

void QuestionPopup::onDispose() {
    // The handlers capture this, so they go before the things they listen to.
    _subs.clear();
    for (auto& [name, t] : _texts)
        if (t) t->removeFromParent(true);
    _texts.clear();
    if (_closeBtn) _closeBtn->dispose();
    if (_buyBtn) _buyBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
