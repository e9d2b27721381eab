// The order step between a touched rose pack and the store: shows the chosen pack and its price
// and offers its bigger variant (the catalogue item of the pack's id followed by "_upsell") with
// the roses and the money it adds. It never buys: the rose list reads `itemChoice` on the close
// event (the chosen pack after continue, the variant after add-to-order, none after close).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "qlm/data/Item.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class UpsellPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "UpsellPopup";
    static constexpr std::string_view UPSELL_SUFFIX = "_upsell";

    // The variant offered instead of `item`; none when the catalogue lacks it or does not sell it
    // for money (a rose or pack item).
    static const data::Item* upsellOf(const data::Item& item);
    // The price shown for `item` in cents on the build target (the offer panel's price).
    static long long priceCents(const data::Item& item);

    explicit UpsellPopup(data::Item item);
    ~UpsellPopup() override;

    // The pack to buy: none until the continue or the add-to-order button closes the popup.
    const std::optional<data::Item>& itemChoice() const { return _itemChoice; }
    const data::Item& item() const { return _item; }
    // The roses and the whole money units the variant adds.
    int extraRoses() const { return _extraRoses; }
    long long extraMoney() const { return _extraMoney; }

    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMButton* continueBtn() const { return _continueBtn.get(); }
    ui::QLMButton* upsellBtn() const { return _upsellBtn.get(); }
    // The text made on the child `name` ("ItemSubtitle_txt", "AmountGems_txt", ...); null when none.
    ui::QLMTextField* text(const std::string& name) const;

    void onDispose() override;

private:
    void choose(const std::optional<data::Item>& choice);
    void showSunGems(const data::Item& pack, const char* gem, const char* amount, const char* free);

    data::Item _item;
    std::optional<data::Item> _upsellItem, _itemChoice;
    int _extraRoses = 0;
    long long _extraMoney = 0;
    std::map<std::string, std::shared_ptr<ui::QLMTextField>> _texts;
    std::unique_ptr<ui::QLMButton> _closeBtn, _continueBtn, _upsellBtn;
    bool _chosen = false;
};

}  // namespace qlm::popups
