/*
 * Fills the right-hand panel with the XP bar, the rose count and a settings drawer, and passes the
 * player's choices on to the sound manager, the user manager, the zoom controller and the town
 * engine. Stat events lead to refresh, which reads the current user afresh. The constructor
 * creates either the account button or the fullscreen button, depending on the build, so the other
 * pointer stays null and later code has to test for it. The drawer's slide locks its own button,
 * and enableButtons respects that lock.
 */
#include "qlm/iso/IsoHUDTopRight.h"

#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimCheckBox.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/QLMStage.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/DodevEdoroOfferSlider.h"
#include "qlm/popups/ExplanationPopups.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/QLMCheckBox.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/XPProgressBar.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using tarnwick::sound::SoundManager;
using tarnwick::sound::SoundTypes;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimCheckBoxEvent;

namespace {
// Decides which of the two button sets the constructor builds; each version other than these three
// gets the fullscreen button.
bool deviceBuild() {
    return QLMStage::VERSION == QLMStage::IOS || QLMStage::VERSION == QLMStage::ANDROID ||
           QLMStage::VERSION == QLMStage::AMAZON;
}
float panelWidth(const std::shared_ptr<rt::DisplayObject>& panel) {
    return panel->getBounds(panel.get()).width;
}
}  // namespace

IsoHUDTopRight::IsoHUDTopRight() : IsoHUDBar(art("TopRight"), {1, 0}, {0, 0}) {
    _asset = fluid()->getChildAt(0);
    // The offset pulls the panel left by its own width, so a 300-wide panel gets -300 +
    // fluidOffsetX. The width is measured in the panel's own coordinates, before any scale of its
    // parents.
    fluid()->setOffsetX(-panelWidth(_asset) + fluidOffsetX);
    const auto& panel = *_asset;

    _xpProgressBar = std::make_unique<ui::XPProgressBar>(part(panel, "XPBar"));
    // Hides the function figure() for the rest of the constructor, so the rose count is not
    // written here but by the refresh at the end.
    ui::QLMTextField::Style figure;
    figure.size = 24;
    figure.bold = true;
    figure.vAlign = rt::VAlign::Center;
    _crystalRosesTxt = ui::QLMTextField::create(part(panel, "roseTxt"), "", figure);
    _crystalRosesTxt->setAutoScale(false);
    _rose = part(panel, "RosesIcon");
    _xp = part(panel, "XPGraphic");

    _crystalRosesBtn = std::make_unique<ui::QLMButton>(part(panel, "AddRoses"));
    showOnHover(*_crystalRosesBtn, label(part(panel, "AddRoses_txt"), "UI_GET_MORE", 18));
    _subs += _crystalRosesBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [](rt::Event&) {
        popups::ScreenNeighbours::instance().showPurchaseList(popups::PurchaseList::Roses, nullptr);
    });

    if (auto sync = findChild(panel, "Sync_txt")) sync->setVisible(false);
    if (deviceBuild()) {
        // These children may be missing from the art, so they are looked up with findChild and
        // tested, unlike the parts the panel depends on.
        for (const char* hidden : {"syncBtn", "fullScreenBtn", "FullScreen_txt"})
            if (auto o = findChild(panel, hidden)) o->setVisible(false);
        _accountBtn = std::make_unique<ui::QLMButton>(part(panel, "accountSettingBtn"));
        _subs += _accountBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [](rt::Event&) {
            if (auto* root = IsoHUDNeighbours::instance().root())
                root->dispatchEventWith(QLMStage::ACCOUNT_SETTINGS);
        });
    } else {
        if (auto account = findChild(panel, "accountSettingBtn")) account->setVisible(false);
        _fullScreenButton = std::make_unique<ui::QLMButton>(part(panel, "fullScreenBtn"));
        // Goes with the listener below, which waits for NATIVE_CLICK where the other buttons use
        // BUTTON_CLICK.
        _fullScreenButton->dispatchNativeClick = true;
        showOnHover(*_fullScreenButton, label(part(panel, "FullScreen_txt"), "UI_FULLSCREEN", 16));
        _subs += _fullScreenButton->addEventListener(AnimButtonEvent::NATIVE_CLICK, [](rt::Event&) {
            IsoHUDNeighbours::instance().toggleFullscreen();
        });
    }

    // The names nest: the outer "settingsBar" holds the button and the closed background, and the
    // inner "settingsBar" is the part that slides.
    auto outer = part(panel, "settingsBar");
    _settingsButton = std::make_unique<ui::QLMButton>(part(*outer, "settings_btn"));
    showOnHover(*_settingsButton, label(part(panel, "Options_txt"), "UI_SETTINGS", 13));
    _subs += _settingsButton->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                               [this](rt::Event&) { toggleSettings(); });
    _closedBackground = part(*outer, "closedBackground");
    _innerBar = part(*outer, "settingsBar");

    auto& sound = SoundManager::instance();
    const auto* user = model::UserManager::instance().user();
    // The boxes take their state from the sound manager and the user before any listener is
    // attached, so setting them up does not write back to the profile. A box shows "on", the
    // opposite of muted. Without a user, animations appear unchecked.
    _soundToggle =
        std::make_unique<ui::QLMCheckBox>(part(*_innerBar, "Sound_btn"), !sound.isMuted(SoundTypes::SFX));
    _musicToggle =
        std::make_unique<ui::QLMCheckBox>(part(*_innerBar, "Music_btn"), !sound.isMuted(SoundTypes::MUSIC));
    _animationsToggle =
        std::make_unique<ui::QLMCheckBox>(part(*_innerBar, "Anim_btn"), user && user->animationsEnabled);
    // Turns the two events of a box into one call with true or false. The handler is copied into
    // both listeners, so it outlives this constructor, while the box reference is needed only
    // during the call.
    auto onSwitch = [this](ui::QLMCheckBox& box, std::function<void(bool)> changed) {
        _subs += box.addEventListener(AnimCheckBoxEvent::CHECKED, [changed](rt::Event&) { changed(true); });
        _subs +=
            box.addEventListener(AnimCheckBoxEvent::UNCHECKED, [changed](rt::Event&) { changed(false); });
    };
    onSwitch(*_soundToggle, [](bool on) {
        if (on)
            SoundManager::instance().unmute(SoundTypes::SFX);
        else
            SoundManager::instance().mute(SoundTypes::SFX);
        // The stored value is "muted", hence the negation: checking the box unmutes the effects
        // and stores false.
        model::UserManager::instance().updateUserSfxMuted(!on);
    });
    onSwitch(*_musicToggle, [](bool on) {
        if (on)
            SoundManager::instance().unmute(SoundTypes::MUSIC);
        else
            SoundManager::instance().mute(SoundTypes::MUSIC);
        model::UserManager::instance().updateUserMusicMuted(!on);
    });
    onSwitch(*_animationsToggle, [this](bool on) {
        if (on)
            animationsChecked();
        else
            animationsUnchecked();
    });

    _zoomIn = std::make_unique<ui::QLMButton>(part(*_innerBar, "ZoomIn_btn"));
    _zoomOut = std::make_unique<ui::QLMButton>(part(*_innerBar, "ZoomOut_btn"));
    _subs +=
        _zoomIn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { zoomBy(ZOOM_STEP); });
    _subs +=
        _zoomOut->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { zoomBy(-ZOOM_STEP); });

    addIconHandlers();
    // Either change runs the full refresh, so roses and XP are updated together.
    for (auto type : {events::UserStatChangeEvent::ROSES_CHANGE, events::UserStatChangeEvent::XP_CHANGE})
        _subs += model::UserManager::instance().addEventListener(type, [this](rt::Event&) { refresh(); });
    refresh();
}

IsoHUDTopRight::~IsoHUDTopRight() = default;

// Safe to call before a user is loaded: the rose count then shows the figure for 0. After disposal
// it does nothing.
void IsoHUDTopRight::refresh() {
    if (isDisposed()) return;
    if (_xpProgressBar) _xpProgressBar->refresh();
    const auto* user = model::UserManager::instance().user();
    if (_crystalRosesTxt) _crystalRosesTxt->setText(figure(user ? user->premiumCurrency : 0));
}

// The choice is stored even when no town engine exists; a running engine is told at once.
void IsoHUDTopRight::animationsChecked() {
    model::UserManager::instance().updateAnimationsEnabled(true);
    if (auto* engine = IsoHUDNeighbours::instance().engine()) engine->startAnimations();
}

void IsoHUDTopRight::animationsUnchecked() {
    model::UserManager::instance().updateAnimationsEnabled(false);
    if (auto* engine = IsoHUDNeighbours::instance().engine()) engine->stopAnimations();
}

// Slides the drawer by a fixed distance from where it stands, not to a fixed place. A bar resting
// at y 10 opens to 10 + SETTINGS_DROP and closes to 10 again, which holds only if each slide ends
// before the next begins. That is why the button is disabled for the length of the tween.
void IsoHUDTopRight::toggleSettings() {
    if (!_innerBar || !_settingsButton || _settingsButton->disabled()) return;
    _settingsButton->disable();
    _settingsOut = !_settingsOut;
    bool opening = _settingsOut;
    // The closed background leaves at the start of the opening but returns only when the closing
    // slide has ended, so it is not seen together with the moving drawer.
    if (opening) _closedBackground->setVisible(false);
    _settingsTween = std::make_shared<rt::Tween>(_innerBar, SETTINGS_SECONDS, "ease-in-out-sine");
    _settingsTween->animate(_innerBar.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY,
                            _innerBar->y() + (opening ? SETTINGS_DROP : -SETTINGS_DROP));
    auto alive = _life.weak();
    _settingsTween->setOnComplete([this, alive, opening] {
        if (!alive) return;
        // Clearing the tween also lifts the exception in enableButtons, which leaves the settings
        // button alone while this member is set.
        _settingsTween.reset();
        if (_settingsButton) _settingsButton->enable();
        if (!opening && _closedBackground) _closedBackground->setVisible(true);
    });
    tarnwick::ui::StageContext::juggler().add(_settingsTween);
}

// The step is added to the present zoom and the controller applies the limits, so no range is
// checked here.
void IsoHUDTopRight::zoomBy(double step) {
    auto& zoom = tarnwick::iso::IsoZoomController::instance();
    zoom.setAndLimitZoom(zoom.currentZoom() + step);
}

// Reacts to the start of a touch alone. Roses open the same currency explanation as the gold icon
// on the left; XP has its own.
void IsoHUDTopRight::iconTouch(rt::Event& e, bool roses) {
    auto& event = static_cast<rt::TouchEvent&>(e);
    auto* icon = roses ? _rose.get() : _xp.get();
    if (!event.getTouch(icon, rt::TouchPhase::Began)) return;
    if (roses)
        ui::QLMPopupManager::instance().showPopup(std::make_shared<popups::CurrencyExplanationPopup>());
    else
        ui::QLMPopupManager::instance().showPopup(std::make_shared<popups::XpExplanationPopup>());
}

// Called by the constructor and again by enableButtons; an icon with an active subscription is
// skipped, so one touch opens one popup.
void IsoHUDTopRight::addIconHandlers() {
    if (_rose && !_roseTouch.active())
        _roseTouch =
            _rose->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { iconTouch(e, true); });
    if (_xp && !_xpTouch.active())
        _xpTouch =
            _xp->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { iconTouch(e, false); });
}

void IsoHUDTopRight::enableButtons() {
    for (auto* b :
         {_fullScreenButton.get(), _settingsButton.get(), _crystalRosesBtn.get(), _accountBtn.get()})
        if (b && !(b == _settingsButton.get() && _settingsTween)) b->enable();
    addIconHandlers();
}

// Covers the purchase button, the account button and the two icons. Settings, fullscreen and zoom
// keep working.
void IsoHUDTopRight::disableButtons() {
    if (_crystalRosesBtn) _crystalRosesBtn->disable();
    if (_accountBtn) _accountBtn->disable();
    _roseTouch.cancel();
    _xpTouch.cancel();
}

// At most one offer is held at a time: a new call is ignored until the present slider reports
// itself released. The member keeps the slider so that onDispose can close it with the panel.
void IsoHUDTopRight::showDodevedoroOffer() {
    if (isDisposed()) return;
    if (_offer && !_offer->released()) return;
    _offer = std::make_shared<popups::DodevEdoroOfferSlider>();
    if (_offer->asset()) dynamic_cast<rt::DisplayObjectContainer&>(*_asset).addChild(_offer->asset());
}

void IsoHUDTopRight::onDispose() {
    // Ending the token first makes a late completion of the settings tween return before it
    // touches the button or the background.
    _life.end();
    _subs.clear();
    _roseTouch.cancel();
    _xpTouch.cancel();
    if (_settingsTween) _settingsTween->rewindAndDrop();
    _settingsTween.reset();
    if (_offer) _offer->dispose();
    _offer.reset();
    if (_xpProgressBar) _xpProgressBar->dispose();
    _xpProgressBar.reset();
    if (_crystalRosesTxt) _crystalRosesTxt->removeFromParent(true);
    _crystalRosesTxt.reset();
    // The list includes the button this build did not create, so each pointer is tested. The
    // buttons are let go without their art, which is part of the panel released below.
    for (auto* b :
         {&_crystalRosesBtn, &_accountBtn, &_fullScreenButton, &_settingsButton, &_zoomIn, &_zoomOut}) {
        if (*b) (*b)->disposeButtonButNotAsset();
        b->reset();
    }
    for (auto* c : {&_soundToggle, &_musicToggle, &_animationsToggle}) c->reset();
    _asset.reset();
    IsoHUDBar::onDispose();
}

}  // namespace qlm::iso
