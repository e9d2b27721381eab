/*
 * Builds the list screen and routes the clicks on its offers and on the currency strip. A touched
 * offer passes through `onOfferTouched`, which hands it to `handleRosesPurchase` or opens an
 * overlay; the overlay's answer comes back through `later` and ends in `switchTo` or
 * `handlePurchase`. `from` is the popup to return to, and its `dontDispose` flag is set while it
 * waits. `switchTo` hands `from` on to the next list, while `close` shows it again, so one list at
 * a time is responsible for it.
 */
#include "qlm/popups/PurchasePopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPanelEvent;
using tarnwick::ui::AnimPopupEvent;

namespace {

std::shared_ptr<rt::DisplayObject> listMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, PurchasePopup::SYMBOL);
    if (!movie) throw std::logic_error("[PurchasePopup] the shop library is not loaded");
    return movie;
}

// A list is never a return target itself: when Gold is given a Roses list that was opened from the
// map, it takes the map. A null `from` stays null, because the cast of a null pointer fails.
std::shared_ptr<ui::QLMPopup> returnTarget(std::shared_ptr<ui::QLMPopup> from) {
    if (auto* list = dynamic_cast<PurchasePopup*>(from.get())) return list->from;
    return from;
}

// The comparison is exact and case-sensitive; other words, such as "FACEBOOK", count as not
// mobile.
bool mobile(const std::string& target) {
    return target == "IOS" || target == "ANDROID" || target == "AMAZON";
}

}  // namespace

PurchasePopup::PurchasePopup(std::shared_ptr<ui::QLMPopup> fromPopup, const std::string& headerText)
    : QLMPopup(listMovie()), from(returnTarget(std::move(fromPopup))) {
    // Set on the resolved target, which may differ from the popup passed in. `returnTo` clears the
    // flag when the target is shown again, and `onDispose` clears it if this list goes while still
    // holding the target.
    if (from) from->dontDispose = true;
    background = std::string(ui::QLMPopupManager::BACKGROUND);
    topbarId = std::string(ui::QLMPopupManager::PURCHASE_TOP);
    const auto& m = *asset();
    auto part = [&m](const char* name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };

    auto templ = part("PanelTemplate");
    if (templ) templ->setTouchable(false);
    if (auto container = part("PanelContainer")) {
        _panelList =
            std::make_shared<tarnwick::ui::AnimPanelList>(container, 1, 3, false, true, -0.05, -0.05, templ);
        if (auto left = part("LeftArrow")) {
            _left = std::make_shared<ui::QLMButton>(left);
            _panelList->setLeftOrUpScrollBtn(_left);
        }
        if (auto right = part("RightArrow")) {
            _right = std::make_shared<ui::QLMButton>(right);
            _panelList->setRightOrDownBtn(_right);
        }
        if (mobile(PurchaseRoot::target())) {
            _panelList->setTouchScrollEnabled(true);
            _panelList->setTouchSnapMode(tarnwick::ui::AnimPanelList::TOUCH_SNAP_PAGE);
        }
        _scrollSub = _panelList->addEventListener(AnimPanelEvent::PANEL_SCROLLED,
                                                  [this](rt::Event&) { refreshPageText(); });
    }
    if (auto empty = part("EmptySatchel")) empty->setVisible(false);

    ui::QLMTextField::Style style;
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    if (auto placeholder = part("Header")) {
        ui::QLMTextField::Style h = style;
        h.font = "SCREEN_HEADER";
        h.size = 57;
        _header = ui::QLMTextField::create(placeholder, headerText, h);
        // Adding 100 to the width and moving left by half of that keeps the centred text where it
        // was: a box at x 200 and 300 wide becomes one at 150 and 400 wide, with its middle still
        // at 350.
        _header->setSize(_header->boxWidth() + 100, _header->boxHeight());
        _header->setX(_header->x() - 50);
    }
    if (auto placeholder = part("PageNumberText")) {
        style.size = 20;
        _pageText = ui::QLMTextField::create(placeholder, "", style);
    }
    refreshPageText();
    // The strip is wired from the stage event because `onAddedToStage` asks for `kind()`, which is
    // pure virtual and has no implementation to call while this constructor runs.
    _stageSub =
        asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onAddedToStage(); });
}

PurchasePopup::~PurchasePopup() {
    _life.end();
}

std::shared_ptr<PurchasePopup> PurchasePopup::make(Kind kind, std::shared_ptr<ui::QLMPopup> fromPopup) {
    switch (kind) {
        case Kind::Roses:
            return std::make_shared<BuyRosePopup>(std::move(fromPopup));
        case Kind::Gold:
            return std::make_shared<BuyGoldPopup>(std::move(fromPopup));
        case Kind::Ink:
            return std::make_shared<BuyPagesPopup>(std::move(fromPopup));
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

// The pointers are borrowed from `_panels`; don't keep them beyond the list's disposal.
std::vector<const components::PurchasePanel*> PurchasePopup::panels() const {
    std::vector<const components::PurchasePanel*> out;
    for (auto& p : _panels) out.push_back(p.get());
    return out;
}

void PurchasePopup::refreshPageText() {
    if (!_pageText || !_panelList) return;
    // Rounds up to whole pages of three: 6 panels make 2 pages and 7 make 3. An empty list counts
    // as one page, which also keeps the bounds of the clamp below in order, as `std::clamp`
    // requires.
    int max = std::max(1, (_panelList->numPanels() + 2) / 3);
    int page = std::clamp(_panelList->getPage(), 1, max);
    _pageText->setText(tarnwick::utils::Localization::instance().getString("PAGE_CURR_OF_MAX",
                                                                           {{"curr", page}, {"max", max}}));
}

void PurchasePopup::handleResize() {
    QLMPopup::handleResize();
    if (_panelList) _panelList->refreshMask();
}

void PurchasePopup::onPopupShown() {
    if (_panelList) _panelList->refreshMask();
}

void PurchasePopup::addPurchasePanel(std::shared_ptr<components::PurchasePanel> panel) {
    if (!panel || !_panelList) return;
    // The listener holds a plain pointer, since a shared one would make the panel own itself
    // through its own listener. `_panels` keeps the panel alive, and `onDispose` drops the
    // subscriptions before the panels. The item is read at the click, not here.
    const components::PurchasePanel* raw = panel.get();
    _subs += panel->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                     [this, raw](rt::Event&) { onOfferTouched(raw->item()); });
    _panels.push_back(panel);
    _panelList->addPanel(panel);
    refreshPageText();
}

void PurchasePopup::onAddedToStage() {
    // The list can come onto the stage more than once; clearing first keeps a strip button from
    // acting twice for one click.
    _topBarSubs.clear();
    auto* bar = ui::QLMPopupManager::instance().currentTopBar();
    if (!bar) return;
    auto wire = [this](ui::QLMButton* button, std::function<void()> act) {
        if (button)
            _topBarSubs +=
                button->addEventListener(AnimButtonEvent::BUTTON_CLICK, [act](rt::Event&) { act(); });
    };
    wire(bar->closeBtn.get(), [this] { close(); });
    wire(bar->addEnergyBtn.get(), [this] { switchTo(Kind::Ink); });
    wire(bar->addGoldBtn.get(), [this] { switchTo(Kind::Gold); });
    wire(bar->addRosesBtn.get(), [this] { switchTo(Kind::Roses); });
    // Hides the strip button that would lead to this same list. The other two are set visible
    // explicitly because the list shown before may have hidden one of them on the same bar.
    auto show = [](const std::unique_ptr<ui::QLMButton>& b, bool on) {
        if (b && b->asset()) b->asset()->setVisible(on);
    };
    show(bar->addRosesBtn, kind() != Kind::Roses);
    show(bar->addGoldBtn, kind() != Kind::Gold);
    show(bar->addEnergyBtn, kind() != Kind::Ink);
}

void PurchasePopup::unwireTopBar() {
    _topBarSubs.clear();
}

void PurchasePopup::switchTo(Kind next) {
    if (closed()) return;
    unwireTopBar();
    // The next list returns where this one would have.
    ui::QLMPopupManager::instance().showPopup(make(next, std::move(from)));
    // Must be empty before the close: an `onDispose` that still found the popup here would clear
    // `dontDispose` while the next list relies on it.
    from = nullptr;
    QLMPopup::close();
}

// Does nothing on a list that is already closed. `from` is emptied before the popup is shown, so
// that `onDispose` finds nothing left to release and the return happens once.
void PurchasePopup::close() {
    if (closed()) return;
    if (from) {
        unwireTopBar();
        auto back = std::move(from);
        from = nullptr;
        returnTo(std::move(back));
    }
    QLMPopup::close();
}

void PurchasePopup::returnTo(std::shared_ptr<ui::QLMPopup> back) {
    if (!back) return;
    // Cleared on both paths, because no list holds the popup any longer, even when a new map takes
    // its place.
    back->dontDispose = false;
    auto& root = PurchaseRoot::instance();
    if (root.isRealmsMap && root.isRealmsMap(*back)) {
        if (root.showRealmsMap) root.showRealmsMap();
    } else {
        // The flag is reset before showing, since a popup still marked closed could ignore its
        // next close, as `close` does here.
        back->setClosed(false);
        ui::QLMPopupManager::instance().showPopup(back);
    }
}

void PurchasePopup::onOfferTouched(const data::Item& item) {
    // These two types skip the rose test and the confirmation below.
    bool realMoney = item.type == data::ItemTypes::CUR || item.type == data::ItemTypes::PAK;
    if (realMoney) {
        QLMConfig::traceString("User is attempting to purchase item: " + item.display);
        handleRosesPurchase(item);
        return;
    }
    auto* user = model::UserManager::instance().user();
    int roses = user ? user->premiumCurrency : 0;
    int price = SaleConfirmPopup::shownPrice(item);
    // Having exactly the price is enough: at a price of 50, a player with 50 roses goes on to the
    // confirmation, while one with 30 gets the can't-afford popup with a shortfall of 20. Without
    // a user the balance is 0.
    if (price > roses) {
        auto popup = std::make_shared<CantAffordPopup>(item.display, true, price - roses, cantAffordFrame());
        const CantAffordPopup* raw = popup.get();
        // Only the newest overlay is listened to; the subscriptions of an earlier one are dropped
        // before the new one is wired.
        _overlaySubs.clear();
        _overlaySubs += popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
            bool ok = raw->choice() == std::string(CantAffordPopup::OK);
            _overlaySubs.clear();
            if (ok) later([](PurchasePopup& list) { list.switchTo(Kind::Roses); });
        });
        addOverlay(popup);
        return;
    }
    QLMConfig::traceString("User is attempting to purchase item: " + item.display);
    confirmationPopup(item);
}

// Opens the confirmation and, on OK, passes the purchase on with the price worked out by the same
// `shownPrice` that `onOfferTouched` tested.
void PurchasePopup::confirmationPopup(const data::Item& item) {
    auto popup = std::make_shared<SaleConfirmPopup>(item);
    const SaleConfirmPopup* raw = popup.get();
    _overlaySubs.clear();
    _overlaySubs += popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
        bool ok = raw->choice() == std::string(SaleConfirmPopup::OK);
        // Copied, because the popup that owns the item may be gone by the time the delayed call
        // runs.
        data::Item chosen = raw->item();
        _overlaySubs.clear();
        if (ok)
            later([chosen](PurchasePopup& list) {
                list.handlePurchase(chosen, SaleConfirmPopup::shownPrice(chosen));
            });
    });
    addOverlay(popup);
}

// The answer of an overlay is acted on after the overlay's own click has finished: acting may
// close this list, which releases the overlay.
void PurchasePopup::later(std::function<void(PurchasePopup&)> act) {
    // A weak pointer keeps the waiting call from prolonging the list's life; if the list is gone
    // or disposed by then, the answer is dropped.
    std::weak_ptr<tarnwick::ui::AnimPopup> self = weak_from_this();
    tarnwick::ui::StageContext::juggler().delayCall(
        [self, act = std::move(act)] {
            if (auto popup = std::static_pointer_cast<PurchasePopup>(self.lock());
                popup && !popup->isDisposed())
                act(*popup);
        },
        0);
}

// Takes no roses itself; a list that sells for roses does so in its override.
void PurchasePopup::handlePurchase(const data::Item&, int) {
    close();
}

void PurchasePopup::handleRosesPurchase(const data::Item&) {}

// Subscriptions go first, so that no event reaches the list while its parts are being taken down,
// and the base's teardown comes last. If `from` is still set, the list ended without returning to
// it, so the popup is released from its wait but not shown.
void PurchasePopup::onDispose() {
    _overlaySubs.clear();
    _topBarSubs.clear();
    _scrollSub = {};
    _stageSub = {};
    _subs.clear();
    if (_panelList) _panelList->dispose();
    _panels.clear();
    for (auto* t : {_header.get(), _pageText.get()})
        if (t) t->removeFromParent(true);
    if (_left) _left->dispose();
    if (_right) _right->dispose();
    if (from) from->dontDispose = false;
    from = nullptr;
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
