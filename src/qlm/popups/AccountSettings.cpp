/*
 * Builds the account popup from a library movie and gives its single action button one of two
 * meanings. The constructor hides the unused children, asks the current user once whether a social
 * id is present, and sets both the label and the click from that answer. Signing out clears the
 * stored flag before it hands over to the root's callbacks, and disposal detaches the listeners
 * before the texts and buttons go.
 */
#include "qlm/popups/AccountSettings.h"

#include <stdexcept>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/io/LocalStorage.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

// Runs while the base class is being initialised, so a missing symbol throws before any member of
// the popup exists.
std::shared_ptr<rt::DisplayObject> optionsMovie() {
    auto movie = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", AccountSettings::SYMBOL);
    if (!movie)
        throw std::logic_error("[AccountSettings] the generic popup library lacks \"AccountOptions\"");
    return movie;
}

// With no user loaded the answer is false, which leads to the connect action.
bool boundToSocial() {
    auto* user = model::UserManager::instance().user();
    return user && !user->socialId.empty();
}

}  // namespace

AccountSettings::AccountSettings(rt::LocalStorage& storage, Root root)
    : QLMPopup(optionsMovie(), std::nullopt, 1, false), _storage(storage), _root(std::move(root)) {
    background = std::string(ui::QLMPopupManager::TINT);
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();
    // These children belong to the shared movie but not to this popup's use of it; a name the
    // movie lacks is skipped.
    for (const char* name :
         {"Versions_txt", "HelpLink_txt", "SignOut_btn", "SignOut_Generic_txt", "ConnectFacebook_btn",
          "ChangePassword_btn", "ChangePassword_txt", "FacebookPlay_txt"})
        if (auto hidden = child(name)) hidden->setVisible(false);

    auto titleStyle = titleBrown(27, "PT Serif");
    titleStyle.dropShadow = true;
    _title = textOver(m, "AccountOptions_txt", l10n.getString("ACCOUNT_OPTIONS"), titleStyle);
    // Fixed for the popup's lifetime. The label and the click handler both read this flag, so the
    // button does what its text says even if the user changes meanwhile.
    _signsOut = boundToSocial();
    _label = textOver(m, "SignOut_txt", l10n.getString(_signsOut ? "FACEBOOK_SIGN_OUT" : "FACEBOOK_BUTTON"),
                      whiteOutlined(20));
    if (_label) {
        // The label lies over the button and would otherwise take the touches meant for it.
        _label->setTouchable(false);
        // Must match the shift of the button below, so that text and button move up together: a
        // label at y 300 goes to 250.
        _label->setY(_label->y() - 50);
    }
    if (auto movie = child("SignOutFacebook_btn")) {
        movie->setY(movie->y() - 50);
        _action = std::make_unique<ui::QLMButton>(movie);
        _subs += _action->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            if (_signsOut)
                signOut();
            else
                connectToFacebook();
        });
    }
    if (auto movie = child("CloseBtn")) {
        _close = std::make_unique<ui::QLMButton>(movie);
        _subs += _close->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
}

AccountSettings::~AccountSettings() = default;

void AccountSettings::connectToFacebook() {
    close();
    if (_root.raise) _root.raise(FACEBOOK_LOGIN);
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Player"}, {"action", "Upsold to Facebook from Social Button"}});
}

void AccountSettings::signOut() {
    // The restart disposes this popup: everything it needs is copied first.
    auto root = _root;
    // Holds a reference until the function returns, because asset() and close() are still used
    // after the restart may have dropped the other owners.
    auto self = shared_from_this();
    // Removed and flushed before any callback runs, so that the restarted game does not find the
    // old sign-in.
    _storage.remove(STATE, "signedIn");
    _storage.flush();
    if (root.socialLogOut) root.socialLogOut();
    auto& loader = tarnwick::loading::GlobalLoader::instance();
    loader.releaseAssets("iso");
    loader.releaseAssets("hog");
    // The prompt comes after the restart so that it appears in the new session.
    if (root.restart) root.restart();
    if (root.firstLoginPrompt) root.firstLoginPrompt();
    // Closes only a popup that still has its asset once the restart is over.
    if (asset()) close();
}

// Subscriptions go first because their handlers capture this. The null checks cover children that
// the movie did not have, and the base class tears down last, after the parts built here are gone.
void AccountSettings::onDispose() {
    _subs.clear();
    for (auto* t : {_title.get(), _label.get()})
        if (t) t->removeFromParent(true);
    if (_action) _action->dispose();
    if (_close) _close->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
