// The daily sale: a pack sold for real money, with its first three contents drawn and labelled
// (a quantity above 1 written before the name) and its price. It never buys: the root reads
// `choice` on the close event ("OK" only through the buy button, "CLOSE" for every other close).
// A town object among the contents is drawn as the town draws it, fitted to its box as the items'
// icons are. A content that resolves to neither a catalogue item nor a town object, and the slots of a pack
// with fewer than three contents, stay empty.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "qlm/data/Item.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class SalesPackPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view CLOSE = "CLOSE";
    static constexpr std::string_view SYMBOL = "SalePacks";
    static constexpr int SLOTS = 3;
    static constexpr float ICON_SCALE = 0.7f;

    explicit SalesPackPopup(data::Item packItem);
    ~SalesPackPopup() override;

    // The pack's price in cents: the store item's base cost (its sale not applied), else the
    // catalogue cost.
    static long long priceCents(const data::Item& packItem);

    const std::optional<std::string>& choice() const { return _userChoice; }
    const data::Item& packItem() const { return _packItem; }
    // Draws the icon of a catalogue item over `placeholder`; false when the item has none.
    bool setupItem(const std::shared_ptr<rt::DisplayObject>& placeholder, const data::Item& item);
    void close() override;
    void onBuy();

    ui::QLMTextField* titleText() const { return _titleText.get(); }
    ui::QLMTextField* descriptionText() const { return _descriptionText.get(); }
    ui::QLMTextField* buyText() const { return _buyText.get(); }
    // The label of slot 1 to 3; null when the art lacks it.
    ui::QLMTextField* iconText(int slot) const;
    // What is drawn in slot 1 to 3: a catalogue icon, a town object, or nothing.
    const std::shared_ptr<rt::DisplayObject>& icon(int slot) const;
    bool townObjectIn(int slot) const;
    // The town object's picture in that slot, none when the slot shows none.
    std::shared_ptr<rt::DisplayObject> townObjectPicture(int slot) const;
    ui::QLMButton* buyButton() const { return _buyButton.get(); }
    ui::QLMButton* closeButton() const { return _closeButton.get(); }

    void onDispose() override;

private:
    void fillSlot(int slot, const std::string& itemId, int quantity);

    data::Item _packItem;
    std::optional<std::string> _userChoice;
    std::shared_ptr<ui::QLMTextField> _titleText, _descriptionText, _buyText;
    std::array<std::shared_ptr<ui::QLMTextField>, SLOTS> _iconTexts;
    std::array<std::shared_ptr<rt::DisplayObject>, SLOTS> _icons;
    std::array<std::unique_ptr<components::TownObjectIcon>, SLOTS> _isoIcons;
    std::unique_ptr<ui::QLMButton> _buyButton, _closeButton;
};

}  // namespace qlm::popups
