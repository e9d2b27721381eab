// The satchel: the full-screen popup over "PurchaseUI" that lists what the player holds, two rows by
// four columns per page, in the order of the player's items: the town objects kept in it (stored
// from the town or given by a reward), the consumables (the three power-ups and the ink bottles)
// and, last, the sun gems; an empty-satchel picture when there is nothing. A town object is taken
// from its panel for placement (GET_ISO_OBJECT_FROM_STORE on the satchel, which then closes) or
// sold there, after which the panels are built again; ink bottles are used from their panels. The
// top bar's add-roses and add-ink buttons open the rose or ink list, which shows the satchel again
// when it closes; every arrival on the stage rebuilds the panels.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "qlm/popups/PanelListPopup.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/popups/components/ShopItemPanel.h"

namespace qlm::popups {

class InventoryPopup : public PanelListPopup {
public:
    static constexpr std::string_view SYMBOL = "PurchaseUI";
    static constexpr int ROWS = 2;
    static constexpr int COLUMNS = 4;
    // The satchel's items, by catalogue id.
    static constexpr std::array<std::string_view, 7> ITEMS{
        "multiplierHint", "swapperHint", "magnifyingGlassHint", "Energy2", "Energy10",
        "Energy20",       "Energy50"};

    InventoryPopup();
    ~InventoryPopup() override;

    // The game root's way in: a satchel whose take events go to `taken`, queued on the popup
    // manager.
    static std::shared_ptr<InventoryPopup> show(std::function<void(rt::Event&)> taken = {});

    void dispose() override;

    ui::QLMTextField* emptyText() const { return _emptyTxt.get(); }
    // The consumables' panels and the town objects' panels, each in the list's order.
    std::vector<components::ShopItemPanel*> panels() const;
    std::vector<components::ShopIsoPanel*> objectPanels() const;
    // Builds the panels again from the player's items, from the first page.
    void rebuild();

protected:
    void onArrival() override;

private:
    void refreshArrows();

    std::shared_ptr<ui::QLMTextField> _emptyTxt;
    std::shared_ptr<rt::DisplayObject> _emptyPicture;
    std::vector<std::shared_ptr<components::ShopItemPanel>> _panels;
    std::vector<std::shared_ptr<components::ShopIsoPanel>> _objectPanels;
    rt::Subscription _leftSub, _rightSub, _soldSub;
};

}  // namespace qlm::popups
