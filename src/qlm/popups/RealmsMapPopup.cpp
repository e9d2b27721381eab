/*
 * Wires the map's content, scroll bar and page buttons together in the constructor, then binds the
 * shared top bar when the asset reaches the stage. Scrolling flows from the content's events to
 * the visibility of the page buttons, while the page buttons drive the content. Leaving the map
 * goes through close, whether by the top bar, a purchase list or a chosen scene. The top bar's
 * subscriptions live in a bag of their own, because that bar belongs to the popup manager and is
 * bound anew on each arrival on stage.
 */
#include "qlm/popups/RealmsMapPopup.h"

#include "com/tarnwick/core/ScrollableMovieEvent.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using tarnwick::core::ScrollableMovieEvent;
using tarnwick::ui::AnimButtonEvent;

RealmsMapPopup::RealmsMapPopup() : QLMPopup(tarnwick::ui::UiLibraries::create("POPUPS", "Map")) {
    showSfx = "SCREEN_OPEN_SFX";
    closeSfx = "SCREEN_CLOSE_SFX";
    background = std::string(ui::QLMPopupManager::BACKGROUND);
    topbarId = std::string(ui::QLMPopupManager::MAP_TOP);
    if (auto quests = child("Quests")) quests->setVisible(false);
    // The scroll bar is optional; without it the map is still dragged and paged.
    if (auto scroll = child("ScrollBtn"))
        if (auto thumb = findChild(*scroll, "ScrollBarMain"))
            _scrollBar = std::make_shared<tarnwick::ui::AnimScrollBar>(thumb, SCROLL_MIN, SCROLL_MAX);
    auto holder = child("MapContentContainer");
    // Unlike the other children this one is required, since the content has nowhere to go without
    // it.
    if (!holder) throw std::runtime_error("[RealmsMapPopup] the map symbol lacks MapContentContainer");
    _content = std::make_unique<components::MapContent>(holder, *this);
    if (_scrollBar) _content->setScrollBar(_scrollBar);
    // Both events are needed: one updates the page buttons during the movement, the other once it
    // has come to rest.
    _subs += _content->addEventListener(ScrollableMovieEvent::ON_SCROLL_COMPLETE,
                                        [this](rt::Event&) { refreshPageButtons(); });
    _subs += _content->addEventListener(ScrollableMovieEvent::ON_SCROLL,
                                        [this](rt::Event&) { refreshPageButtons(); });
    if (auto up = child("BtnPageUp")) {
        _pageUp = std::make_unique<ui::QLMButton>(up);
        _subs += _pageUp->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                           [this](rt::Event&) { _content->scrollUp(); });
    }
    if (auto down = child("BtnPageDown")) {
        _pageDown = std::make_unique<ui::QLMButton>(down);
        _subs += _pageDown->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                             [this](rt::Event&) { _content->scrollDown(); });
    }
    // The top bar is looked up on stage, not here, because the manager can only set it up after it
    // has been given this popup's topbarId.
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onStage(); });
}

RealmsMapPopup::~RealmsMapPopup() = default;

void RealmsMapPopup::onStage() {
    // Without this, a second arrival on stage would bind the handlers twice and one press would
    // act twice.
    unbindTopBar();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) {
        if (bar->closeBtn)
            _topBarSubs += bar->closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                           [this](rt::Event&) { close(); });
        auto handOver = [this](PurchaseList list) {
            // The list receives a shared pointer to the map, and the local copy keeps the map
            // alive until close() returns.
            auto self = std::dynamic_pointer_cast<ui::QLMPopup>(shared_from_this());
            ScreenNeighbours::instance().showPurchaseList(list, self);
            close();
        };
        if (bar->addEnergyBtn)
            _topBarSubs += bar->addEnergyBtn->addEventListener(
                AnimButtonEvent::BUTTON_CLICK, [handOver](rt::Event&) { handOver(PurchaseList::Ink); });
        if (bar->addRosesBtn)
            _topBarSubs += bar->addRosesBtn->addEventListener(
                AnimButtonEvent::BUTTON_CLICK, [handOver](rt::Event&) { handOver(PurchaseList::Roses); });
    }
    // The first refresh cannot wait for a scroll event, as none may have happened yet.
    refreshPageButtons();
    handleResize();
}

void RealmsMapPopup::unbindTopBar() {
    // Must run before the map goes away: the bar can outlive it, and its handlers capture this.
    _topBarSubs.clear();
}

void RealmsMapPopup::refreshPageButtons() {
    // The content is null once onDispose has reset it.
    if (!_content) return;
    // At the top of the map the up button is hidden, at the bottom the down button.
    if (_pageUp) _pageUp->setVisible(_content->canScrollUp());
    if (_pageDown) _pageDown->setVisible(_content->canScrollDown());
}

void RealmsMapPopup::showSceneInfo(const data::Scene* scene) {
    if (!scene) return;
    events::SceneSelectEvent event(events::SceneSelectEvent::SELECT_SCENE, *scene, "FIND");
    // The scene's road may take the map down on the way.
    auto alive = watch();
    dispatchEvent(event);
    // Closing an ended map would be a call on a dead object, so the watch is asked first.
    if (!alive.ended()) close();
}

void RealmsMapPopup::disableButtons() {
    if (_pageUp) _pageUp->disable();
    if (_pageDown) _pageDown->disable();
    if (_content) _content->disableButtons();
    if (_scrollBar) _scrollBar->disable();
}

void RealmsMapPopup::enableButtons() {
    if (_pageUp) _pageUp->enable();
    if (_pageDown) _pageDown->enable();
    if (_content) _content->enableButtons();
    if (_scrollBar) _scrollBar->enable();
}

tarnwick::ui::AnimButton* RealmsMapPopup::getButton(std::string_view name) {
    // The scene lookup is left to the content; after disposal the answer is null.
    return _content ? _content->getButton(std::string(name)) : nullptr;
}

void RealmsMapPopup::onDispose() {
    // A repeated call returns early, so the base class's teardown is not run twice.
    if (isDisposed()) return;
    unbindTopBar();
    // The bar is disposed before the content that was given it, and each pointer is reset so the
    // null checks elsewhere hold afterwards.
    if (_scrollBar) _scrollBar->dispose();
    _scrollBar.reset();
    if (_content) _content->dispose();
    _content.reset();
    if (_pageUp) _pageUp->dispose();
    _pageUp.reset();
    if (_pageDown) _pageDown->dispose();
    _pageDown.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
