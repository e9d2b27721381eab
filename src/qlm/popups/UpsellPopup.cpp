/*
 * Builds the order step from one pack: the constructor looks up the bigger variant, works out what
 * it adds, fills the texts, shows the matching rose picture and wires the buttons. Whether a
 * variant was found decides if the second half of the board is filled or its button hidden. All
 * three buttons end in choose, which stores the answer before closing, because the opener reads it
 * on the close event. The popup works on its own copies of both catalogue items.
 */
#include "qlm/popups/UpsellPopup.h"

#include <cmath>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/data/MoneyPrice.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> upsellMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, UpsellPopup::SYMBOL);
    // This runs while the base class is being initialised, so without the art the constructor
    // fails here and no half-built popup exists.
    if (!movie) throw std::logic_error("[UpsellPopup] the shop library is not loaded");
    return movie;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

// The picture of each rose pack.
std::string pictureOf(const std::string& id) {
    static const std::map<std::string, std::string> pictures = {
        {"premium5", "Rose1"},   {"premiumWithSunGemPack63", "Rose3"},  {"premium30", "Rose2"},
        {"premium165", "Rose4"}, {"premiumWithSunGemPack360", "Rose5"}, {"premium750", "Rose6"}};
    auto it = pictures.find(id);
    // An unlisted id gives an empty name, which matches none of the rose children, so the
    // constructor then hides all six pictures.
    return it == pictures.end() ? std::string() : it->second;
}

// Dark brown on the board; the buttons' labels are white with an outline.
ui::QLMTextField::Style style(float size, rt::HAlign align, bool outline = false) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.bold = true;
    s.outline = outline;
    // Outlined text keeps the style's default colour; only plain text is set to brown.
    if (!outline) s.color = DARK_BROWN;
    s.hAlign = align;
    s.vAlign = rt::VAlign::Center;
    return s;
}

}  // namespace

// For a pack with the id "premium30" this looks up "premium30_upsell". The result points to the
// catalogue's own item, or is null, so callers must check it.
const data::Item* UpsellPopup::upsellOf(const data::Item& item) {
    const data::Item* up =
        data::ItemLibrary::instance().getItemByName(item.internalId + std::string(UPSELL_SUFFIX));
    bool forMoney = up && (up->type == data::ItemTypes::CUR || up->type == data::ItemTypes::PAK);
    return forMoney ? up : nullptr;
}

long long UpsellPopup::priceCents(const data::Item& item) {
    return data::MoneyPrice::shownCents(item, data::ItemLibrary::instance().getBuyableItem(item),
                                        PurchaseRoot::target());
}

UpsellPopup::UpsellPopup(data::Item item) : QLMPopup(upsellMovie()), _item(std::move(item)) {
    background = std::string(ui::QLMPopupManager::TINT);
    setModal(true);
    // A copy is kept, and its presence is the one test the rest of the constructor uses to decide
    // whether to offer the variant.
    if (const data::Item* up = upsellOf(_item)) _upsellItem = *up;
    const auto& m = *asset();
    auto part = [&m](const std::string& name) {
        return tarnwick::core::AnimMovieWrapper::findChild(m, name);
    };
    auto addText = [this, &part](const char* child, std::string value, const ui::QLMTextField::Style& s) {
        // A child missing from the art is skipped without an error, and text() then returns null
        // for its name.
        if (auto placeholder = part(child)) _texts[child] = ui::QLMTextField::create(placeholder, value, s);
    };

    long long price = priceCents(_item);
    ui::QLMTextField::Style title = style(40, rt::HAlign::Center);
    title.font = "bocklin";
    addText("YourOrder_txt", localised("YOUR_ORDER"), title);
    addText("ItemTitle_txt", _item.display, style(24, rt::HAlign::Left));
    addText("ItemSubtitle_txt", _item.description + " - " + data::MoneyPrice::dollars(price),
            style(20, rt::HAlign::Left));
    addText("Continue_txt", localised("CONTINUE"), style(20, rt::HAlign::Center, true));
    if (_upsellItem) {
        // The offer states the gain, not the total: a variant worth 50 roses against a pack worth
        // 30 shows 20.
        _extraRoses = _upsellItem->valueAsInt() - _item.valueAsInt();
        // The cents are subtracted first and rounded once to whole units. Prices of 499 and 1498
        // cents differ by 999, which is 9.99 and shows as 10; rounding down would show 9.
        _extraMoney = std::llround(static_cast<double>(priceCents(*_upsellItem) - price) / 100);
        addText("UpsellTitle_txt", localised("UPSELL_ADD", {{"value", _extraRoses}}),
                style(24, rt::HAlign::Left));
        addText("UpsellSubtitle_txt", _upsellItem->bonus + " $" + std::to_string(_extraMoney),
                style(20, rt::HAlign::Left));
        addText("Upsell_txt", localised("ADD_TO_ORDER"), style(20, rt::HAlign::Center, true));
    }

    std::string picture = pictureOf(_item.internalId);
    // Each of the six pictures is set on or off here, whatever state the art starts in. For
    // "premium165" only Rose4 stays visible.
    for (int i = 1; i <= 6; ++i)
        if (auto rose = part("Rose" + std::to_string(i))) rose->setVisible(rose->name() == picture);
    // Both sun gem groups are hidden before showSunGems runs, because that method only reveals
    // things; in the opposite order its icons would be hidden again.
    for (const char* hidden :
         {"AmountGems_txt", "Free_txt", "AmountGems2_txt", "Free2_txt", "Sungem_1", "Sungem_2"})
        if (auto child = part(hidden)) child->setVisible(false);
    showSunGems(_item, "Sungem_1", "AmountGems_txt", "Free_txt");
    if (_upsellItem) showSunGems(*_upsellItem, "Sungem_2", "AmountGems2_txt", "Free2_txt");

    auto button = [this, &part](const char* child, std::unique_ptr<ui::QLMButton>& slot, auto act) {
        if (auto movie = part(child)) {
            slot = std::make_unique<ui::QLMButton>(movie);
            // The click listener takes its own copy of act, so it holds no reference to the
            // constructor's locals, which are gone by the time of a click.
            _subs += slot->addEventListener(AnimButtonEvent::BUTTON_CLICK, [act](rt::Event&) { act(); });
        }
    };
    button("Close_btn", _closeBtn, [this] { choose(std::nullopt); });
    button("Continue_btn", _continueBtn, [this] { choose(_item); });
    if (_upsellItem)
        button("Upsell_btn", _upsellBtn, [this] { choose(_upsellItem); });
    else if (auto up = part("Upsell_btn"))
        up->setVisible(false);
}

UpsellPopup::~UpsellPopup() = default;

// Reveals one sun gem group when the pack contains an item of the DEED type. A plain rose item, a
// pack without contents in the catalogue or one without such an item leaves the group hidden. The
// names passed in choose between the chosen pack's group and the variant's.
void UpsellPopup::showSunGems(const data::Item& pack, const char* gem, const char* amount, const char* free) {
    if (pack.type != data::ItemTypes::PAK) return;
    auto& items = data::ItemLibrary::instance();
    const data::Pack* contents = items.getPackByName(pack.internalId);
    if (!contents) return;
    for (const auto& entry : contents->items) {
        const data::Item* content = items.getItemByName(entry.itemId);
        if (!content || content->type != data::ItemTypes::DEED) continue;
        const auto& m = *asset();
        if (auto icon = tarnwick::core::AnimMovieWrapper::findChild(m, gem)) icon->setVisible(true);
        if (auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(m, amount)) {
            _texts[amount] = ui::QLMTextField::create(placeholder, std::to_string(entry.quantity),
                                                      style(24, rt::HAlign::Right));
            // The placeholder was hidden by the constructor, so the text that replaces it is made
            // visible explicitly.
            _texts[amount]->setVisible(true);
        }
        if (auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(m, free)) {
            _texts[free] =
                ui::QLMTextField::create(placeholder, localised("FREE"), style(24, rt::HAlign::Left));
            _texts[free]->setVisible(true);
        }
        // Only the first matching entry counts: the art has one amount per group, so quantities
        // are not added up.
        return;
    }
}

// The pointer belongs to _texts and is valid only until onDispose clears the map.
ui::QLMTextField* UpsellPopup::text(const std::string& name) const {
    auto it = _texts.find(name);
    return it == _texts.end() ? nullptr : it->second.get();
}

// The first answer wins: _chosen turns away a second click, even one that comes while the popup is
// closing. The choice must be stored before close(), since the close event is where it is read.
void UpsellPopup::choose(const std::optional<data::Item>& choice) {
    if (_chosen || closed()) return;
    _chosen = true;
    _itemChoice = choice;
    close();
}

void UpsellPopup::onDispose() {
    // The listeners go first, so no click reaches the popup while its texts and buttons are taken
    // apart.
    _subs.clear();
    for (auto& [name, t] : _texts)
        if (t) t->removeFromParent(true);
    _texts.clear();
    // The buttons are disposed but their pointers are kept, so the accessors do not become null
    // until the popup itself is destroyed.
    for (auto* b : {_closeBtn.get(), _continueBtn.get(), _upsellBtn.get()})
        if (b) b->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
