/*
 * Fills a paged grid with the town objects of one tab and turns what happens on its panels into
 * shop events or overlay popups. A tab click, a sale and opening on a known object all go through
 * setSubgroup, which stores the tab, sets the header and has rebuild replace the panels with the
 * sorted entries of objectsOf. The listeners bound in rebuild lead to onPanelTaken, onCantAfford
 * or onNeedLevel. Tab and page are kept in a static outside the popup, written by setSubgroup and
 * refreshPageText and read by the constructor of the next shop.
 */
#include "qlm/popups/ShopPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/events/UserEvent.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/popups/events/ShopSubgroupSelectEvent.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using components::ShopIsoPanel;
using events::ShopEvent;
using tarnwick::ui::AnimPopupEvent;

namespace {

struct Remembered {
    std::string subgroup{ShopPopup::FIRST_SUBGROUP};
    int page = 0;
};

// State and reset hook are both function-local statics, so the hook is registered once, on the
// first call. The reset assigns a fresh value in place, so references handed out earlier stay
// valid but show the new tab.
Remembered& remembered() {
    static Remembered state;
    static const bool registered = [] {
        tarnwick::core::SingletonRegistry::add("ShopPopup.remembered", [] { state = Remembered{}; });
        return true;
    }();
    (void)registered;
    return state;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

// One object to show; owned stays -1 for an object from a sale tab, which has no owned quantity.
struct Entry {
    std::shared_ptr<const iso::QLMIsoObjectTileInfo> info;
    int owned = -1;
};

// The inventory is read from the player's items and the other tabs from the tile library. Without
// a user the inventory is simply empty, and items or tiles that have no town object description
// are left out, so info is set in each entry returned.
std::vector<Entry> objectsOf(const std::string& name) {
    std::vector<Entry> out;
    if (name == ShopPopup::INVENTORY) {
        if (auto* user = model::UserManager::instance().user())
            for (const auto& entry : user->items) {
                if (!entry.item) continue;
                if (auto info = iso::TownObjectCatalogue::info(entry.item->internalId))
                    out.push_back({info, entry.quantity});
            }
    } else {
        for (auto& info : tarnwick::iso::IsoTileLibrary::instance().getObjectSubgroup(name))
            if (auto object = std::dynamic_pointer_cast<const iso::QLMIsoObjectTileInfo>(info))
                out.push_back({object, -1});
    }
    // Orders by level, then by appeal: (level 2, appeal 5), (1, 9), (1, 3) becomes (1, 3), (1, 9),
    // (2, 5). The sort is stable, so objects equal in both keep the order of their source.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.info->level() != b.info->level()) return a.info->level() < b.info->level();
        return a.info->appeal() < b.info->appeal();
    });
    return out;
}

}  // namespace

const std::string& ShopPopup::savedSubgroup() {
    return remembered().subgroup;
}

int ShopPopup::savedPage() {
    return remembered().page;
}

ShopPopup::ShopPopup(std::optional<std::string> objectId)
    : PanelListPopup(SYMBOL, "ShopPopup", SecondList::Gold) {
    // Building a tab below resets the remembered page.
    int page = remembered().page;
    topbarId = std::string(ui::QLMPopupManager::SHOP_TOP);
    showSfx = "ISO_SHOP_OPEN";
    // Header, panel list and page text are made before the first setSubgroup call below, since
    // setSubgroup and rebuild skip a header or list that does not exist yet.
    if (auto placeholder = child("Header")) makeHeader(placeholder, localised("SHOP_BUILDINGS"));
    if (auto container = child("PanelContainer")) {
        usePanelList(std::make_shared<tarnwick::ui::AnimPanelList>(container, ROWS, COLUMNS, false, false, 0,
                                                                   0.04, nullptr, -5, 0));
        if (auto left = child("ArrowLeft")) {
            _left = std::make_shared<ui::QLMButton>(left);
            _panelList->setLeftOrUpScrollBtn(_left);
        }
        if (auto right = child("ArrowRight")) {
            _right = std::make_shared<ui::QLMButton>(right);
            _panelList->setRightOrDownBtn(_right);
        }
    }
    if (auto categories = child("ShopCategories")) {
        _menu = std::make_unique<components::ShopSubgroupMenu>(categories);
        _menuSub =
            _menu->addEventListener(events::ShopSubgroupSelectEvent::SUBGROUP_CLICK, [this](rt::Event& e) {
                std::string word = static_cast<events::ShopSubgroupSelectEvent&>(e).subgroupName();
                setSubgroup(word);
                refreshArrows();
            });
    }
    if (auto placeholder = child("PageNumberText")) makePageText(placeholder);
    // A sale brings the shop to the inventory tab, whichever tab was showing, and rebuilds it from
    // the player's items.
    _soldSub = model::UserManager::instance().addEventListener(qlm::events::UserEvent::ITEM_SOLD,
                                                               [this](rt::Event&) {
                                                                   setSubgroup(std::string(INVENTORY));
                                                                   refreshArrows();
                                                               });

    if (!objectId) {
        setSubgroup(remembered().subgroup);
        // Scrolling is counted in columns, not pages or panels: saved page 2 scrolls 2 * 4 = 8
        // columns.
        if (_panelList && page > 0) _panelList->scrollRightOrDown(page * COLUMNS);
    } else {
        gotoAndHighlightIso(*objectId);
    }
}

ShopPopup::~ShopPopup() = default;

std::shared_ptr<ShopPopup> ShopPopup::show(std::optional<std::string> objectId, Taken taken) {
    auto shop = std::make_shared<ShopPopup>(std::move(objectId));
    if (taken) {
        // The listeners are kept in the shop's own subscriptions, so they hold a plain pointer; a
        // shared one would make the shop own itself and never be freed.
        ShopPopup* raw = shop.get();
        for (auto type : {ShopEvent::BUY_ISO_OBJECT, ShopEvent::GET_ISO_OBJECT_FROM_STORE})
            shop->_subs += shop->addEventListener(type, [raw, taken](rt::Event& e) { taken(e, *raw); });
    }
    ui::QLMPopupManager::instance().showPopup(shop);
    return shop;
}

std::vector<ShopIsoPanel*> ShopPopup::panels() const {
    std::vector<ShopIsoPanel*> out;
    for (auto& p : _panels) out.push_back(p.get());
    return out;
}

void ShopPopup::scaleAndCenterPopup() {
    QLMPopup::scaleAndCenterPopup();
    if (!asset() || !model::GameNeighbours::instance().isFullScreen()) return;
    // The reduction multiplies the scale left by the base step, so that step has to run first: a
    // scale of 1.0 ends at 0.85.
    asset()->setScaleX(asset()->scaleX() * 0.85f);
    asset()->setScaleY(asset()->scaleY() * 0.85f);
    asset()->setY(asset()->y() - 50);
}

// Switches the shop to a tab and makes it the one the next shop opens on. A name the menu has no
// tab for leaves the header text as it was, but is still remembered and used to fill the grid.
void ShopPopup::setSubgroup(const std::string& name) {
    remembered().subgroup = name;
    _subgroup = name;
    if (const auto* tab = components::ShopSubgroupMenu::tabOf(name); tab && _header)
        _header->setText(localised(tab->headerKey));
    rebuild(name);
    refreshArrows();
    if (_menu) _menu->moveTab(name);
}

// Replaces the panels with those of the named tab. _panels and the list given to the panel list
// are filled in the same order, which lets gotoAndHighlightIso work out a page from an index in
// _panels.
void ShopPopup::rebuild(const std::string& name) {
    if (!_panelList) return;
    dropPanels(_panels);

    bool inventory = name == INVENTORY;
    std::vector<tarnwick::ui::AnimPanelList::Panel> added;
    for (const auto& entry : objectsOf(name)) {
        const auto& info = *entry.info;
        // An inventory panel gets the owned quantity and -1 as cost; a sale panel gets -1 as
        // quantity and the real cost.
        auto panel = inventory
                         ? std::make_shared<ShopIsoPanel>(entry.info, entry.owned, info.secondsToBuild(), -1,
                                                          info.appeal(), info.premium())
                         : std::make_shared<ShopIsoPanel>(entry.info, -1, info.secondsToBuild(), info.cost(),
                                                          info.appeal(), info.premium());
        // An owned object is placed from the inventory without a price, and its build time is
        // hidden as well.
        if (inventory) {
            if (auto time = panel->part("TimeIcon")) time->setVisible(false);
            if (auto* text = panel->buildTimeTxt()) text->setVisible(false);
        }
        std::string id = info.tileId();
        // Panels raise BUY_ISO_OBJECT in the inventory too; the captured flag is what tells the
        // two cases apart in onPanelTaken. The id is captured by value because the entries are
        // gone once this method returns.
        _panelSubs += panel->addEventListener(
            ShopEvent::BUY_ISO_OBJECT, [this, id, inventory](rt::Event&) { onPanelTaken(id, inventory); });
        _panelSubs += panel->addEventListener(ShopEvent::CANT_AFFORD, [this](rt::Event& e) {
            auto& shop = static_cast<ShopEvent&>(e);
            onCantAfford(shop.display(), shop.premium(), shop.moneyNeeded());
        });
        _panelSubs += panel->addEventListener(ShopEvent::NEED_LEVEL, [this](rt::Event& e) {
            onNeedLevel(static_cast<ShopEvent&>(e).levelNeeded());
        });
        panel->loadIcon();
        _panels.push_back(panel);
        added.push_back(panel);
    }
    _panelList->addPanelsFromVector(added, false);
    _panelList->refreshMask();
    refreshPageText();
}

// Also stores the page for the next shop. The panel list counts pages from 1 and the remembered
// page from 0, so page 3 is stored as 2.
void ShopPopup::refreshPageText() {
    PanelListPopup::refreshPageText();
    if (_panelList) remembered().page = _panelList->getPage() - 1;
}

void ShopPopup::refreshArrows() {
    if (_panelList) _panelList->refreshScrollButtons();
}

// Opens the first subgroup the object belongs to, pages to its panel and highlights the button. An
// unknown id or an object without subgroups leaves the shop as it is; an object missing from the
// built tab leaves that tab open on its first page.
void ShopPopup::gotoAndHighlightIso(const std::string& id) {
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    if (!library.hasTileInfo(id)) return;
    const auto& groups = library.getTileInfo(id)->subgroups();
    if (groups.empty()) return;
    setSubgroup(groups.front());
    int index = -1;
    for (size_t i = 0; i < _panels.size(); ++i)
        if (_panels[i]->tileId() == id) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) return;
    // Index 13 gives 13 / 8 = page 1, the second page, and so a scroll of 1 * 4 = 4 columns;
    // indexes 0 to 7 need none.
    int page = index / PER_PAGE;
    if (page > 0 && _panelList) _panelList->scrollRightOrDown(page * COLUMNS);
    _panels[static_cast<size_t>(index)]->sparkleBuildButton();
}

// Looks through the panels of the current tab, so an object shown on another tab is left alone.
void ShopPopup::removeHiglight(const std::string& id) {
    if (!tarnwick::iso::IsoTileLibrary::instance().hasTileInfo(id)) return;
    if (auto* panel = getAnimPanelForIso(id)) panel->removeSparkle();
}

ShopIsoPanel* ShopPopup::getAnimPanelForIso(const std::string& id) const {
    for (auto& p : _panels)
        if (p->tileId() == id) return p.get();
    return nullptr;
}

// Raises the event on the shop first and closes afterwards. Once the shop is closed, further
// clicks on its panels do nothing.
void ShopPopup::onPanelTaken(const std::string& itemId, bool owned) {
    if (closed()) return;
    ShopEvent e(owned ? ShopEvent::GET_ISO_OBJECT_FROM_STORE : ShopEvent::BUY_ISO_OBJECT, itemId);
    // Placing what was taken may take the shop down on the way.
    auto alive = watch();
    dispatchEvent(e);
    // The token is a local, so it can be asked even when a listener has already destroyed the
    // shop; close must not be called then.
    if (!alive.ended()) close();
}

void ShopPopup::onCantAfford(const std::string& display, bool premium, int moneyNeeded) {
    auto popup = std::make_shared<CantAffordPopup>(display, premium, moneyNeeded, premium ? 2 : 1);
    // The close listener holds a plain pointer to the popup it is attached to, so that the popup
    // does not keep itself alive.
    const CantAffordPopup* raw = popup.get();
    _overlaySubs.clear();
    _overlaySubs += popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw, premium](rt::Event&) {
        // The choice is read while the popup is still there, and its result travels on as a plain
        // bool.
        bool ok = raw->choice() == std::string(ui::GenericSmallPopup::OK);
        _overlaySubs.clear();
        // Acted on after the overlay's own click has finished: the list closes the shop, which
        // releases the overlay.
        if (ok) later([this, premium] { openList(premium); });
    });
    addOverlay(popup);
}

// Levels are counted from 0 in the data and from 1 in the text, so a needed level of 4 is shown as
// 5.
void ShopPopup::onNeedLevel(int levelNeeded) {
    addOverlay(std::make_shared<ui::GenericSmallPopup>(
        std::nullopt, localised("LOCKED_UNTIL_LEVEL", {{"level", std::to_string(levelNeeded + 1)}}),
        localised("OK")));
}

void ShopPopup::onDispose() {
    // The shop's own listeners go before the base class takes the panel list down, so a late sale
    // or tab click cannot rebuild panels during the teardown.
    _overlaySubs.clear();
    _soldSub = {};
    _menuSub = {};
    if (_menu) _menu->dispose();
    PanelListPopup::onDispose();
    _panels.clear();
}

}  // namespace qlm::popups
