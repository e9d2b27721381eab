// The satchel: the full-screen popup over "PurchaseUI" that lists the consumables the player owns
// (the three power-ups, the ink bottles and, last, the sun gems) two rows by four columns per page,
// with an empty-satchel picture when there are none. Ink bottles are used from their panels. The
// top bar's add-roses and add-ink buttons open the rose or ink list, which shows the satchel again
// when it closes; every arrival on the stage rebuilds the panels. The satchel raises no event.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "qlm/popups/PanelListPopup.h"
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

    // The game root's way in: a satchel queued on the popup manager.
    static std::shared_ptr<InventoryPopup> show();

    void onDispose() override;

    ui::QLMTextField* emptyText() const { return _emptyTxt.get(); }
    std::vector<components::ShopItemPanel*> panels() const;
    // Builds the panels again from the player's items, from the first page.
    void rebuild();

protected:
    void onArrival() override;

private:
    void refreshArrows();

    std::shared_ptr<ui::QLMTextField> _emptyTxt;
    std::shared_ptr<rt::DisplayObject> _emptyPicture;
    std::vector<std::shared_ptr<components::ShopItemPanel>> _panels;
    rt::Subscription _leftSub, _rightSub;
};

}  // namespace qlm::popups
