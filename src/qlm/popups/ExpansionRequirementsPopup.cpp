/*
 * Compares what the player owns with what the next plot asks for, and routes the player to
 * whatever is lacking. The constructor takes the figures once from the user manager and derives
 * from them the texts, the marks and the choice between the two main buttons. Clicks then raise an
 * expansion event, open an overlay for a purchase in roses, or close this popup in favour of a
 * list, the map or the friend chooser. Overlay answers come back through a deferred call, so they
 * are handled after the overlay's close event has finished.
 */
#include "qlm/popups/ExpansionRequirementsPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/Item.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/engine/events/ExpansionEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/PurchasePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/SunGemFriendSelectPopup.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/tween/Juggler.h"

namespace qlm::popups {

using components::ExpansionRequirementsCheckMark;
using iso::engine::events::ExpansionEvent;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;

namespace {

// Called from the base initialiser. It throws instead of returning null, because the constructor
// dereferences asset() straight away.
std::shared_ptr<rt::DisplayObject> expansionMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::GENERIC_POPUP,
                                                   ExpansionRequirementsPopup::SYMBOL);
    if (!movie)
        throw std::logic_error("[ExpansionRequirementsPopup] the generic popup library is not loaded");
    return movie;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

// The number of expansions already owned selects the requirements, so they must be read before the
// next plot is bought.
int ownedExpansions() {
    return model::UserManager::instance().getExpansionCount();
}

}  // namespace

ExpansionRequirementsPopup::ExpansionRequirementsPopup(
    std::shared_ptr<iso::QLMIsoObjectTileInfo> expansionInfo)
    : QLMPopup(expansionMovie(), std::nullopt, 1, false),
      _info(std::move(expansionInfo)),
      _requirements(ownedExpansions()) {
    const auto& m = *asset();
    auto part = [&m](const char* name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };

    // Darker than other popups' fade: the town behind stays in view, dimmed.
    if (auto fade = spreadFadeLayer(m))
        fade->setAlpha(static_cast<float>(QLMConstants::HOG_ENTRY_FADE_ALPHA));
    // Creates a field over the named placeholder and files it under that same name, which is the
    // key text() expects. The returned pointer is borrowed from `_texts` and ends with onDispose;
    // it is null when the art lacks the placeholder.
    auto addText = [this, &part](const char* child, std::string value, const ui::QLMTextField::Style& style) {
        auto placeholder = part(child);
        if (!placeholder) return static_cast<ui::QLMTextField*>(nullptr);
        auto field = ui::QLMTextField::create(placeholder, std::move(value), style);
        _texts[child] = field;
        return field.get();
    };
    ui::QLMTextField::Style title;
    title.size = 32;
    title.font = "Bocklin";
    title.hAlign = rt::HAlign::Center;
    title.vAlign = rt::VAlign::Center;
    addText("Expand Your Town", localised("EXPAND_YOUR_FOREST"), title);
    ui::QLMTextField::Style subtitle;
    subtitle.size = 16;
    subtitle.hAlign = rt::HAlign::Center;
    subtitle.vAlign = rt::VAlign::Top;
    if (auto* sub = addText("Expansion requirements:", localised("EXPAND_REQUIREMENTS"), subtitle)) {
        // `auto` makes a copy of the format, so the change has no effect until it is set back.
        auto format = sub->format();
        format.autoScale = false;
        sub->setFormat(format);
    }

    if (auto close = part("CloseBtn")) {
        _close = std::make_unique<ui::QLMButton>(close);
        _subs +=
            _close->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { this->close(); });
    }
    if (auto expand = part("Expand_btn")) {
        _expand = std::make_unique<ui::QLMButton>(expand, localised("EXPAND"), 27);
        _subs +=
            _expand->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onExpandClick(); });
    }
    if (auto buy = part("BuyBtn")) {
        _buyNow = std::make_unique<ui::QLMButton>(buy, localised("EXPAND_NOW"), 27);
        _subs +=
            _buyNow->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onBuyNowClick(); });
    }

    // Sun gems are the manager's deed count and crowns the user's total mastery. With no user,
    // crowns and gold count as 0, so any requirement above 0 for them is unmet.
    auto& users = model::UserManager::instance();
    auto* user = users.user();
    int gems = users.getDeedCount();
    int crowns = user ? user->getTotalMastery() : 0;
    int gold = user ? user->gameCurrency : 0;
    const auto& r = _requirements;
    ui::QLMTextField::Style figure;
    figure.size = 24;
    figure.bold = true;
    figure.hAlign = rt::HAlign::Left;
    figure.vAlign = rt::VAlign::Center;
    // The owned figure is capped at the asked one: 7 owned of 5 asked reads as 5 of 5, while 3
    // owned reads as 3 of 5.
    auto ofTotal = [](int owned, int asked, std::string_view key) {
        return localised("NUM_OF_TOTAL", {{"num", std::min(owned, asked)}, {"total", asked}}) + "\n" +
               localised(key);
    };
    auto* crownsText = addText("crownsTxt", ofTotal(crowns, r.crowns, "EXPAND_CROWNS"), figure);
    auto* gemsText = addText("gemsTxt", ofTotal(gems, r.gems, "EXPAND_GEMS"), figure);
    auto* coinsText = addText(
        "coinsTxt",
        tarnwick::utils::StringUtils::addCommas(std::to_string(r.coins)) + "\n" + localised("EXPAND_COINS"),
        figure);
    // Gives the other two figures the crowns field's size so that the three match. Nothing is
    // resized when the crowns field is missing.
    for (auto* t : {gemsText, coinsText})
        if (t && crownsText) t->setSize(crownsText->width(), crownsText->height());

    struct Requirement {
        const char* child;
        const char* label;
        bool met;
        void (ExpansionRequirementsPopup::*onClick)();
    };
    // The order is part of the interface: mark(0), mark(1) and mark(2) stand for sun gems, crowns
    // and gold. Owning exactly the asked amount meets a requirement.
    const Requirement requirements[3] = {
        {"check1", "EXPAND_ASK_FRIENDS", gems >= r.gems, &ExpansionRequirementsPopup::onMoreSunGemsClicked},
        {"check2", "EXPAND_PLAY_SCENES", crowns >= r.crowns,
         &ExpansionRequirementsPopup::onMoreCrownsClicked},
        {"check3", "GET_MORE", gold >= r.coins, &ExpansionRequirementsPopup::onMoreCoinsClicked},
    };
    bool allMet = true;
    for (int i = 0; i < 3; ++i) {
        const auto& s = requirements[i];
        // Counted before the art check, so an unmet requirement still blocks the expand button
        // when its mark is missing from the movie.
        allMet = allMet && s.met;
        auto movie = part(s.child);
        if (!movie) continue;
        _marks[i] = std::make_unique<ExpansionRequirementsCheckMark>(movie, localised(s.label));
        // The member pointer is copied out because the listener outlives the local `requirements`
        // array.
        auto handler = s.onClick;
        _subs += _marks[i]->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                             [this, handler](rt::Event&) { (this->*handler)(); });
        if (!s.met) _marks[i]->changeState(ExpansionRequirementsCheckMark::REQUIREMENT_INCOMPLETE);
    }
    // Exactly one of the two buttons is visible. With gems and crowns met but gold short, `allMet`
    // is false: expand is hidden, expand-now and the money art are shown.
    if (_expand) _expand->setVisible(allMet);
    if (_buyNow) _buyNow->setVisible(!allMet);
    if (auto money = part("FacebookMoney")) money->setVisible(!allMet);
}

ExpansionRequirementsPopup::~ExpansionRequirementsPopup() = default;

// Returns null for an index outside 0 to 2 as well as for a mark the art lacks.
components::ExpansionRequirementsCheckMark* ExpansionRequirementsPopup::mark(int index) const {
    return index >= 0 && index < 3 ? _marks[static_cast<size_t>(index)].get() : nullptr;
}

ui::QLMTextField* ExpansionRequirementsPopup::text(const std::string& child) const {
    auto it = _texts.find(child);
    return it == _texts.end() ? nullptr : it->second.get();
}

// Needs the popup to be owned by a shared_ptr already, so it cannot be called from the
// constructor.
std::shared_ptr<ui::QLMPopup> ExpansionRequirementsPopup::self() {
    return std::static_pointer_cast<ui::QLMPopup>(shared_from_this());
}

void ExpansionRequirementsPopup::raise(std::string_view type) {
    ExpansionEvent event(std::string(type), _info);
    dispatchEvent(event);
}

// The event goes out before close(), so listeners hear it while the popup is still open.
void ExpansionRequirementsPopup::onExpandClick() {
    raise(ExpansionEvent::EXPANSION_CONFIRM);
    close();
}

// Offers a confirmation when the roses suffice and the can't-afford popup otherwise. At a price of
// 30, a player with 30 roses gets the confirmation; one with 12 is told of the 18 missing. Without
// a user the balance counts as 0. Clearing the overlay subscriptions first means an earlier
// overlay's answer is no longer heard.
void ExpansionRequirementsPopup::onBuyNowClick() {
    auto* user = model::UserManager::instance().user();
    int roses = user ? user->premiumCurrency : 0;
    _overlaySubs.clear();
    if (_requirements.roses <= roses) {
        // A throwaway item that exists only to give the confirmation its price, currency and name.
        data::Item item;
        item.premium = true;
        item.cost = _requirements.roses;
        item.display = localised("Expansion_DISPLAY");
        auto confirm = std::make_shared<SaleConfirmPopup>(item);
        // The listener captures a raw pointer: a shared one would make the overlay hold itself
        // through its own listener. The choice is copied to a string, as the overlay may be gone
        // when the deferred call runs.
        const SaleConfirmPopup* raw = confirm.get();
        _overlaySubs += confirm->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
            std::string choice = raw->choice().value_or("");
            _overlaySubs.clear();
            later([choice](ExpansionRequirementsPopup& p) { p.onBuyAllClose(choice); });
        });
        addOverlay(confirm);
        return;
    }
    auto cantAfford =
        std::make_shared<CantAffordPopup>(std::string(LAND_EXPANSION), true, _requirements.roses - roses, -1);
    const CantAffordPopup* raw = cantAfford.get();
    _overlaySubs += cantAfford->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
        std::string choice = raw->choice().value_or("");
        _overlaySubs.clear();
        later([choice](ExpansionRequirementsPopup& p) { p.onCantAffordRoseClose(choice); });
    });
    addOverlay(cantAfford);
}

// Any other answer, including the empty one from an overlay closed without a choice, leaves this
// popup open and buys nothing.
void ExpansionRequirementsPopup::onBuyAllClose(const std::string& choice) {
    if (choice != SaleConfirmPopup::OK) return;
    raise(ExpansionEvent::EXPANSION_BOUGHT);
    close();
}

void ExpansionRequirementsPopup::onCantAffordRoseClose(const std::string& choice) {
    if (choice != CantAffordPopup::OK) return;
    openList(true);
}

void ExpansionRequirementsPopup::openList(bool roses) {
    // The list holds this popup and shows it again, unchanged, when it closes.
    auto list = PurchasePopup::make(roses ? PurchasePopup::Kind::Roses : PurchasePopup::Kind::Gold, self());
    close();
    if (list) ui::QLMPopupManager::instance().showPopup(list);
}

void ExpansionRequirementsPopup::onMoreCoinsClicked() {
    openList(false);
}

void ExpansionRequirementsPopup::onMoreCrownsClicked() {
    auto& root = PurchaseRoot::instance();
    // Undoes the hold onMoreSunGemsClicked may have set on an earlier visit, since nothing brings
    // this popup back after the map.
    dontDispose = false;
    close();
    if (root.showRealmsMap) root.showRealmsMap();
}

void ExpansionRequirementsPopup::onMoreSunGemsClicked() {
    auto* user = model::UserManager::instance().user();
    // Without a linked social account there are no friends to ask, so the sign-in is requested and
    // this popup stays open.
    if (!user || user->socialId.empty()) {
        rt::Event login{std::string(FACEBOOK_LOGIN)};
        PurchaseRoot::instance().dispatch(login);
        return;
    }
    // Held until the chooser, which shows this popup again when it closes, has it.
    dontDispose = true;
    // The callbacks may run long after close(); the captured shared_ptr keeps this popup alive
    // until then. The same function serves as both callbacks, so the chooser is tried whichever
    // one is called.
    std::shared_ptr<ui::QLMPopup> held = self();
    auto choose = [held] {
        if (auto chooser = SunGemFriendSelectPopup::create(held))
            ui::QLMPopupManager::instance().showPopup(chooser);
    };
    close();
    services::FacebookService::instance().CheckPermissionAndShowRequest(std::string(FRIENDS_PERMISSION),
                                                                        choose, choose);
}

// Queues the action on the juggler with no delay instead of running it inside the overlay's event.
// Only a weak reference is held, so a pending call does not keep the popup alive. The disposed
// check is needed too, because another owner may still hold a popup that has already been
// disposed.
void ExpansionRequirementsPopup::later(std::function<void(ExpansionRequirementsPopup&)> act) {
    std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
    tarnwick::ui::StageContext::juggler().delayCall(
        [weak, act = std::move(act)] {
            auto popup = std::static_pointer_cast<ExpansionRequirementsPopup>(weak.lock());
            if (popup && !popup->isDisposed()) act(*popup);
        },
        0);
}

// Both subscription bags are emptied first, so neither this popup's buttons nor an open overlay
// can call back during the teardown. Clearing `_texts` also makes text() return null from here on.
void ExpansionRequirementsPopup::onDispose() {
    _subs.clear();
    _overlaySubs.clear();
    for (auto& [name, t] : _texts)
        if (t) t->removeFromParent(true);
    _texts.clear();
    for (auto* b : {_close.get(), _expand.get(), _buyNow.get()})
        if (b) b->dispose();
    for (auto& m : _marks)
        if (m) m->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
