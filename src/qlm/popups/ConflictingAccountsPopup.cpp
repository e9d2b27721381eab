/*
 * Sets two accounts side by side and records which one the player picks. The constructor lays text
 * fields over named placeholders of the movie, taking one column from the current user and the
 * other from the account passed in, then wires three buttons to one handler. That handler stores
 * the choice and closes the popup. Fields and buttons are kept by child name for lookup and are
 * torn down in onDispose.
 */
#include "qlm/popups/ConflictingAccountsPopup.h"

#include <stdexcept>

#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/LoaderPopupParts.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

// Throws instead of returning null, because the result goes straight to the base constructor and
// the popup's constructor then dereferences the asset.
std::shared_ptr<rt::DisplayObject> conflictMovie() {
    auto movie = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", ConflictingAccountsPopup::SYMBOL);
    if (!movie)
        throw std::logic_error(
            "[ConflictingAccountsPopup] the generic popup library lacks \"ConflictingAccounts\"");
    return movie;
}

ui::QLMTextField::Style figure(float size, rt::HAlign align) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.bold = true;
    s.outline = false;
    s.heavyDropShadow = true;
    s.vAlign = rt::VAlign::Center;
    s.hAlign = align;
    return s;
}

}  // namespace

ConflictingAccountsPopup::ConflictingAccountsPopup(const persist::BasicUser& other)
    : QLMPopup(conflictMovie(), std::nullopt, 1, false) {
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();
    auto put = [&](const char* name, std::string value, const ui::QLMTextField::Style& style) {
        // A placeholder that yields no field is skipped, so text() returns null for that name.
        if (auto field = textOver(m, name, std::move(value), style)) {
            field->setTouchable(false);
            _texts.emplace_back(name, std::move(field));
        }
    };
    auto title = titleBrown(33, "PT Serif");
    title.dropShadow = true;
    put("Warning_txt", l10n.getString("SYNC_TITLE"), title);
    title.size = 28;
    put("WarningSubtitle_txt", l10n.getString("SYNC_SUB_TITLE"), title);
    auto label = whiteOutlined(27);
    label.bold = true;
    put("ThisDevice_txt", l10n.getString("SYNC_THIS_DEVICE"), label);
    put("Facebook_txt", l10n.getString("SYNC_FACEBOOK"), label);

    // There may be no current user; this device's column then shows 0 currency, 0 scenes and level
    // 1.
    const auto* me = model::UserManager::instance().user();
    put("ThisDeviceRose_txt", std::to_string(me ? me->premiumCurrency : 0), figure(28, rt::HAlign::Left));
    put("FacebookRose_txt", std::to_string(other.premiumCurrency), figure(28, rt::HAlign::Left));
    put("ThisDeviceFable_txt",
        std::to_string(me ? data::SceneLibrary::instance().getScenesUnlocked(me->maxAppeal, me->boughtScenes)
                          : 0),
        figure(28, rt::HAlign::Left));
    put("FacebookFable_txt",
        std::to_string(data::SceneLibrary::instance().getScenesUnlocked(other.maxAppeal, other.boughtScenes)),
        figure(28, rt::HAlign::Left));
    put("ThisDeviceLvl_txt", std::to_string(me ? me->level() : 1), figure(32, rt::HAlign::Center));
    // The level is worked out from the other account's XP, and the result is one above what
    // getLevelForXp returns: 0 is shown as 1, 4 as 5.
    put("FacebookLvl_txt", std::to_string(1 + model::UserManager::instance().getLevelForXp(other.xp)),
        figure(32, rt::HAlign::Center));
    if (auto hidden = child("Reccomended_txt")) hidden->setVisible(false);

    const std::pair<const char*, std::string_view> buttons[] = {
        {"ThisDevice_btn", DEVICE}, {"Facebook_btn", FACEBOOK}, {"CloseBtn", NONE}};
    for (const auto& [name, which] : buttons) {
        auto movie = child(name);
        if (!movie) continue;
        auto b = std::make_unique<ui::QLMButton>(movie);
        // The init-capture copies the view out of the structured binding. It points at a static
        // constant, so it stays valid after the loop and the constructor end.
        _subs += b->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                     [this, which = which](rt::Event&) { choose(which); });
        _buttons.emplace_back(name, std::move(b));
    }
}

ConflictingAccountsPopup::~ConflictingAccountsPopup() = default;

ui::QLMTextField* ConflictingAccountsPopup::text(std::string_view child) const {
    for (const auto& [n, t] : _texts)
        if (n == child) return t.get();
    return nullptr;
}

ui::QLMButton* ConflictingAccountsPopup::button(std::string_view child) const {
    for (const auto& [n, b] : _buttons)
        if (n == child) return b.get();
    return nullptr;
}

void ConflictingAccountsPopup::choose(std::string_view which) {
    // Stored before close(), so whoever is told of the closing already finds the final choice.
    choice = std::string(which);
    close();
}

void ConflictingAccountsPopup::onDispose() {
    // The click handlers capture this popup, so they are dropped before the buttons they listen
    // to.
    _subs.clear();
    for (auto& [n, b] : _buttons) b->dispose();
    _buttons.clear();
    for (auto& [n, t] : _texts) t->removeFromParent(true);
    _texts.clear();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
