/*
 * Reminds a player short of ink that another platform offers a refill, and lets them switch the
 * reminder off. Callers can test shouldRemind() first; the constructor does not check it. Both
 * buttons end in finish(), which saves the check box if it changed and then closes.
 */
#include "qlm/popups/PlatformSwitchReminder.h"

#include <stdexcept>

#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/model/User.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/services/DatabaseService.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> reminderMovie() {
    auto movie = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", PlatformSwitchReminder::SYMBOL);
    if (!movie)
        throw std::logic_error("[PlatformSwitchReminder] the generic popup library lacks \"iOSOutOfInk\"");
    return movie;
}

}  // namespace

// The message names the other platform: a web build points to "IOS", any other build to
// "FACEBOOK".
PlatformSwitchReminder::PlatformSwitchReminder(bool webBuild)
    : QLMPopup(reminderMovie(), std::nullopt, 1, false) {
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();
    auto style = titleBrown(33, "PT Serif");
    style.dropShadow = true;
    _title = textOver(m, "Title_txt", l10n.getString("PLATFORM_SWITCH_TITLE"), style);
    // The same style object is reused, so the title is drawn at 33 and the message and check box
    // text at 26.
    style.size = 26;
    _message = textOver(m, "Message_txt",
                        l10n.getString("PLATFORM_SWITCH_MESSAGE",
                                       {{"platform", l10n.getString(webBuild ? "IOS" : "FACEBOOK")}}),
                        style);
    _checkTxt = textOver(m, "check_txt", l10n.getString("PLATFORM_SWITCH_CHECK_BOX"), style);
    ui::QLMTextField::Style great;
    great.size = 26;
    great.bold = true;
    great.outline = false;
    great.heavyDropShadow = true;
    great.vAlign = rt::VAlign::Center;
    great.hAlign = rt::HAlign::Center;
    _great = textOver(m, "Great_txt", l10n.getString("SOUNDS_GOOD"), great);
    for (auto* t : {_title.get(), _message.get(), _checkTxt.get(), _great.get()})
        if (t) t->setTouchable(false);

    auto* user = model::UserManager::instance().user();
    // The box starts from the user's stored choice, or unchecked when there is no user.
    if (auto movie = child("check_btn"))
        _check = std::make_unique<ui::QLMCheckBox>(movie, user && user->showCrossPlatformReminder);
    if (auto movie = child("Continue_btn")) {
        _continue = std::make_unique<ui::QLMButton>(movie);
        _subs += _continue->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { finish(); });
    }
    if (auto movie = child("CloseBtn")) {
        _close = std::make_unique<ui::QLMButton>(movie);
        _subs += _close->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { finish(); });
    }
}

PlatformSwitchReminder::~PlatformSwitchReminder() = default;

// All three conditions must hold. The energy test is strict, so a user with exactly the cost of a
// scene is not reminded.
bool PlatformSwitchReminder::shouldRemind(const model::User& user) {
    return user.energy() < QLMConstants::SCENE_ENERGY_COST && user.platformRefillAvailable &&
           user.showCrossPlatformReminder;
}

void PlatformSwitchReminder::finish() {
    // Once: a second press finds no listener.
    _subs.clear();
    auto* user = model::UserManager::instance().user();
    // Saves only a real change: stored true with the box cleared writes false and sends it, while
    // an untouched box makes no call. Without a box or a user there is nothing to save.
    if (_check && user && _check->isChecked() != user->showCrossPlatformReminder) {
        // The user record is updated first, because the call below sends the value from it.
        user->showCrossPlatformReminder = _check->isChecked();
        services::DatabaseService::instance().call("setCrossPlatformPopupPreferences", nullptr,
                                                   user->showCrossPlatformReminder);
    }
    close();
}

void PlatformSwitchReminder::onDispose() {
    // Does nothing after finish(), which has already emptied the bag, but is needed when the popup
    // is disposed without a button press.
    _subs.clear();
    for (auto* t : {_title.get(), _message.get(), _checkTxt.get(), _great.get()})
        if (t) t->removeFromParent(true);
    if (_check) _check->dispose();
    if (_continue) _continue->dispose();
    if (_close) _close->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
