/*
 * Supplies the shared workings of a paged shop popup, to be completed by a derived class that
 * hands over its list, header and page text. Each stage arrival rewires the top bar and refreshes
 * the mask and page text, while a scroll refreshes the page text alone. Opening a currency list
 * shows the new popup and closes this one. Work put off to a later frame goes through later(),
 * whose guard ends with the popup.
 */
#include "qlm/popups/PanelListPopup.h"

#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPanelEvent;

namespace {

std::shared_ptr<rt::DisplayObject> shopLibraryMovie(std::string_view symbol, std::string_view owner) {
    auto movie = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, symbol);
    if (!movie) throw std::logic_error("[" + std::string(owner) + "] the shop library is not loaded");
    return movie;
}

bool mobile(const std::string& target) {
    return target == "IOS" || target == "ANDROID" || target == "AMAZON";
}

ui::QLMTextField::Style centred(float size) {
    ui::QLMTextField::Style s;
    s.hAlign = rt::HAlign::Center;
    s.vAlign = rt::VAlign::Center;
    s.size = size;
    return s;
}

}  // namespace

PanelListPopup::PanelListPopup(std::string_view symbol, std::string_view owner, SecondList second)
    : QLMPopup(shopLibraryMovie(symbol, owner)), _second(second) {
    background = std::string(ui::QLMPopupManager::BACKGROUND);
    // Arrival work waits for the event because a virtual call made in this constructor would not
    // reach a derived onArrival().
    _stageSub = asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onArrival(); });
}

PanelListPopup::~PanelListPopup() {
    // Ended before the members are destroyed, so a delayed call still queued in the juggler does
    // not run on a dead popup.
    _life.end();
}

// The list must not be null, as it is dereferenced at once. Targets other than the three mobile
// ones keep the list's own touch settings.
void PanelListPopup::usePanelList(std::shared_ptr<tarnwick::ui::AnimPanelList> list) {
    _panelList = std::move(list);
    if (mobile(PurchaseRoot::target())) {
        _panelList->setTouchScrollEnabled(true);
        _panelList->setTouchSnapMode(tarnwick::ui::AnimPanelList::TOUCH_SNAP_PAGE);
    }
    _scrollSub = _panelList->addEventListener(AnimPanelEvent::PANEL_SCROLLED,
                                              [this](rt::Event&) { refreshPageText(); });
}

void PanelListPopup::makeHeader(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                const std::string& text) {
    ui::QLMTextField::Style h = centred(57);
    h.font = "SCREEN_HEADER";
    _header = ui::QLMTextField::create(placeholder, text, h);
}

void PanelListPopup::makePageText(const std::shared_ptr<rt::DisplayObject>& placeholder) {
    // Starts empty; refreshPageText() fills it on arrival or on a scroll.
    _pageText = ui::QLMTextField::create(placeholder, "", centred(20));
}

void PanelListPopup::refreshPageText() {
    // A derived class may make the list and the text in either order, so a refresh before both
    // exist does nothing.
    if (!_panelList || !_pageText) return;
    _pageText->setText(tarnwick::utils::Localization::instance().getString(
        "PAGE_CURR_OF_MAX", {{"curr", _panelList->getPage()}, {"max", _panelList->getMaxPage()}}));
}

void PanelListPopup::onArrival() {
    if (_panelList) _panelList->refreshMask();
    // The earlier bar's listeners are dropped before wiring again; otherwise a second arrival
    // could make one click act twice.
    _topBarSubs.clear();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar())
        bar->wireButtons(
            _topBarSubs, [this] { close(); }, [this](bool roses) { openList(roses); },
            _second != SecondList::Gold);
    refreshPageText();
    handleResize();
}

void PanelListPopup::handleResize() {
    QLMPopup::handleResize();
    // Done after the base resize, so the mask is worked out from the layout that resize leaves.
    if (_panelList) _panelList->refreshMask();
}

void PanelListPopup::openList(bool roses) {
    // Roses take precedence over the popup's second currency; without them, Gold opens the gold
    // list and Ink the pages list. A popup already closed opens nothing.
    if (closed()) return;
    _topBarSubs.clear();
    // Needs the popup to be owned by a shared_ptr, since shared_from_this() throws otherwise. The
    // new list receives this pointer as its opener.
    auto self = std::dynamic_pointer_cast<ui::QLMPopup>(shared_from_this());
    std::shared_ptr<ui::QLMPopup> list;
    if (roses)
        list = std::make_shared<BuyRosePopup>(self);
    else if (_second == SecondList::Gold)
        list = std::make_shared<BuyGoldPopup>(self);
    else
        list = std::make_shared<BuyPagesPopup>(self);
    ui::QLMPopupManager::instance().showPopup(list);
    close();
}

void PanelListPopup::releaseRetiredLater() {
    // Two rebuilds in one frame queue two calls; the first empties _retired and the second finds
    // nothing to release.
    if (!_retired.empty()) later([this] { _retired.clear(); });
}

void PanelListPopup::later(std::function<void()> act) {
    tarnwick::ui::StageContext::juggler().delayCall(_life.guard(std::move(act)), 0);
}

void PanelListPopup::onDispose() {
    // Subscriptions go before the parts they listen to, so disposing the list cannot call back
    // into refreshPageText().
    _topBarSubs.clear();
    _panelSubs.clear();
    _scrollSub = {};
    _stageSub = {};
    for (auto* t : {_header.get(), _pageText.get()})
        if (t) t->removeFromParent(true);
    if (_left) _left->dispose();
    if (_right) _right->dispose();
    if (_panelList) _panelList->dispose();
    _retired.clear();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
