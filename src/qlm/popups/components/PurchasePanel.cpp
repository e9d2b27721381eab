/*
 * Every part of the offer is decided once, in the constructor: the shop library's movie is wrapped
 * as a button, its optional children are looked up by name through `part`, and text fields are
 * made on their placeholders through `text`. The order matters, since later steps move or show
 * again what earlier ones placed or hid. After that the panel only passes on clicks of the inner
 * button, until `onDispose` drops the subscription and takes the texts away. A child that the
 * movie lacks is skipped rather than treated as an error.
 */
#include "qlm/popups/components/PurchasePanel.h"

#include <map>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/data/MoneyPrice.h"
#include "qlm/model/GameNeighbours.h"

namespace qlm::popups::components {

using tarnwick::ui::AnimButtonEvent;

namespace {

// Called from the base class initialiser, so it runs before the constructor copies `*item` into
// `_item`; throwing here is what keeps a null item from being dereferenced there.
std::shared_ptr<rt::DisplayObject> panelMovie(const data::Item* item) {
    if (!item) throw std::invalid_argument("[PurchasePanel] no item to show");
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, PurchasePanel::SYMBOL);
    if (!movie) throw std::logic_error("[PurchasePanel] the shop library is not loaded");
    return movie;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

// Offer id to the name of its picture child. The first letter of the picture name also serves as
// the kind of offer, which `pictureOf` checks, so a new entry must begin with R, G or I.
const std::map<std::string, std::string, std::less<>>& pictures() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"premium5", "Rose1"},
        {"premium30", "Rose2"},
        {"premiumWithSunGemPack63", "Rose3"},
        {"premium165", "Rose4"},
        {"premiumWithSunGemPack360", "Rose5"},
        {"premium750", "Rose6"},
        {"GoldConversion1", "Gold1"},
        {"GoldConversion7", "Gold2"},
        {"GoldConversion15", "Gold3"},
        {"GoldConversion35", "Gold4"},
        {"GoldConversion80", "Gold5"},
        {"GoldConversion125", "Gold6"},
        {"Energy9", "Ink1"},
        {"Energy22", "Ink2"},
        {"Energy48", "Ink3"}};
    return table;
}

// Ink offers show a worded amount instead of a number. An id outside these three gives null, and
// the constructor then shows an empty amount.
const char* inkAmountKey(const std::string& id) {
    if (id == "Energy9") return "PURCHASE_SMALL_INK";
    if (id == "Energy22") return "PURCHASE_MED_INK";
    if (id == "Energy48") return "PURCHASE_LARGE_INK";
    return nullptr;
}

void setShown(const std::shared_ptr<rt::DisplayObject>& object, bool shown) {
    if (object) object->setVisible(shown);
}

}  // namespace

// Both the id and the kind of offer must agree. "premium165" with real money gives prefix 'R' and
// so "Rose4"; the same id on a currency exchange item without real money gives 'G', which does not
// match the 'R' of "Rose4", and the result is empty.
std::string PurchasePanel::pictureOf(const data::Item& item, bool realMoney) {
    char prefix = realMoney                                         ? 'R'
                  : item.type == data::ItemTypes::CURRENCY_EXCHANGE ? 'G'
                  : item.type == data::ItemTypes::ENERGY_STORE      ? 'I'
                                                                    : '\0';
    auto it = pictures().find(item.internalId);
    if (prefix == '\0' || it == pictures().end() || it->second[0] != prefix) return {};
    return it->second;
}

// Null when the movie has no such child; `setShown` and `text` both accept that, other callers
// test it themselves.
std::shared_ptr<rt::DisplayObject> PurchasePanel::part(const std::string& name) const {
    return tarnwick::core::AnimMovieWrapper::findChild(*asset(), name);
}

std::shared_ptr<ui::QLMTextField> PurchasePanel::text(const char* child, std::string value,
                                                      const ui::QLMTextField::Style& s) {
    auto placeholder = part(child);
    return placeholder ? ui::QLMTextField::create(placeholder, std::move(value), s) : nullptr;
}

PurchasePanel::PurchasePanel(const data::Item* item, bool realMoney, std::string target)
    : QLMButton(panelMovie(item)), _item(*item) {
    // The target matters only for money prices, where it is passed on to `shownCents`.
    if (target.empty()) target = model::GameNeighbours::instance().platform();
    const data::BuyableItem* store = data::ItemLibrary::instance().getBuyableItem(_item);
    bool onSale = data::MoneyPrice::onSale(store);

    ui::QLMTextField::Style badge;
    badge.size = 32;
    badge.bold = true;
    badge.hAlign = rt::HAlign::Center;
    badge.vAlign = rt::VAlign::Center;

    // Badges.
    _hotAnim = part("HotGraphic");
    setShown(_hotAnim, _item.hot);
    if (_hotAnim) {
        if (auto* movie = dynamic_cast<rt::anim::Movie*>(_hotAnim.get())) movie->play();
        if (auto hot = tarnwick::core::AnimMovieWrapper::findChild(*_hotAnim, "hotTxt"))
            if (auto layer = tarnwick::core::AnimMovieWrapper::findChild(*hot, "Layer 1"))
                _hotTxt = ui::QLMTextField::create(layer, localised("PURCHASE_HOT"), badge);
    }
    setShown(part("SaleIcon"), onSale);
    auto saleText = part("SaleText");
    setShown(saleText, onSale);
    if (onSale && saleText)
        if (auto layer = tarnwick::core::AnimMovieWrapper::findChild(*saleText, "Layer 1"))
            _saleTxt = ui::QLMTextField::create(layer, localised("PURCHASE_SALE"), badge);
    ui::QLMTextField::Style small;
    small.size = 17;
    small.heavyDropShadow = true;
    small.hAlign = rt::HAlign::Center;
    small.vAlign = rt::VAlign::Center;
    // An offer without a bonus hides the bonus panel here, but a rose pack shows it again further
    // down for its sun gems, so that step has to stay after this one.
    if (_item.bonus.empty()) {
        setShown(part("GoldBonusText"), false);
        setShown(part("GoldBonusPanel"), false);
    } else {
        _bonusTxt = text("GoldBonusText", _item.bonus, small);
    }

    // Picture and amount.
    for (const char* prefix : {"Rose", "Gold"})
        for (int i = 1; i <= 6; ++i) setShown(part(prefix + std::to_string(i)), false);
    for (int i = 1; i <= 3; ++i) setShown(part("Ink" + std::to_string(i)), false);
    // All the amount pictures were hidden just above, so at most one shows, and an offer whose id
    // has no picture shows none.
    if (auto picture = pictureOf(_item, realMoney); !picture.empty()) setShown(part(picture), true);
    // Roses are the default. Gold offers keep the number and change only the icon, while ink
    // offers change both the icon and the amount.
    std::string iconName = "RoseIcon", amount = tarnwick::utils::StringUtils::addCommas(_item.value);
    if (!realMoney && _item.type == data::ItemTypes::CURRENCY_EXCHANGE) {
        iconName = "GoldIcon";
    } else if (!realMoney && _item.type == data::ItemTypes::ENERGY_STORE) {
        iconName = "InkIcon";
        const char* key = inkAmountKey(_item.internalId);
        amount = key ? localised(key) : std::string();
    }
    // The icon that matches is kept in `_costIcon` because it is moved beside the amount once that
    // text exists.
    for (const char* name : {"RoseIcon", "GoldIcon", "InkIcon"}) {
        auto icon = part(name);
        if (!icon) continue;
        icon->setTouchable(false);
        icon->setVisible(iconName == name);
        if (iconName == name) _costIcon = icon;
    }
    ui::QLMTextField::Style amountStyle;
    amountStyle.size = 40;
    amountStyle.bold = true;
    amountStyle.hAlign = rt::HAlign::Right;
    amountStyle.vAlign = rt::VAlign::Center;
    amountStyle.heavyDropShadow = true;
    _amountText = text("AmountText", amount, amountStyle);
    // `x - pivotX` is the left edge of the text box, adding its width gives the right edge, and
    // half the icon's width then sets a centred icon flush against it. With x 100, pivot 0, box 80
    // and icon 30 the icon goes to 195.
    if (_amountText && _costIcon)
        _costIcon->setX(_amountText->x() - _amountText->pivotX() + _amountText->boxWidth() +
                        _costIcon->width() / 2);
    ui::QLMTextField::Style nameStyle = amountStyle;
    nameStyle.size = 28;
    nameStyle.hAlign = rt::HAlign::Center;
    _nameTxt = text("TitleText", _item.display, nameStyle);

    // Sun gems of a rose pack.
    auto sunGem = part("sungem");
    bool pack = realMoney && _item.type == data::ItemTypes::PAK;
    setShown(sunGem, pack);
    setShown(part("sungem_txt"), false);
    if (pack) {
        setShown(part("GoldBonusPanel"), true);
        auto& items = data::ItemLibrary::instance();
        if (const data::Pack* contents = items.getPackByName(_item.internalId)) {
            for (const auto& entry : contents->items) {
                const data::Item* it = items.getItemByName(entry.itemId);
                // Only the first deed of the pack is shown; entries of other types, and those the
                // item library does not know, are passed over.
                if (!it || it->type != data::ItemTypes::DEED) continue;
                // The bonus style is used again at a smaller size; the bonus text itself was
                // already created at 17.
                small.size = 15;
                _sunGemTxt =
                    text("sungem_txt", localised("BONUS_SUN_GEMS", {{"amount", entry.quantity}}), small);
                break;
            }
        }
    }

    // Price on the buy button.
    setShown(part("GoldCostText"), false);
    setShown(part("RoseCostText"), false);
    auto roseAfterPrice = part("CurrencyTypeRose");
    auto buyMovie = part("BuyButton");
    ui::QLMTextField::Style price;
    price.size = 32;
    price.heavyDropShadow = true;
    price.vAlign = rt::VAlign::Center;
    std::string priceText;
    if (realMoney) {
        price.bold = true;
        price.hAlign = rt::HAlign::Center;
        priceText = data::MoneyPrice::dollars(data::MoneyPrice::shownCents(_item, store, target));
        setShown(roseAfterPrice, false);
    } else {
        price.hAlign = rt::HAlign::Right;
        priceText = std::to_string(_item.cost);
        if (roseAfterPrice) {
            roseAfterPrice->setVisible(true);
            roseAfterPrice->setTouchable(false);
        }
    }
    _currencyTxt = text("BuyText", priceText, price);
    if (_currencyTxt) {
        // The box is shrunk to the measured text plus 10 each way, because the centring below
        // works with the box width and would be off with the placeholder's wide box. With the
        // pivot at zero, x and y mean the top left corner.
        auto size = _currencyTxt->measureText();
        _currencyTxt->setSize(static_cast<float>(size.width) + 10, static_cast<float>(size.height) + 10);
        _currencyTxt->setPivotX(0);
        _currencyTxt->setPivotY(0);
        float pw = _currencyTxt->boxWidth(), ph = _currencyTxt->boxHeight();
        // Stays zero for money prices and when the rose icon is absent, so `iw > 0` below also
        // guards the use of `roseAfterPrice`.
        float iw = (!realMoney && roseAfterPrice) ? roseAfterPrice->width() : 0;
        if (roseAfterPrice) _currencyTxt->setY(roseAfterPrice->y() - ph / 2);
        // Price and icon are centred on the button as one group. With a text of 60, an icon of 20
        // and the button at 200, the text starts at 160 and the icon's centre goes to 230, so the
        // group spans 160 to 240.
        if (buyMovie) _currencyTxt->setX(buyMovie->x() - (pw + iw) / 2);
        if (iw > 0) roseAfterPrice->setX(_currencyTxt->x() + pw + iw / 2);
        // Sale marks: the full price struck through to the left, the sale price to the right.
        if (realMoney) {
            if (auto full = data::MoneyPrice::fullShownCents(store, target)) {
                _origCostTxt = ui::QLMTextField::create(nullptr, data::MoneyPrice::dollars(*full), price);
                if (auto* holder = _currencyTxt->parent()) {
                    holder->addChild(_origCostTxt);
                    _origCostTxt->setSize(pw, ph);
                    // Placed from the price's x before the price itself moves. With the price at
                    // 160 the full price goes to 120 and the sale price to 200, 80 apart.
                    _origCostTxt->setPosition(_currencyTxt->x() - 40, _currencyTxt->y());
                    _strike = _origCostTxt->addStrikeThrough();
                }
                _currencyTxt->setX(_currencyTxt->x() + 40);
            }
        }
    }

    // Only the buy button takes touches.
    disable();
    setUseFilters(false);
    if (buyMovie) {
        _button = std::make_unique<ui::QLMButton>(buyMovie, std::nullopt, 30);
        // The handler holds a plain `this`, so the subscription is kept in `_subs` and ends with
        // the panel's disposal.
        _subs += _button->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            dispatchEventWith(AnimButtonEvent::BUTTON_CLICK);
        });
    }
}

PurchasePanel::~PurchasePanel() = default;

// Subscriptions go first, so nothing calls back while the parts are taken down, and the base class
// goes last because the parts belong to its movie. Many of the texts are optional, hence the null
// checks.
void PurchasePanel::onDispose() {
    _subs.clear();
    for (auto* t : {_amountText.get(), _nameTxt.get(), _currencyTxt.get(), _origCostTxt.get(), _hotTxt.get(),
                    _saleTxt.get(), _sunGemTxt.get(), _bonusTxt.get()})
        if (t) t->removeFromParent(true);
    if (_strike) _strike->removeFromParent(true);
    if (_button) _button->dispose();
    QLMButton::onDispose();
}

}  // namespace qlm::popups::components
