/*
 * Builds the popup from a library movie, fills in its texts and button, then poses the narrator
 * and plays the voice line. The movie must exist before the base class is constructed, so a free
 * function makes it; after that, parts are looked up by name and a missing button, text or
 * narrator is skipped. The button's action lives in a replaceable subscription, which disposal
 * drops before the button itself goes.
 */
#include "qlm/tutorial/TutorialPopup.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "runtime/anim/Movie.h"

namespace qlm::tutorial {

using tarnwick::ui::AnimButtonEvent;

namespace {

// Throws when the symbol is missing, so the popup's constructor never runs on a null movie.
// Without a loader the movie is returned unlinked.
std::shared_ptr<rt::DisplayObject> popupMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(TutorialPopup::LIBRARY, TutorialPopup::SYMBOL);
    if (!movie) throw std::logic_error("[TutorialPopup] the generic popup library lacks \"TutorialPopup\"");
    // The continue button is linked from the linked library: the loader puts it in place.
    if (tarnwick::loading::GlobalLoader::exists())
        tarnwick::loading::GlobalLoader::instance().searchAndLink(movie);
    return movie;
}

// The four-iterator std::equal also compares lengths, so a mere prefix does not match. The casts
// matter because std::tolower is undefined for negative char values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

TutorialPopup::TutorialPopup(int expression, const std::string& text, const std::string& buttonText,
                             const std::string& header)
    : QLMPopup(popupMovie(), std::nullopt, 1, false) {
    setModal(true);
    const auto label =
        buttonText.empty() ? tarnwick::utils::Localization::instance().getString("OK") : buttonText;
    if (auto movie = child("Continue_btn")) {
        _continue = std::make_unique<ui::QLMButton>(movie, label, 14);
        if (const auto& t = _continue->buttonText()) t->setY(t->y() - 5);
        // Only the default action: a later onContinue() call replaces it, and the popup then
        // closes only if the new action does so.
        onContinue([this] { close(); });
    }
    const auto& m = *asset();
    auto headerStyle = popups::titleBrown(38, "Bocklin");
    headerStyle.vAlign = rt::VAlign::Top;
    headerStyle.hAlign = rt::HAlign::Center;
    headerStyle.dropShadow = true;
    _header = popups::textOver(m, "TutorialHeader", header, headerStyle);
    auto contentStyle = popups::titleBrown(20, "PT Serif");
    contentStyle.vAlign = rt::VAlign::Top;
    contentStyle.hAlign = rt::HAlign::Left;
    contentStyle.dropShadow = true;
    _content = popups::textOver(m, "Content_txt", text, contentStyle);
    for (auto* t : {_header.get(), _content.get()})
        if (t) t->setTouchable(false);
    displayCharacterFrame(NARRATOR, expression);
    // The voice gets the raw expression while the frame is clamped: with 4 frames, expression 9
    // shows the last frame but asks for "WHITE_RABBIT_9".
    speak(expression);
}

TutorialPopup::~TutorialPopup() = default;

void TutorialPopup::speak(int expression) {
    tarnwick::sound::SoundManager::instance().playSfx("WHITE_RABBIT_" + std::to_string(expression));
}

void TutorialPopup::onContinue(std::function<void()> action) {
    _continueSubs.clear();
    if (!_continue) return;
    _continueSubs += _continue->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                 [action = std::move(action)](rt::Event&) { action(); });
}

void TutorialPopup::displayCharacterFrame(std::string_view name, int expression) {
    auto narrator = std::dynamic_pointer_cast<rt::anim::Movie>(child("Tutorial_PopUp"));
    // The inner max keeps the upper bound from falling below 0 on a movie without frames, which
    // std::clamp does not allow. With 5 frames, expression 3 gives index 2, 0 gives 0 and 9 gives
    // 4.
    if (!narrator) return;
    // The script names the expression: one the narrator lacks shows its nearest.
    narrator->gotoAndStop(std::clamp(expression - 1, 0, std::max(0, narrator->numFrames() - 1)));
    // Runs after the frame change, on the children present then. It only shows matches and hides
    // nobody.
    for (int i = 0; i < narrator->numChildren(); ++i)
        if (const auto& c = narrator->getChildAt(i); c && equalsIgnoringCase(c->name(), name))
            c->setVisible(true);
}

void TutorialPopup::onDispose() {
    _continueSubs.clear();
    if (_content) _content->removeFromParent(true);
    if (_header) _header->removeFromParent(true);
    if (_continue) _continue->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::tutorial
