// One offer of a currency list: the picture of the amount, the amount with its currency icon, the
// offer's name, its hot, sale and bonus badges, the sun gems a rose pack adds, and the buy button
// with the price, in money for rose packs (from the platform's store item, looked up once) or in
// roses for gold and ink offers. Only the buy button takes touches: its click is sent as a click
// of the panel, from which the list reads `item`. The panel buys nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qlm/data/Item.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups::components {

class PurchasePanel : public ui::QLMButton {
public:
    static constexpr std::string_view SYMBOL = "ShopPanel";

    // `target` is the build target ("IOS" shows money prices one cent lower); by default the
    // game's platform word.
    explicit PurchasePanel(const data::Item* item, bool realMoney = false, std::string target = "");
    ~PurchasePanel() override;

    const data::Item& item() const { return _item; }
    ui::QLMButton* button() const { return _button.get(); }
    ui::QLMTextField* amountText() const { return _amountText.get(); }
    ui::QLMTextField* currencyTxt() const { return _currencyTxt.get(); }
    ui::QLMTextField* origCostTxt() const { return _origCostTxt.get(); }
    ui::QLMTextField* sunGemTxt() const { return _sunGemTxt.get(); }
    ui::QLMTextField* nameTxt() const { return _nameTxt.get(); }
    ui::QLMTextField* bonusTxt() const { return _bonusTxt.get(); }
    const std::shared_ptr<rt::DisplayObject>& costIcon() const { return _costIcon; }

    // The amount picture of an offer ("Rose4", "Gold5", "Ink2"), empty when its id has none.
    static std::string pictureOf(const data::Item& item, bool realMoney);

    void onDispose() override;

private:
    std::shared_ptr<rt::DisplayObject> part(const std::string& name) const;
    std::shared_ptr<ui::QLMTextField> text(const char* child, std::string value,
                                           const ui::QLMTextField::Style& s);

    data::Item _item;
    std::unique_ptr<ui::QLMButton> _button;
    std::shared_ptr<rt::DisplayObject> _hotAnim, _costIcon, _strike;
    std::shared_ptr<ui::QLMTextField> _amountText, _nameTxt, _currencyTxt, _origCostTxt, _hotTxt, _saleTxt,
        _sunGemTxt, _bonusTxt;
};

}  // namespace qlm::popups::components
