/*
 * Ties a power-up movie to its HintRecharge, which holds the count, the ready flag and the timer,
 * while the code here draws them and raises the events. A touch on the face goes to the recharge's
 * press; the recharge answers through onStep at a tick and onRechargeEnd at the end. Buying runs
 * from onBuyClick through a popup to purchase, whose reply reloads the count and makes the button
 * ready. Listeners can dispose the button while it is still working, so several steps ask
 * isDisposed or a life token after a dispatch or a wait.
 */
#include "qlm/hog/HintButton.h"

#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/hog/HUDEffects.h"
#include "qlm/hog/HiddenObjectHUDEvent.h"
#include "qlm/hog/PowerupPackPrice.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::hog {

using tarnwick::core::AnimMovieWrapper;
using tarnwick::core::childOf;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;

namespace {

// Runs for the base class, before any member of the button exists, so a movie without its face
// fails construction here instead of leaving a button with nothing to press.
std::shared_ptr<rt::DisplayObject> faceOf(const std::shared_ptr<rt::DisplayObject>& hintMovie) {
    auto face = childOf(hintMovie, "Powerup3");
    if (!face) throw std::invalid_argument("[HintButton] the power-up movie has no face \"Powerup3\"");
    return face;
}

rt::anim::Movie* asMovie(const std::shared_ptr<rt::DisplayObject>& o) {
    return dynamic_cast<rt::anim::Movie*>(o.get());
}

// The ice's number of frames (one for a plain image).
int framesOf(const std::shared_ptr<rt::DisplayObject>& o) {
    auto* m = asMovie(o);
    return m ? m->numFrames() : 1;
}

}  // namespace

// Apart from the face, the named parts may be absent, hence the null checks on them throughout.
// The parameter has been moved from once the body starts, so the body reads _hintMovie.
HintButton::HintButton(std::shared_ptr<rt::DisplayObject> hintMovie, double cooldownMs,
                       const PowerupKind& kind, const std::string& icon, tarnwick::core::FrameTicker* ticker)
    : QLMButton(faceOf(hintMovie)), _hintMovie(std::move(hintMovie)), _kind(kind), _internalId(kind.single) {
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(_hintMovie.get());
    if (auto m = asMovie(_hintMovie)) m->stop();
    // The buy button; its label becomes the count, moved onto the power-up movie.
    if (auto buy = childOf(_hintMovie, "BuyPowerups")) {
        _buyButton = std::make_unique<ui::QLMButton>(buy, std::string("0"), 24.f);
        _quantityLabel = _buyButton->btnText();
        if (_quantityLabel && holder) {
            // The buy button is hidden while units are left, which is just when the count must
            // show, so the label cannot stay its child.
            _quantityLabel->removeFromParent();
            _quantityLabel->setFont("PT Serif");
            _quantityLabel->setBold(true);
            _quantityLabel->setHAlign(rt::HAlign::Center);
            _quantityLabel->setVAlign(rt::VAlign::Center);
            _quantityLabel->setAutoScale(true);
            // Placed from the buy button's position: with that at (200, 300) and a label box 40
            // high, the label goes to (150, 238).
            _quantityLabel->setPosition(buy->x() - 50, buy->y() - 42 - _quantityLabel->boxHeight() / 2);
            holder->addChild(_quantityLabel);
        }
        buy->setVisible(false);
        _subs +=
            _buyButton->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onBuyClick(); });
        if (auto caption = childOf(childOf(buy, "Buy_txt"), "Layer 1")) {
            auto& loc = tarnwick::utils::Localization::instance();
            _buyText = ui::QLMTextField::create(caption, loc.getString("BTN_BUY"),
                                                {.size = 40,
                                                 .color = 0xFFFF33,
                                                 .bold = true,
                                                 .vAlign = rt::VAlign::Center,
                                                 .hAlign = rt::HAlign::Center});
            _buyText->setVisible(false);
            _subs += _buyButton->addEventListener(AnimButtonEvent::BUTTON_ENTER, [this](rt::Event&) {
                if (_buyText) _buyText->setVisible(true);
            });
            _subs += _buyButton->addEventListener(AnimButtonEvent::BUTTON_EXIT, [this](rt::Event&) {
                if (_buyText) _buyText->setVisible(false);
            });
        }
    }
    // The cheat sets only the first recharge time, 100 ms or 5 steps of 20 ms; a later setCooldown
    // replaces it.
    bool cheat = model::UserManager::exists() && model::UserManager::instance().noRechargeHintCheatActive;
    _coolDownIce = childOf(_hintMovie, "CoolDownIce");
    _recharge =
        std::make_unique<HintRecharge>(cheat ? CHEAT_COOLDOWN : cooldownMs, framesOf(_coolDownIce), ticker);
    _recharge->onStep = [this] { onStep(); };
    _recharge->onReady = [this] { onRechargeEnd(); };
    _recharge->onUse = [this] {
        HiddenObjectHUDEvent used(HiddenObjectHUDEvent::HINT_CLICK);
        dispatchEvent(used);
    };
    // The countdown: white, bold, heavy shadow, the size of the face, above the ice.
    rt::Rect face = asset()->getBounds(_hintMovie.get());
    _countdown = ui::QLMTextField::create(nullptr, "",
                                          {.size = 20,
                                           .bold = true,
                                           .vAlign = rt::VAlign::Center,
                                           .hAlign = rt::HAlign::Center,
                                           .heavyDropShadow = true});
    // The bounds were taken in the movie's coordinates because the countdown becomes the movie's
    // child below.
    _countdown->setSize(face.width, face.height);
    _countdown->setPosition(face.x, face.y);
    _countdown->setAutoScale(true);
    if (_coolDownIce) {
        _coolDownIce->setVisible(false);
        // The ice lies over the face and would otherwise take the touches meant for it.
        _coolDownIce->setTouchable(false);
        if (holder) holder->addChild(_coolDownIce);
    }
    if (holder) holder->addChild(_countdown);
    _woodPanel = childOf(_hintMovie, "woodCover");
    if (_woodPanel) _woodPanel->setVisible(false);
    // Keeps the icon whose name equals `icon` and removes the others from the movie. If none
    // matches, _icon stays null and animateIcon does nothing.
    for (const char* name : {"Swapper", "Multiplier", "MagnifyingGlass"}) {
        auto part = childOf(_hintMovie, name);
        if (!part) continue;
        if (name == icon) {
            _icon = part;
            _icon->setTouchable(false);
        } else {
            part->removeFromParent(true);
        }
    }
    // Comes last, since it writes to the recharge, the label and the buy button set up above.
    updateQuantity();
}

// Disposal has to start here: once the base destructor runs, a virtual call no longer reaches this
// class's onDispose.
HintButton::~HintButton() {
    dispose();
}

// The label is written from the recharge, not from the argument, because the recharge clamps: -3
// is stored and shown as 0. Which of label and buy button is visible is left to showEmpty.
void HintButton::setQuantity(int quantity) {
    _recharge->setQuantity(quantity);
    if (_quantityLabel) _quantityLabel->setText(std::to_string(_recharge->quantity()));
}

// The lent count overwrites the player's in the recharge; the next updateQuantity reads the
// player's own again.
void HintButton::lend(int count) {
    setQuantity(count);
    showEmpty(_recharge->quantity() == 0);
}

// With no manager, user or item the count is 0, so the button offers the pack for sale.
void HintButton::updateQuantity() {
    int count = 0;
    if (model::UserManager::exists())
        if (auto* user = model::UserManager::instance().user())
            if (auto* item = user->getUserItemByName(_internalId)) count = item->quantity;
    setQuantity(count);
    showEmpty(_recharge->quantity() == 0);
}

// Swaps the buy button and the count label. While locked, both keep the state lock() gave them and
// only the face changes.
void HintButton::showEmpty(bool empty) {
    if (isDisposed()) return;
    if (_buyButton && !_locked) _buyButton->asset()->setVisible(empty);
    if (_quantityLabel && !_locked) _quantityLabel->setVisible(!empty);
    goTo(empty ? "off" : "up");
}

void HintButton::onButtonTouched(rt::TouchEvent& event) {
    if (disabled() || isDisposed()) return;
    bool began = event.getTouch(asset().get(), rt::TouchPhase::Began).has_value();
    // A use can end the scene, and the scene's HUD frees its buttons.
    auto alive = watch();
    if (_recharge->ready()) {
        QLMButton::onButtonTouched(event);
        if (alive.ended()) return;
        // Only the beginning of a touch can use a unit, so holding or moving the finger does not
        // use another. canUse is asked inside press, before the count drops.
        if (began && _recharge->quantity() > 0 && _recharge->press(canUse)) {
            if (alive.ended()) return;
            goTo("off");
            if (_coolDownIce) {
                _coolDownIce->setVisible(true);
                // Draws the full ice at once; the recharge's view reaches the screen only from the
                // first tick on.
                if (auto* ice = asMovie(_coolDownIce)) ice->gotoAndStop(ice->numFrames() - 1);
            }
        }
    }
    // Also reached right after the last unit was used: the buy button then shows at once, while
    // that unit's recharge still runs behind it.
    if (_recharge->quantity() == 0) {
        _recharge->press();  // makes it not ready
        showEmpty(true);
    }
}

void HintButton::onStep() {
    const auto& view = _recharge->view();
    if (_coolDownIce) {
        _coolDownIce->setVisible(view.iceShown);
        // A frame of -1 means that the recharge has chosen none, so the movie stays where it is.
        if (auto* ice = asMovie(_coolDownIce); ice && view.iceFrame >= 0) ice->gotoAndStop(view.iceFrame);
    }
    _countdown->setFontSize(50);
    _countdown->setText(view.countdown);
    // A press lowers the count without redrawing it, so the label catches up here: after a use
    // with 3 units it turns to 2 at the first tick.
    if (_quantityLabel) _quantityLabel->setText(std::to_string(_recharge->quantity()));
}

void HintButton::onRechargeEnd() {
    if (_coolDownIce) _coolDownIce->setVisible(false);
    _countdown->setText("");
    if (_quantityLabel) _quantityLabel->setText(std::to_string(_recharge->quantity()));
    // Raised by every kind of power-up button when its recharge ends, not only by the multiplier.
    HiddenObjectHUDEvent done(HiddenObjectHUDEvent::MULTIPLIER_COOLDOWN_DONE);
    dispatchEvent(done);
    if (isDisposed()) return;
    if (_recharge->quantity() > 0) {
        // A disabled button keeps its look, though its recharge has ended.
        if (!disabled()) goTo("up");
    } else {
        showEmpty(true);
    }
}

// Only holds the recharge, as pauseTimer does; the count, the ready flag and the ice stay as they
// are.
void HintButton::reset() {
    _recharge->pause();
}

void HintButton::lock() {
    _locked = true;
    if (_woodPanel) {
        // A fade left over from unlock() would go on to make the cover transparent and hide it
        // while the button is locked again.
        _effects->removeTweens(_woodPanel);
        _woodPanel->setAlpha(1);
        _woodPanel->setVisible(true);
    }
    if (_buyButton) _buyButton->asset()->setVisible(false);
    if (_quantityLabel) _quantityLabel->setVisible(false);
    disable();
}

void HintButton::unlock() {
    _locked = false;
    if (_woodPanel) {
        auto fade = tweenOf(_woodPanel, 0.25, TweenTo{.alpha = 0.f});
        // Held weakly so that the fade's callback neither keeps the cover alive nor touches one
        // that is gone.
        std::weak_ptr<rt::DisplayObject> cover = _woodPanel;
        fade->setOnComplete([cover] {
            if (auto c = cover.lock()) c->setVisible(false);
        });
        _effects->add(fade);
    }
    if (_quantityLabel) {
        _quantityLabel->setVisible(true);
        _quantityLabel->setAlpha(0);
        _effects->add(tweenOf(_quantityLabel, 0.4, TweenTo{.alpha = 1.f}));
    }
}

void HintButton::disable() {
    QLMButton::disable();
    if (_buyButton) _buyButton->disable();
}

void HintButton::enable() {
    QLMButton::enable();
}

// Listens before showing, so a close raised during showPopup is heard too. There is one
// subscription, so the popup shown last is the one whose close counts.
void HintButton::showPopup(const std::shared_ptr<ui::QLMPopup>& popup, std::function<void()> closed) {
    _popupSub = popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, closed](rt::Event&) {
        _popupSub = {};
        closed();
    });
    ui::QLMPopupManager::instance().showPopup(popup);
}

// Once BUY_CLICK is out, each path of onBuyClick ends here: at once when there is no popup to
// show, otherwise when the popup closes, unless disposal drops the listener first.
void HintButton::popupClosed() {
    AnimPopupEvent closed(AnimPopupEvent::POPUP_CLOSE);
    dispatchEvent(closed);
}

void HintButton::onBuyClick() {
    if (isDisposed()) return;
    HiddenObjectHUDEvent buy(HiddenObjectHUDEvent::BUY_CLICK);
    dispatchEvent(buy);
    const data::Item* found = data::ItemLibrary::instance().getItemByName(_kind.pack);
    auto* user = model::UserManager::instance().user();
    auto& hooks = popups::ScreenNeighbours::instance().hooks;
    if (!found || !user) {
        popupClosed();
        return;
    }
    // Copied because the confirmation's closure needs the pack after this call has returned.
    data::Item pack = *found;
    int shortBy = PowerupPackPrice::shortfall(pack);
    if (shortBy > 0) {
        auto popup = hooks.cantAfford ? hooks.cantAfford(pack.display, pack.premium, shortBy, 5) : nullptr;
        if (!popup) {
            popupClosed();
            return;
        }
        // The popup's own listener holds the closure, so a shared pointer in it would make the
        // popup keep itself alive.
        std::weak_ptr<ui::GenericSmallPopup> weak = popup;
        bool premium = pack.premium;
        showPopup(popup, [this, weak, premium] {
            auto p = weak.lock();
            // A popup closed without a choice holds an empty optional, which differs from OK and
            // so counts as a refusal.
            if (p && p->choice() == std::optional<std::string>(ui::GenericSmallPopup::OK))
                popups::ScreenNeighbours::instance().showPurchaseList(
                    premium ? popups::PurchaseList::Roses : popups::PurchaseList::Gold, nullptr);
            popupClosed();
        });
        return;
    }
    auto popup = hooks.powerupSaleConfirm ? hooks.powerupSaleConfirm(pack) : nullptr;
    if (!popup) {
        popupClosed();
        return;
    }
    std::weak_ptr<ui::ChoicePopup> weak = popup;
    showPopup(popup, [this, weak, pack] {
        auto p = weak.lock();
        bool ok = p && p->choice() == std::optional<std::string>(ui::ChoicePopup::OK);
        // The answer was read before this, since listeners of the close event may let go of the
        // popup or dispose the button; in the latter case nothing is bought.
        popupClosed();
        if (ok && !isDisposed()) purchase(pack);
    });
    onConfirmShown();
}

// The reply can come after the button is gone, so the closure carries its own copies of the pack
// and the unit's name and touches members only behind the life token.
void HintButton::purchase(const data::Item& pack) {
    auto life = _life.weak();
    std::string single = _kind.single;
    services::DatabaseService::instance().call(
        "purchaseItem",
        [this, life, pack, single](const rt::Value& result) {
            // Any other code leaves the count and the button as they were.
            if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
            // The units are the player's whether or not the play still runs.
            if (const data::Item* item = data::ItemLibrary::instance().getItemByName(single))
                PowerupPackPrice::apply(pack, *item);
            if (!life) return;
            updateQuantity();
            // A press with no units cleared the ready flag and updateQuantity does not set it, so
            // without this the bought units could stay unusable.
            _recharge->makeReady();
            animateIcon();
        },
        std::string(pack.internalId), pack.premium);
}

// Grows the icon by a quarter, rocks it 0.4 radians to both sides and brings it back: a scale of
// 0.8 goes to 1.0 and returns to 0.8. Each tween starts the next, so only the first is added to
// the juggler. Durations and delays add up to 1.45.
void HintButton::animateIcon() {
    if (!_icon) return;
    float s = _icon->scaleX(), a = _icon->rotation();
    const char* elastic = "ease-in-out-elastic";
    const char* cubic = "ease-in-out-cubic";
    auto grow = tweenOf(_icon, 0.25, TweenTo{}.scale(1.25f * s), elastic);
    auto t1 = tweenOf(_icon, 0.125, TweenTo{.rotation = a + 0.4f}, cubic);
    t1->setDelay(0.1);
    auto t2 = tweenOf(_icon, 0.25, TweenTo{.rotation = a - 0.4f}, cubic);
    auto t3 = tweenOf(_icon, 0.25, TweenTo{.rotation = a + 0.4f}, cubic);
    auto t4 = tweenOf(_icon, 0.125, TweenTo{.rotation = a}, cubic);
    auto back = tweenOf(_icon, 0.25, TweenTo{}.scale(s), elastic);
    back->setDelay(0.1);
    t3->setNextTween(t4);
    t4->setNextTween(back);
    t2->setNextTween(t3);
    t1->setNextTween(t2);
    grow->setNextTween(t1);
    _effects->removeTweens(_icon);
    _effects->add(grow);
}

void HintButton::onDispose() {
    if (isDisposed()) return;
    // Ended first, so that a purchase reply still on its way no longer reaches the members.
    _life.end();
    _popupSub = {};
    _subs.clear();
    _effects.release();
    // The recharge itself stays, since accessors such as quantity() read it without a null check;
    // cutting its callbacks keeps later ticks away from the disposed parts.
    _recharge->onStep = nullptr;
    _recharge->onReady = nullptr;
    _recharge->onUse = nullptr;
    canUse = nullptr;
    if (_buyButton) _buyButton->dispose();
    _buyButton.reset();
    removeEventListeners();
    QLMButton::onDispose();
}

// Follows BUY_CLICK from the same click, but only when the pack is affordable and its confirmation
// was shown.
void MultiplierHintButton::onConfirmShown() {
    HiddenObjectHUDEvent shown(HiddenObjectHUDEvent::BUY_MULTIPLIER_EVENT);
    dispatchEvent(shown);
}

}  // namespace qlm::hog
