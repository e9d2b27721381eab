// The town shop: the full-screen "ShopUI" popup with six tabs (beacons, buildings, decorations,
// magical objects, paths and the owned objects of the inventory), a grid of shop panels two rows
// by four columns per page, the tab's header and a page counter. The shop never charges: taking
// an object raises BUY_ISO_OBJECT (an object of a sale tab) or GET_ISO_OBJECT_FROM_STORE (an
// owned one) on the shop with the object's id, and the shop then closes, so the game root's answer
// (build mode, placement) runs first. A shortfall opens the can't-afford popup over the shop and
// from there the rose or gold list, which shows the shop again, unchanged, when it closes.
//
// The tab and page shown last are remembered for the process (first "building", page 1), across
// shops; the singletons' reset hook restores them. A shop made with an object id opens on that
// object's tab and page and highlights its button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qlm/popups/PanelListPopup.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/popups/components/ShopSubgroupMenu.h"

namespace qlm::popups {

class ShopPopup : public PanelListPopup {
public:
    static constexpr std::string_view SYMBOL = "ShopUI";
    static constexpr int ROWS = 2;
    static constexpr int COLUMNS = 4;
    static constexpr int PER_PAGE = ROWS * COLUMNS;
    static constexpr std::string_view FIRST_SUBGROUP = "building";
    static constexpr std::string_view INVENTORY = "inventory";

    explicit ShopPopup(std::optional<std::string> objectId = std::nullopt);
    ~ShopPopup() override;

    // The game root's way in: a shop on the object (none: the remembered tab and page) whose two
    // take events go to `taken` (the event, the shop), queued on the popup manager.
    using Taken = std::function<void(rt::Event& event, ShopPopup& shop)>;
    static std::shared_ptr<ShopPopup> show(std::optional<std::string> objectId, Taken taken);

    void setSubgroup(const std::string& name);
    void gotoAndHighlightIso(const std::string& id);
    void removeHiglight(const std::string& id);
    components::ShopIsoPanel* getAnimPanelForIso(const std::string& id) const;
    void scaleAndCenterPopup() override;
    void onDispose() override;

    // The tab and page (from 0) the next shop opens on.
    static const std::string& savedSubgroup();
    static int savedPage();

    const std::string& subgroup() const { return _subgroup; }
    components::ShopSubgroupMenu* menu() const { return _menu.get(); }
    std::vector<components::ShopIsoPanel*> panels() const;

protected:
    void refreshPageText() override;

private:
    void rebuild(const std::string& name);
    void refreshArrows();
    void onPanelTaken(const std::string& itemId, bool owned);
    void onCantAfford(const std::string& display, bool premium, int moneyNeeded);
    void onNeedLevel(int levelNeeded);

    std::string _subgroup;
    std::unique_ptr<components::ShopSubgroupMenu> _menu;
    std::vector<std::shared_ptr<components::ShopIsoPanel>> _panels;
    rt::SubscriptionBag _overlaySubs;
    rt::Subscription _soldSub, _menuSub;
    bool _artRaised = false;
};

}  // namespace qlm::popups
