/*
 * Turns the player's item list and gem count into a paged grid of panels with two arrows and an
 * empty state. The constructor only prepares the art; the panels are made on arrival by rebuild(),
 * which a panel's REFRESH event triggers again later. Wherever the panels or the page change,
 * refreshArrows() has to follow, because neither rebuild() nor the scrolling updates the arrows.
 */
#include "qlm/popups/InventoryPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using components::ShopItemPanel;
using tarnwick::ui::AnimButtonEvent;

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

// Matches the exact id against ITEMS, so a new kind of consumable stays out of the satchel until
// its id is added there.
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

    // If the art lacks this container no list is set up here, which is why the arrow handlers,
    // rebuild() and refreshArrows() test _panelList first.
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
        // Bounds are taken in the parent's coordinates because the text becomes a sibling of the
        // picture, not its child. Hiding the picture therefore does not hide the text, and
        // rebuild() has to blank it separately.
        rt::Rect b = _emptyPicture->getBounds(_emptyPicture->parent());
        _emptyTxt->setSize(b.width, b.height);
        _emptyTxt->setPosition(b.x, b.y);
        _emptyTxt->setTouchable(false);
        if (auto* parent = _emptyPicture->parent()) parent->addChild(_emptyTxt);
        _emptyPicture->setVisible(false);
    }
    refreshPageText();
}

InventoryPopup::~InventoryPopup() = default;

std::shared_ptr<InventoryPopup> InventoryPopup::show() {
    auto satchel = std::make_shared<InventoryPopup>();
    ui::QLMPopupManager::instance().showPopup(satchel);
    return satchel;
}

// The pointers are borrowed from _panels and must not be kept across a rebuild() or the disposal
// of the popup.
std::vector<ShopItemPanel*> InventoryPopup::panels() const {
    std::vector<ShopItemPanel*> out;
    for (auto& p : _panels) out.push_back(p.get());
    return out;
}

void InventoryPopup::onArrival() {
    PanelListPopup::onArrival();
    rebuild();
    refreshArrows();
}

void InventoryPopup::rebuild() {
    if (!_panelList) return;
    // The old panels go first; otherwise each rebuild would append a second set to _panels.
    dropPanels(_panels);

    auto& users = model::UserManager::instance();
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    std::vector<tarnwick::ui::AnimPanelList::Panel> added;
    auto add = [&](std::shared_ptr<ShopItemPanel> panel) {
        // A refresh rebuilds the whole list instead of one panel, so an item whose quantity has
        // dropped to zero disappears and the empty state is worked out again.
        _panelSubs += panel->addEventListener(ShopItemPanel::REFRESH, [this](rt::Event&) {
            rebuild();
            refreshArrows();
        });
        _panels.push_back(panel);
        added.push_back(panel);
    };
    if (auto* user = users.user())
        for (const auto& entry : user->items) {
            // The null test has to come first, since the id is read through entry.item.
            if (!entry.item || !satchelItem(entry.item->internalId)) continue;
            // Ids known to the tile library are left out, as are entries with nothing left: a
            // quantity of 0 gets no panel.
            if (library.hasTileInfo(entry.item->internalId) || entry.quantity <= 0) continue;
            add(std::make_shared<ShopItemPanel>(entry.item, entry.quantity));
        }
    // Gems are a count and not an inventory entry, so their panel carries no item. Adding it after
    // the loop keeps it last.
    if (int gems = users.getDeedCount(); gems > 0)
        add(std::make_shared<ShopItemPanel>(std::nullopt, gems, true));
    _panelList->addPanelsFromVector(added, false);
    _panelList->refreshMask();

    // Gems count as content: a player with no items and one gem sees a single panel and no empty
    // picture.
    bool empty = _panels.empty();
    if (_emptyPicture) _emptyPicture->setVisible(empty);
    if (_emptyTxt) _emptyTxt->setText(empty ? localised("INVENTORY_SATCHEL_EMPTY") : "");
    refreshPageText();
}

void InventoryPopup::refreshArrows() {
    if (!_panelList) return;
    // Pages count from 1. The seven ids plus the gem panel make eight, exactly one page of 2 by 4,
    // so with one entry per id both arrows stay disabled. With nine panels, page 1 would enable
    // only the right arrow and page 2 only the left.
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

// The arrow subscriptions go first because their handlers capture this. The base teardown runs
// while _panels still holds the panels, which are released only afterwards.
void InventoryPopup::onDispose() {
    _leftSub = {};
    _rightSub = {};
    if (_emptyTxt) _emptyTxt->removeFromParent(true);
    PanelListPopup::onDispose();
    _panels.clear();
}

}  // namespace qlm::popups
