/*
 * Builds the pack popup in one pass: texts with the price, then up to three content slots, then
 * the two buttons. Each slot starts as placeholder art that is either covered by a catalogue icon,
 * replaced by a town object's picture or hidden, and the arrays of labels, icons and town objects
 * share one index, slot minus 1. Both ways of closing record the choice before the base class
 * closes the popup, so a listener of the close event can read it. Disposal takes down what the
 * constructor added before handing over to the base class.
 */
#include "qlm/popups/SalesPackPopup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/data/MoneyPrice.h"
#include "qlm/model/GameNeighbours.h"

namespace qlm::popups {

using tarnwick::loading::AssetKeys;
using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> packMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(AssetKeys::GENERIC_POPUP, SalesPackPopup::SYMBOL);
    // Stops the construction here, since the constructor goes on to use the movie without a null
    // test.
    if (!movie) throw std::logic_error("[SalesPackPopup] the generic popup library is not loaded");
    return movie;
}

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

// The library and symbol of a catalogue item's icon; none for another kind of item.
std::optional<std::pair<std::string_view, std::string_view>> iconOf(const data::Item& item) {
    namespace T = data;
    // The type is tested before the id, so an id is looked at only for items of none of the types
    // above it.
    if (item.type == T::ItemTypes::DEED) return std::pair{AssetKeys::SHOP_UI, std::string_view("SunGem")};
    if (item.type == T::ItemTypes::CUR) return std::pair{AssetKeys::SHOP_UI, std::string_view("RoseIcon2")};
    if (item.type == T::ItemTypes::CURRENCY_EXCHANGE)
        return std::pair{AssetKeys::SHOP_UI, std::string_view("GoldIcon")};
    if (item.type == T::ItemTypes::ENERGY_STORE || item.type == T::ItemTypes::ENERGY_GIFT)
        return std::pair{AssetKeys::SHOP_UI, std::string_view("Inkwell_icon")};
    if (item.internalId == "magnifyingGlassHint")
        return std::pair{AssetKeys::LINKED_LIBRARY, std::string_view("ToolMagnifyingGlass")};
    if (item.internalId == "swapperHint")
        return std::pair{AssetKeys::LINKED_LIBRARY, std::string_view("ToolSwapper")};
    if (item.internalId == "multiplierHint")
        return std::pair{AssetKeys::LINKED_LIBRARY, std::string_view("ToolMultiplier")};
    return std::nullopt;
}

// A town object's picture made to the size of its content box (ICON_SCALE of it, as the items'
// icons), centred in it: the icon's own fit follows the object's footprint and leaves a large
// building a speck in the box.
void fitToBox(const std::shared_ptr<rt::DisplayObject>& picture, const rt::DisplayObject& box) {
    auto* parent = picture ? picture->parent() : nullptr;
    if (!parent) return;
    // Both rectangles are measured in the parent's coordinates, so their sizes and centres can be
    // compared directly.
    rt::Rect frame = box.getBounds(parent), shown = picture->getBounds(parent);
    // An empty picture has no size to scale from, and going on would divide by zero.
    if (shown.width <= 0 || shown.height <= 0) return;
    // The smaller ratio keeps the whole picture inside the box with its proportions. A 200 by 100
    // picture in a 100 by 80 box has ratios 0.5 and 0.8, so it is scaled by 0.5 * 0.7 = 0.35 and
    // ends at 70 by 35.
    float k = std::min(frame.width / shown.width, frame.height / shown.height) * SalesPackPopup::ICON_SCALE;
    picture->setScaleX(picture->scaleX() * k);
    picture->setScaleY(picture->scaleY() * k);
    // Measured again because scaling works about the picture's own origin and shifts its bounds.
    // The old rectangle would put the centre in the wrong place.
    shown = picture->getBounds(parent);
    picture->setX(picture->x() + (frame.x + frame.width / 2) - (shown.x + shown.width / 2));
    picture->setY(picture->y() + (frame.y + frame.height / 2) - (shown.y + shown.height / 2));
}

}  // namespace

long long SalesPackPopup::priceCents(const data::Item& packItem) {
    const data::BuyableItem* store = data::ItemLibrary::instance().getBuyableItem(packItem);
    // The store's base cost is already in cents and is only rounded, while the catalogue cost
    // below is in whole units: a cost of 5 becomes 500. A missing store item, or a base cost that
    // is negative or not finite, leads to the catalogue cost. Widening before the multiplication
    // keeps a large cost from overflowing an int.
    if (store && std::isfinite(store->baseCost) && store->baseCost >= 0) return std::llround(store->baseCost);
    return static_cast<long long>(packItem.cost) * 100;
}

SalesPackPopup::SalesPackPopup(data::Item packItem)
    : QLMPopup(packMovie(), std::nullopt, 1, false), _packItem(std::move(packItem)) {
    const auto& m = *asset();
    // Finds a named piece of the art, or null. Every use tests the result, so art that lacks a
    // piece leaves the matching member null and the popup still opens.
    auto part = [&m](const std::string& name) {
        return tarnwick::core::AnimMovieWrapper::findChild(m, name);
    };

    std::string price = data::MoneyPrice::text(priceCents(_packItem));
    ui::QLMTextField::Style centred;
    centred.bold = true;
    centred.hAlign = rt::HAlign::Center;
    centred.vAlign = rt::VAlign::Center;
    if (auto p = part("TitleTxt"))
        _titleText = ui::QLMTextField::create(p, localised(_packItem.display), centred);
    if (auto p = part("SubtitleTxt"))
        _descriptionText =
            ui::QLMTextField::create(p, localised("PACK_POPUP_DESCRIPTION", {{"price", price}}), centred);
    if (auto p = part("BuyTxt"))
        _buyText = ui::QLMTextField::create(p, localised("BTN_BUY_PACK_POPUP", {{"price", price}}), centred);

    // Null when no pack has this name, in which case all the slots are hidden. Contents after the
    // third are not drawn.
    const data::Pack* pack = data::ItemLibrary::instance().getPackByName(_packItem.internalId);
    for (int slot = 1; slot <= SLOTS; ++slot) {
        size_t entry = static_cast<size_t>(slot - 1);
        if (pack && entry < pack->items.size())
            fillSlot(slot, pack->items[entry].itemId, pack->items[entry].quantity);
        else if (auto placeholder = part("SalePack" + std::to_string(slot)))
            placeholder->setVisible(false);
    }

    if (auto buy = part("BuyBtn")) {
        _buyButton = std::make_unique<ui::QLMButton>(buy);
        _subs += _buyButton->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onBuy(); });
    }
    if (auto close = part("closeBtn")) {
        _closeButton = std::make_unique<ui::QLMButton>(close);
        _subs += _closeButton->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                [this](rt::Event&) { this->close(); });
    }
}

SalesPackPopup::~SalesPackPopup() = default;

// Looks the content up as a catalogue item first and as a town object second, so an id known to
// both is drawn as the item. The label is written even where the art has no placeholder for the
// slot.
void SalesPackPopup::fillSlot(int slot, const std::string& itemId, int quantity) {
    const auto& m = *asset();
    auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(m, "SalePack" + std::to_string(slot));
    size_t i = static_cast<size_t>(slot - 1);
    std::string name;
    if (const data::Item* item = data::ItemLibrary::instance().getItemByName(itemId)) {
        name = item->display;
        if (placeholder) setupItem(placeholder, *item);
    } else if (auto info = model::GameNeighbours::instance().townObject(itemId)) {
        name = info->display;
        if (placeholder) {
            // The placeholder is hidden but stays in place, as its bounds are still the box that
            // the picture is fitted to.
            placeholder->setVisible(false);
            _isoIcons[i] = components::TownObjectIcon::make(itemId, placeholder, 0);
            if (_isoIcons[i]) fitToBox(_isoIcons[i]->picture(), *placeholder);
        }
    } else {
        // Nothing to show for a content the game does not know.
        if (placeholder) placeholder->setVisible(false);
        return;
    }
    // Three of an item named Quill read "3x Quill", while a single one reads just "Quill".
    if (quantity > 1) name = std::to_string(quantity) + "x " + name;
    if (auto p =
            tarnwick::core::AnimMovieWrapper::findChild(m, "IconFrame" + std::to_string(slot) + "TextBox")) {
        ui::QLMTextField::Style style;
        style.bold = true;
        style.outline = true;
        style.hAlign = rt::HAlign::Center;
        style.vAlign = rt::VAlign::Top;
        _iconTexts[i] = ui::QLMTextField::create(p, name, style);
    }
}

// Hides the placeholder only once the icon has been added. On a false return the placeholder is
// left as it was.
bool SalesPackPopup::setupItem(const std::shared_ptr<rt::DisplayObject>& placeholder,
                               const data::Item& item) {
    auto which = iconOf(item);
    if (!which || !placeholder) return false;
    auto icon = tarnwick::ui::UiLibraries::create(which->first, which->second);
    auto* box = container();
    if (!icon || !box) return false;
    // Moving the pivot to the middle of the icon's own bounds makes the next step put that middle,
    // not a corner, at the placeholder's position.
    rt::Rect own = icon->getBounds(icon.get());
    icon->setPivotX(own.x + own.width / 2);
    icon->setPivotY(own.y + own.height / 2);
    icon->setPosition(placeholder->x(), placeholder->y());
    // Width and height are set separately, so the icon takes the proportions of the placeholder:
    // one of 100 by 60 gives an icon of 70 by 42.
    icon->setWidth(placeholder->width() * ICON_SCALE);
    icon->setHeight(placeholder->height() * ICON_SCALE);
    box->addChild(icon);
    placeholder->setVisible(false);
    // The caller passes only the placeholder, so its slot is found by comparing it with the three
    // named ones. An icon drawn over another object is shown but not recorded in a slot.
    for (int slot = 1; slot <= SLOTS; ++slot)
        if (tarnwick::core::AnimMovieWrapper::findChild(*asset(), "SalePack" + std::to_string(slot)) ==
            placeholder)
            _icons[static_cast<size_t>(slot - 1)] = icon;
    return true;
}

ui::QLMTextField* SalesPackPopup::iconText(int slot) const {
    return slot >= 1 && slot <= SLOTS ? _iconTexts[static_cast<size_t>(slot - 1)].get() : nullptr;
}

const std::shared_ptr<rt::DisplayObject>& SalesPackPopup::icon(int slot) const {
    // A lasting empty pointer, so that a slot out of range can still return a valid reference.
    static const std::shared_ptr<rt::DisplayObject> none;
    return slot >= 1 && slot <= SLOTS ? _icons[static_cast<size_t>(slot - 1)] : none;
}

bool SalesPackPopup::townObjectIn(int slot) const {
    return slot >= 1 && slot <= SLOTS && _isoIcons[static_cast<size_t>(slot - 1)] != nullptr;
}

std::shared_ptr<rt::DisplayObject> SalesPackPopup::townObjectPicture(int slot) const {
    if (!townObjectIn(slot)) return nullptr;
    return _isoIcons[static_cast<size_t>(slot - 1)]->picture();
}

void SalesPackPopup::close() {
    // Fills in "CLOSE" only while the popup is open and nothing has been chosen, so a repeated
    // close cannot replace an earlier answer.
    if (!closed() && !_userChoice) _userChoice = std::string(CLOSE);
    QLMPopup::close();
}

void SalesPackPopup::onBuy() {
    // A second click after the popup has closed must not turn a "CLOSE" into an "OK".
    if (closed()) return;
    _userChoice = std::string(OK);
    // Calls the base close directly, as the choice is already set and must be in place before the
    // close event goes out.
    QLMPopup::close();
}

void SalesPackPopup::onDispose() {
    // The listeners capture this popup, so they are dropped before the buttons and the parts they
    // act on are taken down.
    _subs.clear();
    for (auto& icon : _isoIcons)
        if (icon) icon->dispose();
    for (auto& icon : _icons)
        if (icon) icon->removeFromParent(true);
    for (auto* t : {_titleText.get(), _descriptionText.get(), _buyText.get()})
        if (t) t->removeFromParent(true);
    for (auto& t : _iconTexts)
        if (t) t->removeFromParent(true);
    if (_buyButton) _buyButton->dispose();
    if (_closeButton) _closeButton->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
