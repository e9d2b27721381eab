#include "qlm/popups/InventoryPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups {

using components::ShopItemPanel;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPanelEvent;

namespace {

std::shared_ptr<rt::DisplayObject> satchelMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, InventoryPopup::SYMBOL);
    if (!movie) throw std::logic_error("[InventoryPopup] the shop library is not loaded");
    return movie;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

bool mobile(const std::string& target) {
    return target == "IOS" || target == "ANDROID" || target == "AMAZON";
}

bool satchelItem(const std::string& id) {
    return std::find(InventoryPopup::ITEMS.begin(), InventoryPopup::ITEMS.end(), id) !=
           InventoryPopup::ITEMS.end();
}

}  // namespace

InventoryPopup::InventoryPopup() : QLMPopup(satchelMovie()) {
    background = std::string(ui::QLMPopupManager::BACKGROUND);
    topbarId = std::string(ui::QLMPopupManager::MAP_TOP);
    const auto& m = *asset();
    auto part = [&m](const char* name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };
    // The currency lists' parts of the same art.
    for (const char* other : {"PanelContainer", "PanelTemplate"})
        if (auto p = part(other)) p->setVisible(false);

    ui::QLMTextField::Style centred;
    centred.hAlign = rt::HAlign::Center;
    centred.vAlign = rt::VAlign::Center;
    if (auto container = part("PanelContainerSatchel")) {
        _panelList =
            std::make_shared<tarnwick::ui::AnimPanelList>(container, ROWS, COLUMNS, false, false, -0.025, 0);
        if (mobile(PurchaseRoot::target())) {
            _panelList->setTouchScrollEnabled(true);
            _panelList->setTouchSnapMode(tarnwick::ui::AnimPanelList::TOUCH_SNAP_PAGE);
        }
        _scrollSub = _panelList->addEventListener(AnimPanelEvent::PANEL_SCROLLED,
                                                  [this](rt::Event&) { refreshPageText(); });
    }
    if (auto left = part("LeftArrow")) {
        _left = std::make_shared<ui::QLMButton>(left);
        _leftSub = _left->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            if (_panelList) _panelList->scrollLeftOrUp();
            refreshArrows();
        });
    }
    if (auto right = part("RightArrow")) {
        _right = std::make_shared<ui::QLMButton>(right);
        _rightSub = _right->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            if (_panelList) _panelList->scrollRightOrDown();
            refreshArrows();
        });
    }
    if (auto placeholder = part("PageNumberText")) {
        ui::QLMTextField::Style p = centred;
        p.size = 20;
        _pageText = ui::QLMTextField::create(placeholder, "", p);
    }
    if (auto placeholder = part("Header")) {
        ui::QLMTextField::Style h = centred;
        h.font = "SCREEN_HEADER";
        h.size = 57;
        _header = ui::QLMTextField::create(placeholder, localised("UI_SATCHEL"), h);
    }
    _emptyPicture = part("EmptySatchel");
    if (_emptyPicture) {
        ui::QLMTextField::Style e = centred;
        e.size = 32;
        _emptyTxt = ui::QLMTextField::create(nullptr, "", e);
        rt::Rect b = _emptyPicture->getBounds(_emptyPicture->parent());
        _emptyTxt->setSize(b.width, b.height);
        _emptyTxt->setPosition(b.x, b.y);
        _emptyTxt->setTouchable(false);
        if (auto* parent = _emptyPicture->parent()) parent->addChild(_emptyTxt);
        _emptyPicture->setVisible(false);
    }
    _stageSub = asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onArrival(); });
    refreshPageText();
}

InventoryPopup::~InventoryPopup() {
    *_alive = false;
}

std::shared_ptr<InventoryPopup> InventoryPopup::show() {
    auto satchel = std::make_shared<InventoryPopup>();
    ui::QLMPopupManager::instance().showPopup(satchel);
    return satchel;
}

std::vector<ShopItemPanel*> InventoryPopup::panels() const {
    std::vector<ShopItemPanel*> out;
    for (auto& p : _panels) out.push_back(p.get());
    return out;
}

void InventoryPopup::onArrival() {
    if (_panelList) _panelList->refreshMask();
    _topBarSubs.clear();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar()) {
        auto wire = [this](ui::QLMButton* button, std::function<void()> act) {
            if (button)
                _topBarSubs +=
                    button->addEventListener(AnimButtonEvent::BUTTON_CLICK, [act](rt::Event&) { act(); });
        };
        wire(bar->closeBtn.get(), [this] { close(); });
        wire(bar->addRosesBtn.get(), [this] { openList(true); });
        wire(bar->addEnergyBtn.get(), [this] { openList(false); });
    }
    refreshPageText();
    handleResize();
    rebuild();
    refreshArrows();
}

void InventoryPopup::rebuild() {
    if (!_panelList) return;
    _panelSubs.clear();
    // Disposed now, released on the next frame: the rebuild may come from a panel's own event.
    for (auto& p : _panels) _retired.push_back(std::move(p));
    _panels.clear();
    _panelList->removePanels();
    if (!_retired.empty()) later([](InventoryPopup& satchel) { satchel._retired.clear(); });

    auto& users = model::UserManager::instance();
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    std::vector<tarnwick::ui::AnimPanelList::Panel> added;
    auto add = [&](std::shared_ptr<ShopItemPanel> panel) {
        _panelSubs += panel->addEventListener(ShopItemPanel::REFRESH, [this](rt::Event&) {
            rebuild();
            refreshArrows();
        });
        _panels.push_back(panel);
        added.push_back(panel);
    };
    if (auto* user = users.user())
        for (const auto& entry : user->items) {
            if (!entry.item || !satchelItem(entry.item->internalId)) continue;
            if (library.hasTileInfo(entry.item->internalId) || entry.quantity <= 0) continue;
            add(std::make_shared<ShopItemPanel>(entry.item, entry.quantity));
        }
    if (int gems = users.getDeedCount(); gems > 0)
        add(std::make_shared<ShopItemPanel>(std::nullopt, gems, true));
    _panelList->addPanelsFromVector(added, false);
    _panelList->refreshMask();

    bool empty = _panels.empty();
    if (_emptyPicture) _emptyPicture->setVisible(empty);
    if (_emptyTxt) _emptyTxt->setText(empty ? localised("INVENTORY_SATCHEL_EMPTY") : "");
    refreshPageText();
}

void InventoryPopup::refreshArrows() {
    if (!_panelList) return;
    bool paged = _panelList->numPanels() > _panelList->panelsPerPage();
    auto set = [](const std::shared_ptr<ui::QLMButton>& b, bool on) {
        if (!b) return;
        if (on)
            b->enable();
        else
            b->disable();
    };
    set(_left, paged && _panelList->getPage() > 1);
    set(_right, paged && _panelList->getPage() < _panelList->getMaxPage());
}

void InventoryPopup::refreshPageText() {
    if (!_panelList || !_pageText) return;
    _pageText->setText(
        localised("PAGE_CURR_OF_MAX", {{"curr", _panelList->getPage()}, {"max", _panelList->getMaxPage()}}));
}

void InventoryPopup::handleResize() {
    QLMPopup::handleResize();
    if (_panelList) _panelList->refreshMask();
}

void InventoryPopup::openList(bool roses) {
    if (closed()) return;
    _topBarSubs.clear();
    auto self = std::dynamic_pointer_cast<ui::QLMPopup>(shared_from_this());
    std::shared_ptr<ui::QLMPopup> list;
    if (roses)
        list = std::make_shared<BuyRosePopup>(self);
    else
        list = std::make_shared<BuyPagesPopup>(self);
    ui::QLMPopupManager::instance().showPopup(list);
    close();
}

void InventoryPopup::later(std::function<void(InventoryPopup&)> act) {
    std::weak_ptr<bool> alive = _alive;
    tarnwick::ui::StageContext::juggler().delayCall(
        [this, alive, act = std::move(act)] {
            if (auto a = alive.lock(); a && *a) act(*this);
        },
        0);
}

void InventoryPopup::dispose() {
    if (dontDispose) return;
    _topBarSubs.clear();
    _panelSubs.clear();
    _scrollSub = {};
    _stageSub = {};
    _leftSub = {};
    _rightSub = {};
    for (auto* t : {_header.get(), _pageText.get(), _emptyTxt.get()})
        if (t) t->removeFromParent(true);
    if (_left) _left->dispose();
    if (_right) _right->dispose();
    if (_panelList) _panelList->dispose();
    _panels.clear();
    _retired.clear();
    QLMPopup::dispose();
}

}  // namespace qlm::popups
