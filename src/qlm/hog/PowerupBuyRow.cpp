/*
 * Turns up to three parts of a bottom bar into buy buttons that share one purchase flow. A click
 * passes the slot's power-up kind to the flow, and the callback given with it refreshes that
 * button's text.
 */
#include "qlm/hog/PowerupBuyRow.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/AnimButton.h"

namespace qlm::hog {

using tarnwick::core::childOf;
namespace {

// The order must match the slots filled in the constructor, since buy() uses the slot number as
// the index: slot 1 is Powerup2 and sells the swapper pack.
constexpr const PowerupKind* KINDS[PowerupBuyRow::SLOTS] = {&MULTIPLIER_PACK, &SWAPPER_PACK,
                                                            &MAGNIFYING_GLASS_PACK};

}  // namespace

PowerupBuyRow::PowerupBuyRow(ui::QLMPopup& screen, const std::shared_ptr<rt::DisplayObject>& bottomBar,
                             std::function<void()> park)
    : _purchase(screen, std::move(park)) {
    if (auto s = childOf(bottomBar, "Powerup1")) _slots[0] = std::make_unique<ui::BuyMultiplierButton>(s);
    if (auto s = childOf(bottomBar, "Powerup2")) _slots[1] = std::make_unique<ui::BuySwapperButton>(s);
    if (auto s = childOf(bottomBar, "Powerup3"))
        _slots[2] = std::make_unique<ui::BuyMagnifyingGlassButton>(s);
    for (size_t i = 0; i < SLOTS; ++i) {
        // A bar without this part leaves the slot empty, and the other slots keep their numbers.
        if (!_slots[i]) continue;
        // The quantity stands on the buy button, not on the icon.
        _slots[i]->placeLabelOnButton();
        _subs += _slots[i]->button().addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                                      [this, i](rt::Event&) { buy(i); });
    }
}

void PowerupBuyRow::buy(size_t slot) {
    auto life = _life.weak();
    // The flow can close the screen: nothing of the row is touched after it but through `life`.
    _purchase.run(*KINDS[slot], [this, life, slot] {
        if (life && _slots[slot]) _slots[slot]->button().setButtonText();
    });
}

void PowerupBuyRow::setEnabled(bool enabled) {
    for (auto& s : _slots)
        if (s) enabled ? s->button().enable() : s->button().disable();
}

void PowerupBuyRow::dispose() {
    // Renewed before the flow is cancelled, so that a callback from a purchase already under way
    // finds its token ended and leaves the slots alone.
    _life.renew();
    _purchase.cancel();
    _subs.clear();
    for (auto& s : _slots)
        if (s) s->button().dispose();
}

}  // namespace qlm::hog
