/*
 * Shows one town object as a shop or satchel panel and turns its buttons into shop events, popups
 * or a sale. The constructor fills the texts, `decideState` picks one state from quantity,
 * landmarks and level, and `applyState` sets the place and locked buttons to match it. Clicks go
 * to `onTake`, `onLocked` or `onSell`; where a popup must be answered first, the answer is acted
 * on through `later`, outside the popup's close event. Button subscriptions live in `_subs` and
 * the open popup's in `_overlaySubs`, while `_life` stops delayed calls from reaching a panel that
 * is gone.
 */
#include "qlm/popups/components/ShopIsoPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/Item.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/iso/LandmarkTracker.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/LockedIsoPopup.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/text/Utf8.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups::components {

using events::ShopEvent;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;
using tarnwick::ui::StageContext;

namespace {

// Runs in the base class initialiser, before `info` is moved into `_info`, so a null object throws
// here instead of being dereferenced by the members that read it.
std::shared_ptr<rt::DisplayObject> panelMovie(const std::shared_ptr<const iso::QLMIsoObjectTileInfo>& info) {
    if (!info) throw std::invalid_argument("[ShopIsoPanel] no town object to show");
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, ShopIsoPanel::SYMBOL);
    if (!movie) throw std::logic_error("[ShopIsoPanel] the shop library is not loaded");
    return movie;
}

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

// Works byte by byte. The `unsigned char` parameter matters: `toupper` has undefined behaviour for
// negative values, which bytes of UTF-8 letters would be where `char` is signed.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string withCommas(long long n) {
    return tarnwick::utils::StringUtils::addCommas(std::to_string(n));
}

void setShown(const std::shared_ptr<rt::DisplayObject>& object, bool shown) {
    if (object) object->setVisible(shown);
}

// Null when no popup is up or when the one shown is not a `QLMPopup`; the click handlers then open
// no overlay. The pointer is not owning, so use it at once and do not store it.
ui::QLMPopup* currentPopup() {
    return dynamic_cast<ui::QLMPopup*>(ui::QLMPopupManager::instance().currentPopup().get());
}

// May be null; the handlers then count the player's funds as zero.
model::User* player() {
    return model::UserManager::instance().user();
}

void trackEconomy(const char* action, const iso::QLMIsoObjectTileInfo& info) {
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Economy"}, {"action", action}, {"label", info.display()}, {"value", info.cost()}});
}

}  // namespace

// One unit only, rounded up, so the text does not promise less time than the build takes: 59 gives
// "59s", 61 gives "2m", 3600 gives "1h" and 3601 gives "2h". The hours are computed in `long long`
// because adding 3599 to a very large `int` would overflow.
std::string ShopIsoPanel::buildTimeText(int seconds) {
    if (seconds <= 0) return {};
    if (seconds < 60) return withCommas(seconds) + "s";
    if (seconds < 3600) return withCommas((seconds + 59) / 60) + "m";
    return withCommas((static_cast<long long>(seconds) + 3599) / 3600) + "h";
}

// A quantity of 3 adds " (x3)"; 1, 0 and the shop's -1 add nothing.
std::string ShopIsoPanel::nameText(const std::string& display, int quantity) {
    std::string name = display;
    if (quantity > 1) name += " (x" + std::to_string(quantity) + ")";
    // The one name that does not wrap well on the panel.
    if (name == "Pumpkin to Carriage") name = "Pumpkin to  Carriage";
    return name;
}

// The asset is tested as well as the child, so a lookup on a panel without an asset gives null.
std::shared_ptr<rt::DisplayObject> ShopIsoPanel::part(std::string_view name) const {
    return asset() ? findChild(*asset(), name) : nullptr;
}

std::shared_ptr<ui::QLMTextField> ShopIsoPanel::text(const char* child, std::string value,
                                                     const ui::QLMTextField::Style& s) {
    auto placeholder = part(child);
    return placeholder ? ui::QLMTextField::create(placeholder, std::move(value), s) : nullptr;
}

// `quantity` is -1 for an object offered in the shop and zero or more for one the player owns.
// Members are initialised in the order of their declaration, so `_info` must stay declared before
// `_tileId`, which reads it.
ShopIsoPanel::ShopIsoPanel(std::shared_ptr<const iso::QLMIsoObjectTileInfo> info, int quantity, int seconds,
                           int cost, int appeal, bool premium)
    : QLMAssetWrapper(panelMovie(info)),
      _info(std::move(info)),
      _tileId(_info->tileId()),
      _quantity(quantity),
      _price(cost),
      _premium(premium) {
    // Set before anything else because both `decideState` and the sell button block depend on it.
    _beacon = _info->belongsToSubgroup(iso::QLMIsoTileSubgroups::BEACON);
    ui::QLMTextField::Style style;
    style.bold = true;

    // 1-2. A sale shows its banner and price instead of the build time.
    auto& sales = data::SalesItemsLibrary::instance();
    // Only shop offers can be on sale; an owned object keeps its normal look even if its tile is
    // in the sales list.
    _onSale = _quantity == -1 && sales.isOnSale(_tileId);
    setShown(part("SaleIcon"), _onSale);
    auto saleText = part("SaleText");
    setShown(saleText, _onSale);
    if (_onSale) {
        if (saleText)
            if (auto layer = findChild(*saleText, "Layer 1")) {
                ui::QLMTextField::Style banner = style;
                banner.size = 32;
                banner.hAlign = rt::HAlign::Center;
                banner.vAlign = rt::VAlign::Center;
                _saleTxt = ui::QLMTextField::create(layer, localised("PURCHASE_SALE"), banner);
            }
        _oldPrice = cost;
        // From here on `_price` is what the player is asked to pay: it is the number shown and the
        // one `onTake` compares with the player's funds. Without a sale price it falls back to the
        // normal cost.
        _price = sales.salePrice(_tileId).value_or(cost);
        setShown(part("TimeIcon"), false);
        setShown(part("BuildTimeText"), false);
    } else if (seconds <= 0) {
        setShown(part("TimeIcon"), false);
        setShown(part("BuildTimeText"), false);
    } else {
        ui::QLMTextField::Style time = style;
        time.size = 18;
        time.hAlign = rt::HAlign::Right;
        _buildTimeTxt = text("BuildTimeText", buildTimeText(seconds), time);
    }

    // 4. Name.
    ui::QLMTextField::Style name = style;
    name.size = 18;
    name.hAlign = rt::HAlign::Center;
    name.heavyDropShadow = true;
    _nameTxt = text("NameText", nameText(_info->display(), _quantity), name);

    // 5. The satchel's icons and the lock's hidden text.
    for (const char* hidden : {"MutliplierIcon", "SwapperIcon", "MagnifyingIcon", "EnergyIcon", "SungemIcon",
                               "LockedTxt", "LockedBtn"})
        setShown(part(hidden), false);

    // 6. Price, and the old one struck through on sale.
    if (_price <= 0) {
        setShown(part("GoldIcon"), false);
        setShown(part("CostText"), false);
    } else {
        ui::QLMTextField::Style price = style;
        price.size = 24;
        price.hAlign = rt::HAlign::Right;
        _costTxt = text("CostText", withCommas(_price), price);
        if (_onSale && _oldPrice != 0 && _costTxt) {
            ui::QLMTextField::Style old = style;
            old.size = 20;
            _oldCostTxt = ui::QLMTextField::create(nullptr, withCommas(_oldPrice), old);
            // Beside the price and its currency icon, at the price's height.
            float left = _costTxt->x() + _costTxt->boxWidth();
            // The old price starts at the right edge of the price box, or 2 past the currency icon
            // if that reaches further. With the price at 50, a box of 60 and the icon's right edge
            // at 128, `left` goes from 110 to 130.
            if (auto icon = part(_premium ? "CrystalIcon" : "GoldIcon"); icon && icon->parent())
                left = std::max(left, icon->getBounds(icon->parent()).right() + 2);
            _oldCostTxt->setSize(_costTxt->boxWidth(), _costTxt->boxHeight());
            _oldCostTxt->setPosition(left, _costTxt->y());
            if (auto* parent = _costTxt->parent()) parent->addChild(_oldCostTxt);
            _strike = _oldCostTxt->addStrikeThrough();
        }
    }

    // 7. Appeal.
    if (appeal < 0) {
        setShown(part("TreeIcon"), false);
        setShown(part("EnchantmentText"), false);
    } else {
        ui::QLMTextField::Style plus = style;
        plus.size = 18;
        _appealTxt = text("EnchantmentText", "+" + withCommas(appeal), plus);
    }

    // 8-9. Buttons and the one text over the place or locked button.
    if (auto b = part("SellBtn")) _sellBtn = std::make_unique<ui::QLMButton>(b);
    if (auto b = part("PlaceBtn")) _placeBtn = std::make_unique<ui::QLMButton>(b);
    if (auto b = part("LockedBtn")) _lockedBtn = std::make_unique<ui::QLMButton>(b);
    std::string locked = localised("LOCKED");
    ui::QLMTextField::Style label = style;
    // Counts characters, not bytes, so a word of eight letters with an accent, nine bytes long,
    // still gets size 20. The size is chosen from the locked word and stays when `applyState` puts
    // the place word in the same field.
    label.size = rt::Utf8::length(locked) >= 9 ? 12 : 20;
    label.hAlign = rt::HAlign::Center;
    label.vAlign = rt::VAlign::Center;
    label.heavyDropShadow = true;
    _buttonTxt = text("PlaceTxt", upper(locked), label);

    // Must come before the next block, which reads `_state`, while `applyState` has to wait until
    // the buttons and texts are complete.
    decideState();

    // 10. Currency icons and the sell button.
    if (_state == State::Owned || _beacon) {
        setShown(part("GoldIcon"), false);
        setShown(part("CrystalIcon"), false);
        // Beacons cannot be sold, so even an owned one has its sell button hidden.
        if (_beacon) {
            if (_sellBtn) _sellBtn->asset()->setVisible(false);
        } else if (_sellBtn) {
            ui::QLMTextField::Style sell;
            sell.size = 20;
            sell.bold = true;
            sell.hAlign = rt::HAlign::Center;
            sell.vAlign = rt::VAlign::Center;
            sell.heavyDropShadow = true;
            _sellTxt = ui::QLMTextField::create(nullptr, localised("SHOP_SELL"), sell);
            auto& face = *_sellBtn->asset();
            if (_buttonTxt) _sellTxt->setSize(_buttonTxt->boxWidth(), _buttonTxt->boxHeight());
            // Bounds are taken in the parent's coordinates because the text becomes a sibling of
            // the button, not its child. With the button at 10, 80 wide, and a text box of 60, the
            // text goes to 20.
            rt::Rect b = face.getBounds(face.parent());
            _sellTxt->setPosition(b.x + (b.width - _sellTxt->boxWidth()) / 2,
                                  b.y + (b.height - _sellTxt->boxHeight()) / 2);
            // The text lies above the button and would otherwise catch the clicks meant for it.
            _sellTxt->setTouchable(false);
            if (auto* parent = face.parent()) parent->addChild(_sellTxt);
        }
    } else if (_premium) {
        if (auto frame = part("ShopPanel"))
            if (auto* movie = dynamic_cast<rt::anim::Movie*>(frame.get())) movie->gotoAndStop("premium");
        setShown(part("GoldIcon"), false);
        setShown(part("CrystalIcon"), true);
        if (_sellBtn) _sellBtn->asset()->setVisible(false);
    } else {
        setShown(part("GoldIcon"), true);
        setShown(part("CrystalIcon"), false);
        if (_sellBtn) _sellBtn->asset()->setVisible(false);
    }

    // 11. Only the buttons take touches and the lock buttons keep their brightness.
    if (auto t = part("LockedTxt")) t->setTouchable(false);
    if (_buttonTxt) _buttonTxt->setTouchable(false);
    if (_placeBtn) _placeBtn->setUseFilters(false);
    if (_lockedBtn) _lockedBtn->setUseFilters(false);

    // 12. Listeners. Each is a subscription in the wrapper's bag, which dispose clears, so no
    // button calls back into a disposed panel.
    if (_placeBtn)
        _subs += _placeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onTake(); });
    if (_lockedBtn) {
        _subs +=
            _lockedBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onLocked(); });
        // The seal fades out while the pointer is over the locked button and comes back when it
        // leaves.
        _subs +=
            _lockedBtn->addEventListener(AnimButtonEvent::BUTTON_ENTER, [this](rt::Event&) { fadeSeal(0); });
        _subs +=
            _lockedBtn->addEventListener(AnimButtonEvent::BUTTON_EXIT, [this](rt::Event&) { fadeSeal(1); });
    }
    if (_sellBtn)
        _subs += _sellBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onSell(); });

    // 13. The availability's buttons and marks.
    applyState();
}

// Ends the token that `later` and `startCrossFade` hold weakly, so a call still waiting in the
// juggler finds it gone and does not touch the destroyed panel.
ShopIsoPanel::~ShopIsoPanel() {
    _life.end();
}

// The order of the tests sets the priority. Ownership wins, even with a quantity of 0; then a
// beacon is free only if it is unlocked and not yet placed. The level applies to the remaining
// objects unless they are premium: at user level 5 an object of level 5 can be placed and one of
// level 6 is locked.
void ShopIsoPanel::decideState() {
    auto& landmarks = iso::LandmarkTracker::instance();
    if (_quantity > -1)
        _state = State::Owned;
    else if (_beacon)
        _state = !landmarks.isUnlocked(_tileId) || landmarks.isPlaced(_tileId) ? State::BeaconLocked
                                                                               : State::BeaconFree;
    else if (!_info->premium() && _info->level() > model::UserManager::instance().userLevel())
        _state = State::LevelLocked;
    else
        _state = State::Placeable;
}

void ShopIsoPanel::applyState() {
    _seal = part("LockedSealIcon");
    if (_seal) {
        _seal->setVisible(false);
        _seal->setTouchable(false);
    }
    // The place and locked buttons exclude each other. A locked panel keeps the locked word that
    // the constructor wrote, so only the other states set a new text below.
    bool locked = _state == State::BeaconLocked || _state == State::LevelLocked;
    if (_placeBtn) _placeBtn->asset()->setVisible(!locked);
    if (_lockedBtn) _lockedBtn->asset()->setVisible(locked);
    if (_buttonTxt) {
        if (_state == State::Owned)
            _buttonTxt->setText(localised("SHOP_PLACE"));
        else if (!locked)
            _buttonTxt->setText(upper(localised("SHOP_PLACE")));
    }
    // A locked beacon stops here: it gets no seal and no "get now" text, as `onLocked` offers no
    // paid unlock for beacons.
    if (_state != State::LevelLocked) return;
    if (_seal) _seal->setVisible(true);
    if (_buttonTxt) {
        ui::QLMTextField::Style s;
        s.size = 20;
        s.bold = true;
        s.hAlign = rt::HAlign::Center;
        s.vAlign = rt::VAlign::Center;
        s.heavyDropShadow = true;
        _getNowTxt = ui::QLMTextField::create(nullptr, upper(localised("GET_NOW")), s);
        _getNowTxt->copySizeProperties(*_buttonTxt);
        _getNowTxt->setTouchable(false);
        // Starts invisible, directly above the locked word and with the same box, so that the
        // cross-fade begins with the locked word fully shown.
        _getNowTxt->setAlpha(0);
        if (auto* parent = _buttonTxt->parent())
            parent->addChildAt(_getNowTxt, parent->getChildIndex(_buttonTxt.get()) + 1);
    }
    startCrossFade();
}

// One round waits, fades the "get now" text out, waits again, fades it in and then starts the next
// round. In the first round the text is already at 0, so the fade out only prolongs the locked
// word.
void ShopIsoPanel::startCrossFade() {
    if (!_getNowTxt || !_buttonTxt) return;
    auto getNow = _getNowTxt;
    std::weak_ptr<ui::QLMTextField> weakNow = getNow;
    std::weak_ptr<ui::QLMTextField> weakLocked = _buttonTxt;
    // Only one alpha is animated and the locked word takes the rest, so at 0.25 for one the other
    // has 0.75. The weak pointers keep this callback from holding the fields alive.
    auto follow = [weakNow, weakLocked] {
        auto now = weakNow.lock();
        auto locked = weakLocked.lock();
        if (now && locked) locked->setAlpha(1 - now->alpha());
    };
    auto out = std::make_shared<rt::Tween>(getNow, CROSS_FADE_SECONDS);
    out->setDelay(CROSS_FADE_WAIT);
    out->animate(getNow.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
    out->setOnUpdate(follow);
    auto in = std::make_shared<rt::Tween>(getNow, CROSS_FADE_SECONDS);
    in->setDelay(CROSS_FADE_WAIT);
    in->animate(getNow.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1);
    in->setOnUpdate(follow);
    // The token is tested before `isDisposed()`, since that call itself needs a living panel.
    // Without both tests the loop would start again on a panel that has been taken down.
    auto alive = _life.weak();
    in->setOnComplete([this, alive] {
        if (alive && !isDisposed()) startCrossFade();
    });
    out->setNextTween(in);
    StageContext::juggler().add(out);
}

// A fade still running is removed first; otherwise a quick enter and exit would leave two tweens
// pulling the alpha in opposite directions. The new one starts from whatever alpha the seal has
// reached.
void ShopIsoPanel::fadeSeal(float to) {
    if (!_seal) return;
    auto& juggler = StageContext::juggler();
    juggler.removeTweens(_seal);
    auto fade = std::make_shared<rt::Tween>(_seal, SEAL_SECONDS);
    fade->animate(_seal.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, to);
    juggler.add(fade);
}

// Disposes the previous icon before taking the new one; a null icon simply clears it.
void ShopIsoPanel::setIsoIcon(std::unique_ptr<TownObjectIcon> icon) {
    if (_icon) _icon->dispose();
    _icon = std::move(icon);
}

// Loading again replaces the icon. The placeholder is passed to `make` first and hidden
// afterwards.
void ShopIsoPanel::loadIcon() {
    auto placeholder = part("IsoIcon");
    if (!placeholder) return;
    setIsoIcon(TownObjectIcon::make(_tileId, placeholder, 0.2f));
    placeholder->setVisible(false);
    // Reads the button's visibility, which `applyState` has set in the constructor; a locked
    // object's picture is shown with reduced colour.
    bool locked = _lockedBtn && _lockedBtn->asset()->visible();
    if (_icon && locked)
        if (auto picture = _icon->picture())
            picture->setFilter(
                std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::saturation(-0.8f)));
}

// Does nothing while a sparkle is already running, so repeated calls do not stack emitters. The
// emitter is centred on the label in the coordinates of the label's parent, where the particle
// system is added too.
void ShopIsoPanel::sparkleBuildButton() {
    if (_sparkle || !_buttonTxt) return;
    auto* parent = _buttonTxt->parent();
    _sparkle = hog::ScreenParticles::make("UI_HIGHLIGHT_PARTICLE_XML", "CIRCLE_PARTICLE_IMG");
    if (!_sparkle) return;
    rt::Rect b = _buttonTxt->getBounds(parent);
    _sparkle->setEmitterX(b.x + b.width / 2);
    _sparkle->setEmitterY(b.y + b.height / 2);
    if (parent) parent->addChildAt(_sparkle, parent->getChildIndex(_buttonTxt.get()) + 1);
    StageContext::juggler().add(_sparkle);
    _sparkle->start();
}

// Undoes each step of `sparkleBuildButton`: the juggler and the display list each refer to the
// particle system, so it has to leave both. Clearing the pointer allows a new sparkle later.
void ShopIsoPanel::removeSparkle() {
    if (!_sparkle) return;
    _sparkle->stop(true);
    StageContext::juggler().remove(_sparkle.get());
    _sparkle->removeFromParent(true);
    _sparkle.reset();
}

// Measures the frame alone, so badges or particles reaching beyond it do not change the height
// reported to a layout.
float ShopIsoPanel::height() const {
    if (auto frame = part("ShopPanel")) return frame->height();
    return QLMAssetWrapper::height();
}

// Runs `act` from the juggler instead of inside the current event, so the popup can finish closing
// before listeners react. The call is dropped if the panel has been destroyed or disposed by then.
void ShopIsoPanel::later(std::function<void(ShopIsoPanel&)> act) {
    auto alive = _life.weak();
    StageContext::juggler().delayCall(
        [this, alive, act = std::move(act)] {
            if (alive && !isDisposed()) act(*this);
        },
        0);
}

void ShopIsoPanel::raiseBuy() {
    ShopEvent e(ShopEvent::BUY_ISO_OBJECT, _tileId);
    dispatchEvent(e);
}

void ShopIsoPanel::raiseCantAfford(bool premium, int needed) {
    QLMConfig::traceString("User attempted to purchase an item s/he couldn't afford:" + _tileId);
    ShopEvent e(ShopEvent::CANT_AFFORD, _tileId, false, {}, _info->display(), premium, needed);
    dispatchEvent(e);
}

// An owned object is placed without a price check. Otherwise funds equal to the price are enough,
// and a shortfall is reported as the missing amount: a price of 300 with 120 in hand asks for 180.
// Objects bought with premium currency also need a confirmation before the buy event is raised.
void ShopIsoPanel::onTake() {
    auto* user = player();
    bool premium = _info->premium();
    int funds = !user ? 0 : premium ? user->premiumCurrency : user->gameCurrency;
    bool owned = _state == State::Owned;
    if (!owned && funds < _price) {
        // The shortfall against the price shown, which is the price the placement takes.
        raiseCantAfford(premium, _price - funds);
        return;
    }
    if (owned || !premium) {
        raiseBuy();
        return;
    }
    auto* shown = currentPopup();
    if (!shown) return;
    auto item = data::Item::fromIsoTileInfo(iso::TownObjectCatalogue::townObjectOf(*_info));
    auto confirm = std::make_shared<SaleConfirmPopup>(item);
    // A plain pointer on purpose: a `shared_ptr` captured by the popup's own listener would form a
    // cycle and keep the popup alive.
    const SaleConfirmPopup* raw = confirm.get();
    _overlaySubs.clear();
    _overlaySubs += confirm->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
        bool ok = raw->choice() == std::string(ui::GenericSmallPopup::OK);
        _overlaySubs.clear();
        if (!ok) return;
        later([](ShopIsoPanel& panel) {
            panel.raiseBuy();
            trackEconomy("Premium ISO Purchased", *panel._info);
        });
    });
    shown->addOverlay(confirm);
}

void ShopIsoPanel::onLocked() {
    // Entering the button has faded the seal out, and a popup is about to cover the panel, so the
    // seal is restored without waiting for an exit event.
    fadeSeal(1);
    auto* shown = currentPopup();
    if (!shown) return;
    _overlaySubs.clear();
    if (_beacon) {
        auto& landmarks = iso::LandmarkTracker::instance();
        // The state is already known to be locked, so an unlocked beacon can only be one that is
        // placed; any other still needs more quests.
        const char* message =
            landmarks.isUnlocked(_tileId) ? "SHOP_BEACON_ALREADY_PLACED" : "SHOP_MORE_QUESTS_FOR_BEACON";
        shown->addOverlay(
            std::make_shared<ui::GenericSmallPopup>(std::nullopt, localised(message), localised("OK")));
        return;
    }
    auto object = iso::TownObjectCatalogue::find(_tileId);
    if (!object) return;
    auto popup = std::make_shared<LockedIsoPopup>(*object);
    const LockedIsoPopup* raw = popup.get();
    _overlaySubs += popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
        bool ok = raw->choice() == std::string(LockedIsoPopup::OK);
        _overlaySubs.clear();
        if (!ok) return;
        later([](ShopIsoPanel& panel) {
            // The balance is read when the answer is handled, not when the popup opens. The unlock
            // is paid in roses whatever the object's usual currency: a cost of 12 with 5 in hand
            // reports 7 missing.
            auto* user = player();
            int roses = user ? user->premiumCurrency : 0;
            int lockedCost = panel._info->lockedCost();
            if (roses < lockedCost) {
                panel.raiseCantAfford(true, lockedCost - roses);
                return;
            }
            panel.raiseBuy();
            trackEconomy("Iso Purchased", *panel._info);
            trackEconomy("Paid ISO Unlock", *panel._info);
            tarnwick::analytics::Analytics::instance().setProperty({{"Last Event", "Paid ISO Unlock"}});
        });
    });
    shown->addOverlay(popup);
}

// The popup shows the sell value as gold, and only an OK leads to the sale. That goes straight to
// the `UserManager` with the tile id, not through a shop event.
void ShopIsoPanel::onSell() {
    int value = _info->getSellCost();
    auto popup = std::make_shared<ui::GenericSmallPopup>(localised("SELL"), localised("SELL_FOR"),
                                                         localised("YES"), std::to_string(value), "Gold");
    const ui::GenericSmallPopup* raw = popup.get();
    _overlaySubs.clear();
    _overlaySubs += popup->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
        bool ok = raw->choice() == std::string(ui::GenericSmallPopup::OK);
        _overlaySubs.clear();
        if (ok) later([](ShopIsoPanel& panel) { model::UserManager::instance().onSellItem(panel._tileId); });
    });
    ui::QLMPopupManager::instance().showAtDeepest(popup);
}

// The popup's subscription goes first, so a popup still open can no longer answer to this panel.
// Whatever the juggler runs for the panel is removed while the pointers to its targets are still
// held, and the base class is disposed last.
void ShopIsoPanel::onDispose() {
    _overlaySubs.clear();
    removeSparkle();
    auto& juggler = StageContext::juggler();
    // Both halves of the cross-fade have this text as their target, so removing its tweens stops
    // the loop; the locked word has no tween of its own.
    if (_getNowTxt) juggler.removeTweens(_getNowTxt);
    if (_seal) juggler.removeTweens(_seal);
    if (_icon) {
        if (auto picture = _icon->picture()) picture->setFilter(nullptr);
        _icon->dispose();
        _icon.reset();
    }
    _subs.clear();
    for (auto* b : {_placeBtn.get(), _lockedBtn.get(), _sellBtn.get()})
        if (b) b->dispose();
    for (auto* t : {_nameTxt.get(), _buildTimeTxt.get(), _costTxt.get(), _oldCostTxt.get(), _appealTxt.get(),
                    _saleTxt.get(), _buttonTxt.get(), _getNowTxt.get(), _sellTxt.get()})
        if (t) t->removeFromParent(true);
    if (_strike) _strike->removeFromParent(true);
    _seal.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::popups::components
