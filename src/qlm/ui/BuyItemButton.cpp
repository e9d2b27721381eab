/*
 * Shows how many of an item the player owns on a button, and fits that button into a power-up slot
 * movie. BuyItemButton reads the count from the current PlayerStats when it is built and again on
 * setButtonText. BuyPowerupSlot builds the button on the slot's "BuyPowerups" part, then
 * rearranges the parts around it.
 */
#include "qlm/ui/BuyItemButton.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/PlayerStats.h"

namespace qlm::ui {

using tarnwick::core::AnimMovieWrapper;
using tarnwick::ui::AnimButtonEvent;

// Static because the constructor needs the text for its base class, before the button's own fields
// exist. Without current stats the label reads 0.
std::string BuyItemButton::quantityText(std::string_view itemId) {
    auto* stats = PlayerStats::current();
    return std::to_string(stats ? stats->itemQuantity(itemId) : 0);
}

BuyItemButton::BuyItemButton(std::shared_ptr<rt::DisplayObject> movie, std::string itemId)
    : QLMButton(std::move(movie), quantityText(itemId), 26), _itemId(std::move(itemId)) {
    _subs += addEventListener(AnimButtonEvent::BUTTON_ENTER, [this](rt::Event&) {
        if (_buyText) _buyText->setVisible(true);
    });
    _subs += addEventListener(AnimButtonEvent::BUTTON_EXIT, [this](rt::Event&) {
        if (_buyText) _buyText->setVisible(false);
    });
    if (auto holder = child("Buy_txt")) {
        QLMTextField::Style style;
        style.size = 40;
        style.color = 0xFFFF33;
        style.bold = true;
        style.vAlign = rt::VAlign::Center;
        style.hAlign = rt::HAlign::Center;
        _buyText =
            QLMTextField::create(AnimMovieWrapper::findChild(*holder, "Layer 1"),
                                 tarnwick::utils::Localization::instance().getString("BTN_BUY"), style);
        _buyText->setVisible(false);
    }
}

void BuyItemButton::setButtonText() {
    setText(quantityText(_itemId));
}

void BuyItemButton::onDispose() {
    // The caption is taken down here, before the base class disposes the rest of the button.
    if (_buyText) _buyText->removeFromParent(true);
    _buyText.reset();
    QLMButton::onDispose();
}

// Throws when the slot has no "BuyPowerups" part; the icons, cover and ice are optional and
// skipped when absent.
BuyPowerupSlot::BuyPowerupSlot(std::shared_ptr<rt::DisplayObject> slot, std::string_view iconKept,
                               std::array<std::string_view, 2> iconsRemoved, std::string itemId)
    : _slot(std::move(slot)) {
    auto movie = AnimMovieWrapper::findChild(*_slot, "BuyPowerups");
    if (!movie) throw std::invalid_argument("[BuyItemButton] the slot lacks BuyPowerups");
    _button = std::make_unique<BuyItemButton>(movie, std::move(itemId));
    if (auto icon = AnimMovieWrapper::findChild(*_slot, iconKept)) icon->setTouchable(false);
    for (auto name : iconsRemoved)
        if (auto icon = AnimMovieWrapper::findChild(*_slot, name)) icon->removeFromParent(true);
    if (auto label = _button->btnText())
        if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(_slot.get())) c->addChild(label);
    for (auto name : {"woodCover", "CoolDownIce"})
        if (auto part = AnimMovieWrapper::findChild(*_slot, name)) part->setVisible(false);
}

void BuyPowerupSlot::placeLabelOnButton() {
    if (auto& label = _button->btnText()) {
        // The shift is relative to where the label stands, so a second call moves it again. A
        // button 60 high puts it 10 left and 40 down.
        label->setX(label->x() - 10);
        label->setY(label->y() + _button->height() / 2 + 10);
    }
}

}  // namespace qlm::ui
