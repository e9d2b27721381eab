#include "qlm/popups/InventoryPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/events/UserEvent.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using components::ShopIsoPanel;
using components::ShopItemPanel;
using tarnwick::ui::AnimButtonEvent;

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

bool satchelItem(const std::string& id) {
    return std::find(InventoryPopup::ITEMS.begin(), InventoryPopup::ITEMS.end(), id) !=
           InventoryPopup::ITEMS.end();
}

}  // namespace

InventoryPopup::InventoryPopup() : PanelListPopup(SYMBOL, "InventoryPopup", SecondList::Ink) {
    topbarId = std::string(ui::QLMPopupManager::MAP_TOP);
    // The currency lists' parts of the same art.
    for (const char* other : {"PanelContainer", "PanelTemplate"})
        if (auto p = child(other)) p->setVisible(false);

    if (auto container = child("PanelContainerSatchel"))
        usePanelList(
            std::make_shared<tarnwick::ui::AnimPanelList>(container, ROWS, COLUMNS, false, false, -0.025, 0));
    if (auto left = child("LeftArrow")) {
        _left = std::make_shared<ui::QLMButton>(left);
        _leftSub = _left->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            if (_panelList) _panelList->scrollLeftOrUp();
            refreshArrows();
        });
    }
    if (auto right = child("RightArrow")) {
        _right = std::make_shared<ui::QLMButton>(right);
        _rightSub = _right->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            if (_panelList) _panelList->scrollRightOrDown();
            refreshArrows();
        });
    }
    if (auto placeholder = child("PageNumberText")) makePageText(placeholder);
    if (auto placeholder = child("Header")) makeHeader(placeholder, localised("UI_SATCHEL"));
    _emptyPicture = child("EmptySatchel");
    if (_emptyPicture) {
        ui::QLMTextField::Style e;
        e.hAlign = rt::HAlign::Center;
        e.vAlign = rt::VAlign::Center;
        e.size = 32;
        _emptyTxt = ui::QLMTextField::create(nullptr, "", e);
        rt::Rect b = _emptyPicture->getBounds(_emptyPicture->parent());
        _emptyTxt->setSize(b.width, b.height);
        _emptyTxt->setPosition(b.x, b.y);
        _emptyTxt->setTouchable(false);
        if (auto* parent = _emptyPicture->parent()) parent->addChild(_emptyTxt);
        _emptyPicture->setVisible(false);
    }
    // A sale from a town object's panel: the panels again, with what is left.
    _soldSub = model::UserManager::instance().addEventListener(qlm::events::UserEvent::ITEM_SOLD,
                                                               [this](rt::Event&) {
                                                                   rebuild();
                                                                   refreshArrows();
                                                               });
    refreshPageText();
}

InventoryPopup::~InventoryPopup() = default;

std::shared_ptr<InventoryPopup> InventoryPopup::show(std::function<void(rt::Event&)> taken) {
    auto satchel = std::make_shared<InventoryPopup>();
    satchel->listenForTakes(std::move(taken));
    ui::QLMPopupManager::instance().showPopup(satchel);
    return satchel;
}

std::vector<ShopItemPanel*> InventoryPopup::panels() const {
    std::vector<ShopItemPanel*> out;
    for (auto& p : _panels) out.push_back(p.get());
    return out;
}

std::vector<ShopIsoPanel*> InventoryPopup::objectPanels() const {
    std::vector<ShopIsoPanel*> out;
    for (auto& p : _objectPanels) out.push_back(p.get());
    return out;
}

void InventoryPopup::onArrival() {
    PanelListPopup::onArrival();
    rebuild();
    refreshArrows();
}

void InventoryPopup::rebuild() {
    if (!_panelList) return;
    dropPanels(_panels, _objectPanels);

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
    auto addObject = [&](std::shared_ptr<const iso::QLMIsoObjectTileInfo> info, int quantity) {
        auto panel = heldObjectPanel(info, quantity);
        std::string id = info->tileId();
        _panelSubs += panel->addEventListener(events::ShopEvent::BUY_ISO_OBJECT,
                                              [this, id](rt::Event&) { handOver(id, true); });
        _objectPanels.push_back(panel);
        added.push_back(panel);
    };
    if (auto* user = users.user())
        for (const auto& entry : user->items) {
            if (!entry.item || entry.quantity <= 0) continue;
            const std::string& id = entry.item->internalId;
            if (auto object = iso::TownObjectCatalogue::info(id))
                addObject(object, entry.quantity);
            else if (satchelItem(id) && !library.hasTileInfo(id))
                add(std::make_shared<ShopItemPanel>(entry.item, entry.quantity));
        }
    if (int gems = users.getDeedCount(); gems > 0)
        add(std::make_shared<ShopItemPanel>(std::nullopt, gems, true));
    _panelList->addPanelsFromVector(added, false);
    _panelList->refreshMask();

    bool empty = added.empty();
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

void InventoryPopup::dispose() {
    if (dontDispose) return;
    _leftSub = {};
    _rightSub = {};
    _soldSub = {};
    if (_emptyTxt) _emptyTxt->removeFromParent(true);
    PanelListPopup::dispose();
    _panels.clear();
    _objectPanels.clear();
}

}  // namespace qlm::popups
