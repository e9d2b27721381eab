/*
 * Offers a new player two ways in and carries the second one through account creation. onPlay()
 * asks the platform for an account named after the device id; onCreated() either finishes or, if
 * the account exists, signs in to it, and onSignedIn() takes that answer. Both successful paths
 * meet in finish(), which stores the sign-in, closes and announces NO_FACEBOOK. Showing the popup
 * also starts music and snow, whose particle systems are driven by the stage's juggler and must be
 * taken out of it again.
 */
#include "qlm/popups/FirstTimeSelectionPopup.h"

#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Library.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

// The button's label: a child of the button's movie, else of the screen.
std::shared_ptr<ui::QLMTextField> label(const rt::DisplayObject& screen, const rt::DisplayObject* button,
                                        std::string_view name, std::string text, float size) {
    auto style = whiteOutlined(size);
    // The text is copied here, since the second attempt on the screen itself may still need it.
    auto field = button ? textOver(*button, name, text, style) : nullptr;
    if (!field) field = textOver(screen, name, std::move(text), style);
    if (field) field->setTouchable(false);
    return field;
}

// Compares whole codes, so a code that merely contains the wanted one does not count.
bool hasCode(const std::vector<rt::Value>& errors, std::string_view code) {
    for (const auto& c : errorCodes(errors))
        if (c == code) return true;
    return false;
}

}  // namespace

FirstTimeSelectionPopup::FirstTimeSelectionPopup(const std::shared_ptr<rt::anim::Library>& library,
                                                 rt::LocalStorage& storage)
    : QLMPopup(libraryMovie(library, SYMBOL, "FirstTimeSelectionPopup"), std::nullopt, 1, true),
      _storage(storage) {
    background = std::string(ui::QLMPopupManager::LOADING_BACKGROUND);
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();

    auto facebookMovie = child("Facebook_btn");
    auto playMovie = child("Play_btn");
    _facebookTxt =
        label(m, facebookMovie.get(), "FacebookPlay_txt", l10n.getString("CONNECT_WITH_FACEBOOK"), 17);
    _playTxt = label(m, playMovie.get(), "PlayWithoutFB_txt", l10n.getString("UI_REALMS"), 36);
    auto style = whiteOutlined(36);
    // The description shares the labels' white style but trades the outline for a heavy shadow and
    // hangs from the top of its box.
    style.outline = false;
    style.vAlign = rt::VAlign::Top;
    style.heavyDropShadow = true;
    _description = textOver(m, "Description_txt", l10n.getString("FIRSTPOPUP_TITLE"), style);
    if (_description) _description->setTouchable(false);

    if (facebookMovie) {
        _facebookBtn = std::make_unique<ui::QLMButton>(facebookMovie);
        _subs += _facebookBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            // The popup is closed before the choice is announced, so the listener can go on to the
            // login at once.
            close();
            dispatchEventWith(FACEBOOK);
        });
    }
    if (playMovie) {
        _playBtn = std::make_unique<ui::QLMButton>(playMovie);
        _subs += _playBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onPlay(); });
    }
}

// Covers a popup destroyed without onDispose(). After onDispose() the list is already empty and
// this does nothing.
FirstTimeSelectionPopup::~FirstTimeSelectionPopup() {
    stopEmitters();
}

void FirstTimeSelectionPopup::onPopupShown() {
    auto& sound = tarnwick::sound::SoundManager::instance();
    sound.playMusic("HO_PEACEFUL", 0, std::numeric_limits<int>::max());
    sound.playSfx("WHITE_RABBIT_3");
    // Music and sound are requested on each showing, but the snow is started only when none is
    // running; otherwise a second showing would double it.
    if (_emitters.empty()) {
        startEmitter("FIRST_POPUP_SNOW_PARTICLE_XML", "SNOW_IMG");
        startEmitter("FIRST_POPUP_SNOW_2_PARTICLE_XML", "CIRCLE_PARTICLE_IMG");
    }
}

// Builds one particle system from a loaded description and texture, places it at the top middle of
// the stage and starts it. Whatever fails on the way leaves the popup without this system but
// otherwise working.
void FirstTimeSelectionPopup::startEmitter(const std::string& description, const std::string& texture) {
    auto* movie = dynamic_cast<rt::DisplayObjectContainer*>(asset().get());
    if (!movie) return;
    auto xml = tarnwick::loading::LoadedXml::find(description);
    auto image = tarnwick::loading::GlobalLoader::instance().getTexture(texture);
    if (!xml || !image) return;  // the particles are decoration: without their assets there are none
    // The description is held as parsed XML while the particle system reads text, so it is written
    // out again first.
    std::ostringstream text;
    xml->save(text);
    std::shared_ptr<rt::particles::ParticleSystem> system;
    try {
        system = std::make_shared<rt::particles::ParticleSystem>(text.str(), image);
    } catch (const rt::particles::ParticleFormatError&) {
        // A description that cannot be read is treated like a missing one.
        return;
    }
    // The emitter's position counts in the movie's own coordinates, so the stage point has to be
    // converted. On a stage 1024 wide the point is (512, 0); in a movie drawn at double size from
    // the stage's origin, that becomes (256, 0).
    auto top = movie->globalToLocal({tarnwick::ui::StageContext::stageWidth() / 2, 0});
    system->setEmitterX(top.x);
    system->setEmitterY(top.y);
    system->start();
    system->populate(PARTICLES_AT_ONCE);
    // Index 0 puts the snow behind the movie's other children, so it does not cover the texts and
    // buttons.
    movie->addChildAt(system, 0);
    tarnwick::ui::StageContext::juggler().add(system);
    _emitters.push_back(std::move(system));
}

void FirstTimeSelectionPopup::stopEmitters() {
    for (auto& system : _emitters) {
        system->stop(true);
        // The juggler has its own entry for the system. Taking it only off the display would leave
        // it being advanced.
        tarnwick::ui::StageContext::juggler().remove(system.get());
        system->removeFromParent(true);
    }
    _emitters.clear();
}

void FirstTimeSelectionPopup::onPlay() {
    std::string deviceId = storedDeviceId(_storage);
    if (deviceId.empty()) {
        // The root stores the device id at start; without one no account can be made.
        showUnknownError();
        return;
    }
    // The answer can arrive after the popup is gone. The callback holds a weak pointer, so it
    // neither keeps the popup alive nor touches a dead one; a late answer is dropped.
    std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
    halcyra::platform::P2::instance().createAccount(
        deviceId, deviceId, deviceId, deviceId,
        [weak, deviceId](const std::optional<std::vector<rt::Value>>& errors) {
            if (auto self = std::static_pointer_cast<FirstTimeSelectionPopup>(weak.lock()))
                self->onCreated(errors, deviceId);
        });
    // Counts the press and not its outcome: it is sent whatever the platform answers, but not when
    // the device id is missing.
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Player"}, {"action", "Login without Facebook button clicked"}});
}

void FirstTimeSelectionPopup::onCreated(const std::optional<std::vector<rt::Value>>& errors,
                                        const std::string& deviceId) {
    // No error list and an empty one both mean success.
    if (!errors || errors->empty()) {
        finish(deviceId);
        return;
    }
    if (hasCode(*errors, "SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS") ||
        hasCode(*errors, "SET_USERNAME_ERROR_USERNAME_ALREADY_EXISTS")) {
        // This device made its account before: sign in to it.
        std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
        // This is the only second attempt. onSignedIn() has no further fallback, so a refusal
        // there ends in the error message and cannot loop.
        halcyra::platform::P2::instance().loginEmailAndDevice(
            deviceId, deviceId, [weak, deviceId](const std::optional<std::vector<rt::Value>>& answer) {
                if (auto self = std::static_pointer_cast<FirstTimeSelectionPopup>(weak.lock()))
                    self->onSignedIn(answer, deviceId);
            });
        return;
    }
    showUnknownError();
}

void FirstTimeSelectionPopup::onSignedIn(const std::optional<std::vector<rt::Value>>& errors,
                                         const std::string& deviceId) {
    if (!errors || errors->empty())
        finish(deviceId);
    else
        showUnknownError();
}

// Stores the sign-in before announcing it, so whoever hears NO_FACEBOOK already finds it in the
// storage.
void FirstTimeSelectionPopup::finish(const std::string& deviceId) {
    storeEmailSignIn(_storage, deviceId);
    close();
    dispatchEventWith(NO_FACEBOOK);
}

// The message is shown without closing this screen, so the player can press a button again
// afterwards.
void FirstTimeSelectionPopup::showUnknownError() {
    auto& l10n = tarnwick::utils::Localization::instance();
    ui::QLMPopupManager::instance().showAtDeepest(
        std::make_shared<LoadingMessagePopup>(l10n.getString("OOPS"), l10n.getString("ERROR_UNKNOWN"), true));
}

void FirstTimeSelectionPopup::onDispose() {
    _subs.clear();
    // The snow is a child of the movie, so it is taken out before the base class disposes that
    // movie.
    stopEmitters();
    for (auto* t : {_facebookTxt.get(), _playTxt.get(), _description.get()})
        if (t) t->removeFromParent(true);
    if (_facebookBtn) _facebookBtn->dispose();
    if (_playBtn) _playBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
