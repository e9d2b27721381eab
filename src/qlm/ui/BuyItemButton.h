// The buy button of a power-up slot: its label is the quantity of the item the player owns (set
// again by `setButtonText` after a purchase; it does not follow the inventory by itself), and a
// "buy" caption shows while the pointer hovers over it. The three slot adapters keep their own
// icon, drop the other two, lift the label onto the slot and hide its cover and ice.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::ui {

class BuyItemButton : public QLMButton {
public:
    BuyItemButton(std::shared_ptr<rt::DisplayObject> movie, std::string itemId);
    void setButtonText();
    const std::string& itemId() const { return _itemId; }
    const std::shared_ptr<QLMTextField>& buyCaption() const { return _buyText; }
    void onDispose() override;

private:
    static std::string quantityText(std::string_view itemId);

    std::string _itemId;
    std::shared_ptr<QLMTextField> _buyText;
};

// Builds the button on a slot movie for one power-up.
class BuyPowerupSlot {
public:
    BuyPowerupSlot(std::shared_ptr<rt::DisplayObject> slot, std::string_view iconKept,
                   std::array<std::string_view, 2> iconsRemoved, std::string itemId);
    BuyItemButton& button() const { return *_button; }
    const std::shared_ptr<rt::DisplayObject>& slot() const { return _slot; }
    // Where the scene screens show the owned quantity: 10 px left of the icon's centre and half the
    // button's height plus 10 px below it, on the button.
    void placeLabelOnButton();

private:
    std::shared_ptr<rt::DisplayObject> _slot;
    std::unique_ptr<BuyItemButton> _button;
};

class BuyMultiplierButton : public BuyPowerupSlot {
public:
    explicit BuyMultiplierButton(std::shared_ptr<rt::DisplayObject> slot)
        : BuyPowerupSlot(std::move(slot), "Multiplier", {"MagnifyingGlass", "Swapper"}, "multiplierHint") {}
};

class BuySwapperButton : public BuyPowerupSlot {
public:
    explicit BuySwapperButton(std::shared_ptr<rt::DisplayObject> slot)
        : BuyPowerupSlot(std::move(slot), "Swapper", {"MagnifyingGlass", "Multiplier"}, "swapperHint") {}
};

class BuyMagnifyingGlassButton : public BuyPowerupSlot {
public:
    explicit BuyMagnifyingGlassButton(std::shared_ptr<rt::DisplayObject> slot)
        : BuyPowerupSlot(std::move(slot), "MagnifyingGlass", {"Swapper", "Multiplier"},
                         "magnifyingGlassHint") {}
};

}  // namespace qlm::ui
