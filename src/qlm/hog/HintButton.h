// A power-up button of the scene HUD, on one power-up movie of the bottom strip: the face
// "Powerup3" pressed to use a unit, the count of the player's units, the recharge behind the ice
// "CoolDownIce" with its countdown, the buy button "BuyPowerups" that sells a pack of five once
// none are left, and the wooden cover "woodCover" while the tutorial locks it. The button changes
// nothing in the play itself: a use raises HINT_CLICK (the HUD applies the power-up), a purchase
// raises BUY_CLICK, then, once its last popup has closed, the popup-close event again on the
// button, so that the HUD's pause and resume pair up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/hog/HUDEffects.h"
#include "qlm/hog/HintRecharge.h"
#include "qlm/hog/PowerupPurchase.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::hog {
class HiddenObject;
}
namespace qlm::hog {

class HintButton : public ui::QLMButton {
public:
    static constexpr double DEFAULT_COOLDOWN = 30000;
    static constexpr double CHEAT_COOLDOWN = 100;

    // `hintMovie` holds the face and the other parts; the ticker drives the recharge.
    HintButton(std::shared_ptr<rt::DisplayObject> hintMovie, double cooldownMs, const PowerupKind& kind,
               const std::string& icon, tarnwick::core::FrameTicker* ticker = nullptr);
    ~HintButton() override;

    const std::string& internalId() const { return _internalId; }
    const std::shared_ptr<rt::DisplayObject>& hintMovie() const { return _hintMovie; }

    // Re-reads the player's count and shows it; the ready flag stays as it is.
    void updateQuantity();
    void setQuantity(int quantity);
    int quantity() const { return _recharge->quantity(); }
    // Shows `count` uses that are not the player's, ready (a tutorial step lends them).
    void lend(int count);
    // A new recharge time; a recharge that is running ends on its own time.
    void setCooldown(double ms) { _recharge->setCooldown(ms); }
    double cooldown() const { return _recharge->cooldown(); }
    bool ready() const { return _recharge->ready(); }
    // Asked at a press before anything is spent; a refusal leaves the button as it was.
    std::function<bool()> canUse;

    void lock();
    void unlock();
    bool isLocked() const { return _locked; }
    void pauseTimer() { _recharge->pause(); }
    void resumeTimer() { _recharge->resume(); }
    void reset();
    void disable();
    void enable();
    void onBuyClick();

    ui::QLMButton* buyButton() const { return _buyButton.get(); }
    tarnwick::ui::AnimText* quantityLabel() const { return _quantityLabel.get(); }
    ui::QLMTextField* countdownLabel() const { return _countdown.get(); }
    ui::QLMTextField* buyCaption() const { return _buyText.get(); }
    rt::DisplayObject* ice() const { return _coolDownIce.get(); }
    rt::DisplayObject* woodCover() const { return _woodPanel.get(); }
    rt::DisplayObject* icon() const { return _icon.get(); }

    void onDispose() override;

protected:
    void onButtonTouched(rt::TouchEvent& event) override;
    // Right after the purchase confirmation shows (the multiplier announces it).
    virtual void onConfirmShown() {}

private:
    void showEmpty(bool empty);
    void onStep();
    void onRechargeEnd();
    void showPopup(const std::shared_ptr<ui::QLMPopup>& popup, std::function<void()> closed);
    void popupClosed();
    void purchase(const data::Item& pack);
    void animateIcon();

    std::shared_ptr<rt::DisplayObject> _hintMovie;
    PowerupKind _kind;
    std::string _internalId;
    std::unique_ptr<HintRecharge> _recharge;
    std::unique_ptr<ui::QLMButton> _buyButton;
    std::shared_ptr<tarnwick::ui::AnimText> _quantityLabel;
    std::shared_ptr<ui::QLMTextField> _countdown;
    std::shared_ptr<ui::QLMTextField> _buyText;
    std::shared_ptr<rt::DisplayObject> _coolDownIce;
    std::shared_ptr<rt::DisplayObject> _woodPanel;
    std::shared_ptr<rt::DisplayObject> _icon;
    OwnJuggler _effects;
    bool _locked = false;
    rt::SubscriptionBag _subs;
    rt::Subscription _popupSub;
    rt::LifeToken _life;
};

class MultiplierHintButton : public HintButton {
public:
    static constexpr const char* MULTIPLIER_HINT_ITEM_ID = "multiplierHint";
    explicit MultiplierHintButton(std::shared_ptr<rt::DisplayObject> hintMovie,
                                  double cooldownMs = DEFAULT_COOLDOWN,
                                  tarnwick::core::FrameTicker* ticker = nullptr)
        : HintButton(std::move(hintMovie), cooldownMs, MULTIPLIER_PACK, "Multiplier", ticker) {}

protected:
    void onConfirmShown() override;
};

class SwapHintButton : public HintButton {
public:
    static constexpr const char* SWAP_HINT_ITEM_ID = "swapperHint";
    explicit SwapHintButton(std::shared_ptr<rt::DisplayObject> hintMovie,
                            double cooldownMs = DEFAULT_COOLDOWN,
                            tarnwick::core::FrameTicker* ticker = nullptr)
        : HintButton(std::move(hintMovie), cooldownMs, SWAPPER_PACK, "Swapper", ticker) {}
};

class MagnifyingGlassHintButton : public HintButton {
public:
    static constexpr const char* MAGNIFYING_GLASS_HINT_ITEM_ID = "magnifyingGlassHint";
    explicit MagnifyingGlassHintButton(std::shared_ptr<rt::DisplayObject> hintMovie,
                                       double cooldownMs = DEFAULT_COOLDOWN,
                                       tarnwick::core::FrameTicker* ticker = nullptr)
        : HintButton(std::move(hintMovie), cooldownMs, MAGNIFYING_GLASS_PACK, "MagnifyingGlass", ticker) {}

    // The object the HUD's magnifier last circled.
    tarnwick::hog::HiddenObject* selectedObject = nullptr;
};

}  // namespace qlm::hog
