/*
 * Shows a town object and leads it through construction. applyBuildState or applyStaffingState
 * swaps the finished picture for a building site with a countdown or a staffing meter; when that
 * is over, applyBuildDoneState offers a button, and completeBuild brings the finished picture
 * back. A click on the button raises an event and does not complete the build itself. The
 * countdown, the staffing record and the construction flag live in the tile, while the panels lie
 * in the overlay layer, outside the view, and have to be placed and removed separately. Borders
 * and the selection glow fade on the shared animation clock.
 */
#include "qlm/iso/QLMIsoObjectTileView.h"

#include <cmath>
#include <sstream>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/BuildTimer.h"
#include "qlm/iso/HudPanels.h"
#include "qlm/iso/IsoTileLoader.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "qlm/iso/StaffingMeter.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Image.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using engine::events::BuildEvent;
using tarnwick::iso::IsoConfig;
using tarnwick::iso::IsoTileTypes;

namespace {

constexpr double FADE_SECONDS = 0.2;

// With no user loaded, animations count as on.
bool animationsOn() {
    const auto* user = model::UserManager::instance().user();
    return !user || user->animationsEnabled;
}

bool inOwnTown() {
    return !model::UserManager::instance().neighborTown.has_value();
}

tarnwick::iso::IsoWorldView* worldView() {
    auto engine = QLMIsoEngine::current();
    return engine ? engine->worldView() : nullptr;
}

rt::DisplayObjectContainer* overlayLayer() {
    auto* world = worldView();
    return world ? world->getLayerView(IsoTileTypes::OVERLAY) : nullptr;
}

// Dividing by the zoom cancels it for a panel inside the zoomed world: zoom 0.5 and an interface
// scale of 1 give a panel scale of 2. The result holds for the zoom at the time of the call, so a
// panel scaled earlier does not follow a later zoom.
float panelScale() {
    return static_cast<float>(1 / tarnwick::iso::IsoZoomController::instance().currentZoom() *
                              tarnwick::conf::PellSettings::uiScale);
}

// A particle effect from a loaded description and texture, started for `seconds`; it leaves its
// parent, its clock and the display list once its last particle is gone. None when either asset
// is missing or the description is malformed.
std::shared_ptr<rt::particles::ParticleSystem> particles(const std::string& xmlId,
                                                         const std::string& textureId, double seconds) {
    auto description = tarnwick::loading::LoadedXml::find(xmlId);
    if (!description) return nullptr;
    auto texture = tarnwick::loading::GlobalLoader::instance().getTexture(textureId);
    if (!texture) return nullptr;
    // The particle system takes its description as text, so the loaded document is written back
    // into a string.
    std::ostringstream xml;
    description->save(xml);
    std::shared_ptr<rt::particles::ParticleSystem> system;
    try {
        system = std::make_shared<rt::particles::ParticleSystem>(xml.str(), texture);
    } catch (const rt::particles::ParticleFormatError&) {
        return nullptr;
    }
    // The system stores the subscription made below. With a strong pointer in the listener it
    // would own itself and not be freed, so the listener holds a weak one and locks it while it
    // takes the system apart.
    std::weak_ptr<rt::particles::ParticleSystem> weak = system;
    system->subscriptions() += system->addEventListener(rt::Event::COMPLETE, [weak](rt::Event&) {
        auto s = weak.lock();
        if (!s) return;
        if (auto* clock = tarnwick::iso::IsoTileView::animationClock()) clock->remove(s.get());
        s->removeFromParent(true);
    });
    if (auto* clock = tarnwick::iso::IsoTileView::animationClock()) clock->add(system);
    system->start(seconds);
    return system;
}

// Fades an alpha over 0.2 s on the animation clock (at once without one), then calls `done`.
void fade(const std::shared_ptr<void>& target, std::function<float()> get, std::function<void(float)> set,
          float to, std::function<void()> done) {
    // In the case without a clock, `done` runs before this function returns, so a caller must have
    // set up the state that `done` uses before it calls.
    auto* clock = tarnwick::iso::IsoTileView::animationClock();
    if (!clock) {
        set(to);
        if (done) done();
        return;
    }
    auto tween = std::make_shared<rt::Tween>(target, FADE_SECONDS);
    tween->animate(std::move(get), std::move(set), to);
    if (done) tween->setOnComplete(std::move(done));
    clock->add(tween);
}

}  // namespace

// This function and SceneOpen are variables that can be replaced or emptied. Their users test them
// first and take an empty clock as time 0 and an empty SceneOpen as no open scene.
std::function<double()> QLMIsoObjectTileView::Clock = [] {
    return tarnwick::core::FrameTicker::current().nowMs();
};

std::function<bool()> QLMIsoObjectTileView::SceneOpen = [] {
    return QLMStage::exists() && QLMStage::instance().hogController() != nullptr;
};

// Gives views something to subscribe to even without a stage. A subscription stays with the
// dispatcher it was made on, so a view created before the stage does not hear the stage's events.
rt::EventDispatcher& QLMIsoObjectTileView::rootEvents() {
    static rt::EventDispatcher standIn;
    if (QLMStage::exists()) return QLMStage::instance();
    return standIn;
}

// One value for all views, so the pause between selection sounds holds across tiles and not for
// each tile by itself.
double& QLMIsoObjectTileView::lastSound() {
    static double last = 0;
    return last;
}

QLMIsoObjectTileView::QLMIsoObjectTileView(std::shared_ptr<QLMIsoObjectTile> tile, bool inStore)
    : IsoTileView(std::move(tile), inStore) {
    // The tile has been moved into the base, so from here on it is reached through the model. Its
    // description must not be null, since isPath dereferences it.
    if (isPath()) _model->setFlipped(false);
    stopAnimationIfOff();
    // Cancelled with the view's disposal.
    _reactivateSub =
        rootEvents().addEventListener(QLMStage::ISO_REACTIVATE, [this](rt::Event&) { reloadTextures(); });
}

QLMIsoObjectTileView::~QLMIsoObjectTileView() = default;

// Null when the model is some other kind of tile; the construction methods test for that before
// they touch its state.
std::shared_ptr<QLMIsoObjectTile> QLMIsoObjectTileView::objectTile() const {
    return std::dynamic_pointer_cast<QLMIsoObjectTile>(model());
}

// The pointer is owned by the model's description and must not be kept beyond it. It is null for a
// description without the game's economy, and callers then fall back to values such as an empty
// name or 0 seconds.
const QLMIsoObjectTileInfo* QLMIsoObjectTileView::objectInfo() const {
    return dynamic_cast<const QLMIsoObjectTileInfo*>(_model->info().get());
}

bool QLMIsoObjectTileView::isPath() const {
    return _model->info()->belongsToSubgroup(QLMIsoTileSubgroups::PATH);
}

void QLMIsoObjectTileView::stopAnimationIfOff() {
    if (isPath() || !animationsOn()) stopAnimation();
}

// Needs the view to be owned by a shared pointer already, so it cannot be used from the
// constructor. The local pointer also keeps the view alive while the listeners run.
void QLMIsoObjectTileView::raise(std::string_view type) {
    auto self = std::static_pointer_cast<tarnwick::iso::IsoTileView>(shared_from_this());
    BuildEvent event(std::string(type), self);
    dispatchEvent(event);
}

// ---- panels in the overlay layer

void QLMIsoObjectTileView::placePanel(rt::DisplayObject& panel) {
    // The panel is not a child of the view, so the view's position is copied and raised by half
    // the site picture: with the view at y 200 and a picture 80 high, the panel goes to 160. The
    // placing must be repeated when the view moves or the picture changes.
    float half = _buildAsset ? _buildAsset->height() / 2 : 0;
    panel.setPosition(x(), y() - half);
}

void QLMIsoObjectTileView::updateBuildTimerPosition() {
    if (_buildTimer && _buildTimer->asset()) placePanel(*_buildTimer->asset());
}

void QLMIsoObjectTileView::updateStaffingMeterPosition() {
    if (_staffingMeter && _staffingMeter->asset()) placePanel(*_staffingMeter->asset());
}

void QLMIsoObjectTileView::updateBuildButtonPosition() {
    if (_buildBtn && _buildBtn->asset()) placePanel(*_buildBtn->asset());
}

// Without a world the panel is scaled but not shown. A panel added with `culled` set also enters
// the cull bucket and has to be taken out through uncull before it is disposed, as the removal of
// the button and of the meter does.
void QLMIsoObjectTileView::addToOverlay(const std::shared_ptr<rt::DisplayObject>& panel, bool culled) {
    if (!panel) return;
    panel->setScaleX(panelScale());
    panel->setScaleY(panelScale());
    if (auto* overlay = overlayLayer()) {
        overlay->addChild(panel);
        if (culled) worldView()->addToCullBucket(panel);
    }
}

void QLMIsoObjectTileView::uncull(const rt::DisplayObject& panel) {
    if (auto* world = worldView()) world->removeFromCullBucket(panel);
}

// ---- construction picture

void QLMIsoObjectTileView::dropBuildAsset() {
    if (!_buildAsset) return;
    // The clock lets go of the movie first, so that it does not go on advancing a picture that has
    // been dropped.
    if (auto* clock = animationClock())
        if (auto* movie = dynamic_cast<rt::MovieClip*>(_buildAsset.get())) clock->remove(movie);
    _buildAsset->removeFromParent(true);
    _buildAsset.reset();
}

void QLMIsoObjectTileView::showConstructionAsset() {
    const auto& info = *_model->info();
    auto site = QLMIsoTileFactory::getBuildAsset(info.width(), info.depth());
    dropBuildAsset();
    // The finished picture leaves the view but stays in _container, from where completeBuild puts
    // it back. This happens before the test for a site picture, so without one the view shows
    // neither.
    if (_container && _container->parent() == this) removeChild(_container.get());
    if (!site) return;
    // A mirrored picture extends to the left of its x, so the shift below changes sign with the
    // scale: a site 120 wide moves by -60, or by +60 when flipped, and covers the same span either
    // way. Vertically, a height of 100 and a tile height of 40 raise it by 50 - 20 = 30.
    if (_model->flipped()) site->setScaleX(-site->scaleX());
    float half = std::abs(site->width()) / 2;
    site->setX(site->x() + (site->scaleX() < 0 ? half : -half));
    site->setY(site->y() - (site->height() / 2 - IsoConfig::instance().tileHeight() / 2.0f));
    addChild(site);
    // A site with a single frame, or one shown while animations are off, stays still and is not
    // put on the clock.
    if (auto* clock = animationClock(); clock && site->numFrames() > 1 && animationsOn()) {
        site->play();
        clock->add(site);
    }
    _buildAsset = site;
}

// ---- the countdown

void QLMIsoObjectTileView::listenToCountdown() {
    // Old subscriptions go first, so a second call does not make the view hear a tick twice. The
    // countdown belongs to the tile and may be shared with its copies: dropping a subscription
    // silences this view and leaves the countdown running.
    auto tile = objectTile();
    _tickSub = {};
    _doneSub = {};
    if (!tile || !tile->buildTimer) return;
    using tarnwick::utils::ExtendedTimer;
    // Cancelled with the view's disposal or the end of the countdown.
    _tickSub = tile->buildTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER,
                                                  [this](rt::Event&) { onCountdownTick(); });
    _doneSub = tile->buildTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE,
                                                  [this](rt::Event&) { onCountdownComplete(); });
}

// `_buildTimer` is the panel and the tile's `buildTimer` is the countdown. The countdown ticks
// once a second, so 60 repeats with 15 done leave 45 seconds. The full build time is passed as
// well, because the repeat count holds just the seconds that were left when the countdown was
// made.
void QLMIsoObjectTileView::onCountdownTick() {
    auto tile = objectTile();
    if (!_buildTimer || !tile || !tile->buildTimer) return;
    const auto& timer = *tile->buildTimer;
    int seconds = objectInfo() ? objectInfo()->secondsToBuild() : 0;
    _buildTimer->updateProgress(
        BuildTimer::timeText(timer.repeatCount() - timer.currentCount()),
        BuildTimer::progressFraction(timer.currentCount(), timer.repeatCount(), seconds));
}

// In a neighbour's town the panel disappears and nothing more happens. In the user's own town the
// ready state is applied before the event is raised, so listeners find the view already waiting
// for its completion.
void QLMIsoObjectTileView::onCountdownComplete() {
    _tickSub = {};
    _doneSub = {};
    removeBuildTimer();
    if (!inOwnTown()) return;
    applyBuildDoneState();
    raise(BuildEvent::BUILD_TIMER_DONE);
}

// The panel has to be stored before the first tick, which returns early without one; that tick
// fills in the time at once instead of a second later. The panel starts hidden, and showHover and
// hideHover report the pointer to it.
void QLMIsoObjectTileView::makeBuildTimer() {
    auto tile = objectTile();
    if (!tile) return;
    auto timer = std::make_shared<BuildTimer>(tile);
    setBuildTimer(timer);
    onCountdownTick();
    addToOverlay(timer->asset(), false);
    updateBuildTimerPosition();
    timer->setVisible(false);
}

// The site picture comes first because the panel is placed by its height, and the countdown must
// exist before the view can listen to it.
void QLMIsoObjectTileView::applyBuildState(int secondsLeft) {
    auto tile = objectTile();
    if (!tile) return;
    tile->inBuildState = true;
    showConstructionAsset();
    // A countdown that the tile already carries, as a copy of a moved building does, keeps running
    // and `secondsLeft` is ignored. A new one gets a tick for each second left, so 90 seconds make
    // 90 ticks, and a negative rest counts as 0.
    if (!tile->buildTimer) {
        tile->buildTimer = std::make_shared<tarnwick::utils::ExtendedTimer>(1000, std::max(0, secondsLeft));
        tile->buildTimer->start();
    }
    listenToCountdown();
    removeBuildTimer();
    makeBuildTimer();
}

// Swaps the subscription together with the panel but does not dispose the old panel, so
// removeBuildTimer should run first when one is shown.
void QLMIsoObjectTileView::setBuildTimer(std::shared_ptr<BuildTimer> timer) {
    _timerBoughtSub = {};
    _buildTimer = std::move(timer);
    if (_buildTimer)
        _timerBoughtSub = _buildTimer->addEventListener(BuildEvent::BUY_BUILD_COMPLETE,
                                                        [this](rt::Event&) { onBoughtCompletion(); });
}

// Removes the panel alone; the tile's countdown goes on. The member is emptied before the
// disposal, so code that runs during it already sees a view without a panel.
void QLMIsoObjectTileView::removeBuildTimer() {
    _timerBoughtSub = {};
    if (!_buildTimer) return;
    auto timer = std::move(_buildTimer);
    _buildTimer.reset();
    timer->dispose();
}

// The build is completed before the event is raised, so listeners see a finished tile, with its
// countdown and placing time gone.
void QLMIsoObjectTileView::onBoughtCompletion() {
    _tickSub = {};
    _doneSub = {};
    // Keep the view alive while the completion runs its listeners.
    auto self = shared_from_this();
    completeBuild();
    raise(BuildEvent::BUY_BUILD_COMPLETE);
}

// ---- ready to complete

void QLMIsoObjectTileView::applyBuildDoneState() {
    // Can be called again while a button is shown, as reloadTextures does: the old button and an
    // earlier wait are dropped first, so there is one button or one wait at a time. The tile still
    // counts as under construction until completeBuild runs.
    _readyToComplete = true;
    if (auto tile = objectTile()) tile->inBuildState = true;
    removeBuildButton();
    _reloadedSub = {};
    if (SceneOpen && SceneOpen()) {
        // The town's textures may be gone while a scene is open: the button waits for them.
        _reloadedSub = rootEvents().addEventListener(QLMStage::ISO_ASSETS_RELOADED, [this](rt::Event&) {
            _reloadedSub = {};
            applyBuildDoneState();
        });
        return;
    }
    showBuildButton();
}

// Without an economy description the button shows an empty name and +0.
void QLMIsoObjectTileView::showBuildButton() {
    auto movie = hud::symbol("BuildComplete");
    auto button = std::make_shared<ui::QLMButton>(movie);
    button->setUseFilters(false);
    const auto* info = objectInfo();
    if (auto level = button->child("Level_txt")) level->setVisible(false);
    _btnTitle = ui::QLMTextField::create(button->child("name_txt"), info ? info->display() : "",
                                         hud::style(20, true, true));
    if (_btnTitle) _btnTitle->setName("titleText");
    _btnAppeal = ui::QLMTextField::create(button->child("Enchantment_txt"),
                                          "+" + std::to_string(info ? info->appeal() : 0),
                                          hud::style(18, true, false));
    _btnComplete =
        ui::QLMTextField::create(button->child("complete_txt"),
                                 tarnwick::utils::Localization::instance().getString("BUILDING_COMPLETE"),
                                 hud::style(24, true, false, rt::HAlign::Center, rt::VAlign::Top));
    if (_btnComplete) _btnComplete->setName("completeText");
    // Stored before it is placed, because updateBuildButtonPosition works on the stored button. It
    // is added as culled, which removeBuildButton undoes.
    setBuildButton(button);
    updateBuildButtonPosition();
    addToOverlay(button->asset(), true);
}

void QLMIsoObjectTileView::setBuildButton(std::shared_ptr<ui::QLMButton> button) {
    _buttonSub = {};
    _buildBtn = std::move(button);
    if (_buildBtn)
        _buttonSub = _buildBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                                 [this](rt::Event&) { onBuildButtonClick(); });
}

// Safe to call without a button. The cull bucket and the clock release the picture while it still
// exists, and the text fields are disposed ahead of the button that holds them.
void QLMIsoObjectTileView::removeBuildButton() {
    _buttonSub = {};
    if (!_buildBtn) return;
    auto button = std::move(_buildBtn);
    _buildBtn.reset();
    if (button->asset()) {
        uncull(*button->asset());
        if (auto* clock = animationClock())
            if (auto* movie = dynamic_cast<rt::Animatable*>(button->asset().get())) clock->remove(movie);
    }
    hud::disposeText(_btnTitle);
    hud::disposeText(_btnAppeal);
    hud::disposeText(_btnComplete);
    button->dispose();
    // The button may be removed from inside its own click: it is kept until the next removal.
    _retiredButton = std::move(button);
}

// Handles two cases. Normally the click raises the event for this view. When this view is the one
// being placed, the click first confirms the placement and then passes the event on for the view
// that now stands at that spot. The local pointer keeps this view alive even if the confirmation
// releases it.
void QLMIsoObjectTileView::onBuildButtonClick() {
    auto self = std::static_pointer_cast<QLMIsoObjectTileView>(shared_from_this());
    const auto* info = objectInfo();
    if (info && info->friends() > 0)
        tarnwick::analytics::Analytics::instance().track(
            {{"category", "Game"}, {"action", "Beacon Staffing Complete"}, {"label", info->tileId()}});
    auto engine = QLMIsoEngine::current();
    auto* placement = engine ? engine->placementController() : nullptr;
    if (placement && placement->tileToPlaceView().get() == this) {
        if (!placement->placementIsValid(*_model)) return;
        // Noted before the confirmation, which may change or discard the tile being placed; the
        // search below depends on these coordinates.
        int cx = _model->x(), cz = _model->z();
        placement->confirmPlacement();
        auto* objects =
            engine->worldView() ? engine->worldView()->getLayerView(IsoTileTypes::OBJECT) : nullptr;
        if (!objects) return;
        // The placed object is a different view with the same coordinates, so this view itself is
        // skipped. If no other view stands there, no event is raised.
        for (const auto& v : objects->tileViews()) {
            auto placed = std::dynamic_pointer_cast<QLMIsoObjectTileView>(v);
            if (!placed || placed.get() == this || placed->model()->x() != cx || placed->model()->z() != cz)
                continue;
            // Sent from this view, so its own listeners receive it, but it carries the placed view
            // as its subject. The loop ends right after, so it does not go on through a list that
            // a listener may have changed.
            BuildEvent click(std::string(BuildEvent::BUILD_COMPLETE_CLICK), placed);
            dispatchEvent(click);
            placed->removeBuildButton();
            return;
        }
        return;
    }
    raise(BuildEvent::BUILD_COMPLETE_CLICK);
}

// Skips the tracking and the placement handling of a click. The button goes after the listeners
// have run, whatever they did.
void QLMIsoObjectTileView::onCompleteBuildFromQuestMenu() {
    auto self = shared_from_this();
    raise(BuildEvent::BUILD_COMPLETE_CLICK);
    removeBuildButton();
}

// ---- staffing

void QLMIsoObjectTileView::applyStaffingState() {
    // Can be repeated: an existing meter is replaced. The site picture is shown first because the
    // meter is placed by its height.
    auto tile = objectTile();
    if (!tile) return;
    showConstructionAsset();
    tile->inBuildState = true;
    removeStaffingMeter();
    // The meter is given a reference to this view and must not outlive it; onDispose therefore
    // removes it.
    auto meter = std::make_shared<StaffingMeter>(objectInfo() ? objectInfo()->display() : "", *this);
    meter->updateStaffingValues(tile->positionsFilled(), tile->friendsRequired());
    setStaffingMeter(meter);
    updateStaffingMeterPosition();
    addToOverlay(meter->asset(), true);
}

// Like setBuildTimer, this does not dispose the meter it replaces. A meter without a staff button
// is shown but raises no staffing event.
void QLMIsoObjectTileView::setStaffingMeter(std::shared_ptr<StaffingMeter> meter) {
    _staffSub = {};
    _staffingMeter = std::move(meter);
    if (_staffingMeter && _staffingMeter->staffBtn())
        _staffSub = _staffingMeter->staffBtn()->addEventListener(
            tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
            [this](rt::Event&) { raise(BuildEvent::STAFFING_CLICK); });
}

// Works from the record held by the tile, so that record must be brought up to date before the
// call. With 3 of 5 positions filled the meter is refreshed; with 5 of 5 it gives way to the ready
// button. An object that needs no staff goes straight to the button.
void QLMIsoObjectTileView::updateStaffingState() {
    auto tile = objectTile();
    if (!tile) return;
    tile->inBuildState = true;
    if (tile->inFriendsRequiredState()) {
        if (_staffingMeter)
            _staffingMeter->updateStaffingValues(tile->positionsFilled(), tile->friendsRequired());
        return;
    }
    applyStaffingDoneState();
}

void QLMIsoObjectTileView::applyStaffingDoneState() {
    removeStaffingMeter();
    applyBuildDoneState();
}

// Same order as for the other panels: the member is emptied, the cull bucket lets go, and the
// disposal comes last.
void QLMIsoObjectTileView::removeStaffingMeter() {
    _staffSub = {};
    if (!_staffingMeter) return;
    auto meter = std::move(_staffingMeter);
    _staffingMeter.reset();
    if (meter->asset()) uncull(*meter->asset());
    meter->dispose();
}

// True as well for an object that needs no staff, since 0 positions filled meet 0 required.
bool QLMIsoObjectTileView::isFullyStaffed() const {
    auto tile = objectTile();
    return tile && tile->positionsFilled() >= tile->friendsRequired();
}

// Tells whether the object is still being built by the server's time. It goes by the user's town
// record at the tile's position and not by the tile's own placing time; without a record or a
// creation date the answer is no.
bool QLMIsoObjectTileView::checkBuildState(rt::Date serverNow) const {
    auto* record = model::UserManager::instance().getTownTileAt(_model->x(), _model->z());
    if (!record || !record->createdDate) return false;
    int seconds = objectInfo() ? objectInfo()->secondsToBuild() : 0;
    // Multiplying by a double matters: 30 days are 2,592,000 seconds, and their milliseconds would
    // overflow a 32-bit int. At the exact end time the build no longer counts as running.
    return serverNow.ms < record->createdDate->ms + seconds * 1000.0;
}

// ---- completion

void QLMIsoObjectTileView::completeBuild() {
    // The wait for reloaded textures is cancelled along with the flag; otherwise a later reload
    // would bring the button back on a finished building.
    _readyToComplete = false;
    _reloadedSub = {};
    removeBuildButton();
    removeBuildTimer();
    auto tile = objectTile();
    if (tile) {
        _tickSub = {};
        _doneSub = {};
        // The countdown is stopped, not just released: copies of the tile may hold it too, and it
        // would keep ticking for them.
        if (tile->buildTimer) tile->buildTimer->stop();
        tile->buildTimer.reset();
    }
    dropBuildAsset();
    if (tile) {
        tile->inBuildState = false;
        tile->timeCreated.reset();
    }
    // The finished picture goes back in at the bottom, so children added meanwhile, such as a
    // border, stay in front of it.
    if (_container && _container->parent() != this) addChildAt(_container, 0);
    // Paths are completed without sound or particles.
    if (isPath()) return;
    tarnwick::sound::SoundManager::instance().playSfx("BUILD_COMPLETE_SFX");
    if (!_container) return;
    for (const char* id : {"ISO_COMPLETE_1_PARTICLE_XML", "ISO_COMPLETE_2_PARTICLE_XML"}) {
        auto system = particles(id, "STAR_PARTICLE_IMG", 2);
        if (!system) continue;
        // Both effects start in the middle of the finished picture and run for two seconds. One
        // whose assets are missing is skipped and the other still plays.
        system->setPosition(_container->width() / 2, _container->height() / 2);
        _container->addChild(system);
    }
}

// The first matching group decides, so an object listed both as a path and as a decoration sounds
// like a path. One in none of these groups is placed silently.
void QLMIsoObjectTileView::playPlacedSound() {
    const auto& info = *_model->info();
    const char* sound = nullptr;
    if (info.belongsToSubgroup(QLMIsoTileSubgroups::PATH))
        sound = "ISO_PATH_PLACED";
    else if (info.belongsToSubgroup("magical"))
        sound = "ISO_MAGICAL_PLACED";
    else if (info.belongsToSubgroup(QLMIsoTileSubgroups::DECORATION))
        sound = "ISO_DECORATION_PLACED";
    if (sound) tarnwick::sound::SoundManager::instance().playSfx(sound);
}

// ---- pointer over

void QLMIsoObjectTileView::showHover() {
    auto tile = objectTile();
    const auto* info = objectInfo();
    auto engine = QLMIsoEngine::current();
    bool placing = engine && engine->placementController() && engine->placementController()->inPlacement();
    bool scene = SceneOpen && SceneOpen();
    // The panel is for finished objects with some appeal, and not during a placement or over an
    // open scene. The last test keeps a repeated call from adding a second panel over the first.
    if (tile && info && !scene && info->appeal() > 0 && !tile->inStaffingState() && !tile->inBuildState &&
        !placing && !_enchantmentHover) {
        auto panel = hud::symbol("EnchantmentHover");
        auto find = [&panel](std::string_view name) {
            return tarnwick::core::AnimMovieWrapper::findChild(*panel, name);
        };
        // Measured in the container's own space. The panel sits above the object by the picture's
        // height and half a tile: a picture 100 high and a tile height of 40 lift it by 120.
        rt::Rect picture = _container ? _container->getBounds(_container.get()) : rt::Rect{};
        panel->setPosition(x(), y() - (picture.height + IsoConfig::instance().tileHeight() / 2.0f));
        if (auto level = find("Level_txt")) level->setVisible(false);
        _hoverTitle =
            ui::QLMTextField::create(find("Title_txt"), info->display(), hud::style(20, true, true));
        if (_hoverTitle) _hoverTitle->setName("titleText");
        _hoverAppeal = ui::QLMTextField::create(find("Appeal_txt"), "+" + std::to_string(info->appeal()),
                                                hud::style(18, true, false));
        if (_hoverAppeal) _hoverAppeal->setName("appealText");
        _enchantmentHover = panel;
        addToOverlay(panel, false);
    }
    // Counted even when no appeal panel was shown. hideHover takes the count back, so the two
    // calls have to come in pairs.
    if (_buildTimer) _buildTimer->addOverCount();
}

void QLMIsoObjectTileView::hideHover() {
    const auto* info = objectInfo();
    if (info && info->appeal() > 0 && _enchantmentHover) {
        hud::disposeText(_hoverTitle);
        hud::disposeText(_hoverAppeal);
        _enchantmentHover->removeFromParent(true);
        _enchantmentHover.reset();
    }
    if (_buildTimer) _buildTimer->removeOverCount();
}

// ---- picture

void QLMIsoObjectTileView::setAsset(std::shared_ptr<rt::TextureAtlas> atlas, bool flag) {
    // The base takes the atlas first; after that the animation is stopped if the user has it off.
    // The event comes last, so listeners find the new picture in place.
    IsoTileView::setAsset(std::move(atlas), flag);
    if (!animationsOn()) stopAnimation();
    IsoTileLoadEvent loaded{std::string(IsoTileLoadEvent::ASSET_SET)};
    dispatchEvent(loaded);
}

void QLMIsoObjectTileView::startAnimation(bool flag) {
    if (isPath()) return;
    IsoTileView::startAnimation(flag);
}

// Keeps the rule set in the constructor: a path stays unflipped whatever the caller asks for.
void QLMIsoObjectTileView::flip() {
    if (isPath()) return;
    IsoTileView::flip();
}

void QLMIsoObjectTileView::reloadTextures() {
    // Noted before the base reloads, so that the view knows afterwards whether the finished
    // picture must stay hidden.
    bool siteShown = _buildAsset != nullptr;
    IsoTileView::reloadTextures();
    stopAnimationIfOff();
    // The base puts a fresh picture container in the view: while construction is shown it stays out.
    if (siteShown && _container && _container->parent() == this) removeChild(_container.get());
    // The panel that is present tells which state to rebuild, and the picture comes before the
    // panel because it sets the position. The tile's countdown is left alone. A view still waiting
    // to show its button has none of these panels and keeps its current site picture.
    if (_buildTimer) {
        showConstructionAsset();
        removeBuildTimer();
        makeBuildTimer();
    } else if (_buildBtn) {
        showConstructionAsset();
        applyBuildDoneState();
    } else if (_staffingMeter) {
        showConstructionAsset();
        applyStaffingState();
    }
}

// Callers must expect null: there is no bitmap for a path or while the site picture is shown.
const rt::Bitmap* QLMIsoObjectTileView::getBitmapData() {
    if (_buildAsset || isPath()) return nullptr;
    return IsoTileView::getBitmapData();
}

// The panels are tried first because they can reach beyond the picture. A hidden countdown or
// meter does not catch the pointer.
bool QLMIsoObjectTileView::checkIn(rt::Point p) {
    if (_buildTimer && _buildTimer->visible() && _buildTimer->checkIn(p)) return true;
    if (_staffingMeter && _staffingMeter->visible() && _staffingMeter->checkIn(p)) return true;
    if (_buildBtn && hud::onStage(_buildBtn->asset(), p)) return true;
    if (hud::onStage(_enchantmentHover, p)) return true;
    // The construction picture is hit by its bounds.
    if (_buildAsset) return _buildAsset->getBounds(nullptr).contains(p);
    return IsoTileView::checkIn(p);
}

// ---- border, arrows and selection

void QLMIsoObjectTileView::drawBorder(const std::string& texture, float offset, float lift, bool extended,
                                      bool mirrorBack) {
    // A border drawn again replaces the old one at once.
    for (auto* s : {&_back, &_front})
        if (*s) {
            (*s)->removeFromParent(true);
            s->reset();
        }
    // Two sprites hold the border, so that the object can stand between them: one goes to the
    // bottom of the view and the other on top.
    _back = std::make_shared<rt::Sprite>();
    _front = std::make_shared<rt::Sprite>();
    for (auto* s : {&_back, &_front}) {
        (*s)->setY(lift);
        (*s)->setTouchable(false);
    }
    addChildAt(_back, 0);
    addChild(_front);
    // The provider maps the atlas when its sheet is listed; the loader has it anyway.
    auto atlas = tarnwick::iso::TileAssetProvider::instance().getAsset(texture);
    auto piece = atlas ? atlas->getTexture(texture) : nullptr;
    // With the piece in neither place the two sprites stay empty, but they are still added and
    // faded, so grid can hang its arrows on them.
    if (!piece)
        if (auto loaded = tarnwick::loading::GlobalLoader::instance().getTextureAtlas(texture))
            piece = loaded->getTexture(texture);
    const auto& info = *_model->info();
    bool flipped = _model->flipped();
    // Flipping swaps the two sides of the footprint. Width 2 and depth 3 give a = 3 and b = 2, or
    // a = 2 and b = 3 when flipped.
    int a = flipped ? info.width() : info.depth(), b = flipped ? info.depth() : info.width();
    float tw = static_cast<float>(IsoConfig::instance().tileWidth());
    float th = static_cast<float>(IsoConfig::instance().tileHeight());
    if (piece) {
        float w = static_cast<float>(piece->width()), h = static_cast<float>(piece->height());
        float e = extended ? tw / 2 : tw, f = extended ? 0 : th / 2;
        // An extended border starts one step early and ends one step late on each of its four
        // edges. A 2 by 3 footprint takes 10 pieces normally and 18 when extended.
        int from = extended ? -1 : 0, grow = extended ? 1 : 0;
        // A negative scale mirrors the piece around its own position, so it then extends to the
        // left or upwards from there. The positions computed below allow for that.
        auto lay = [&](rt::Sprite& into, float px, float py, bool mirrorX, bool mirrorY) {
            auto image = std::make_shared<rt::Image>(piece);
            image->setPosition(px, py);
            if (mirrorX) image->setScaleX(-1);
            if (mirrorY) image->setScaleY(-1);
            into.addChild(image);
        };
        // The front edges climb from the lower corner, half a tile sideways and half a tile up for
        // each step. With a tile of 100 by 50, a piece of 60 by 40 and no offset, the left edge
        // starts at (-60, -15) and goes on at (-110, -40); the right edge mirrors it.
        for (int i = from; i < b + grow; ++i)
            lay(*_front, -(i * tw / 2 + w - offset), -((i - 1) * th / 2 + h), false, false);
        for (int i = from; i < a + grow; ++i)
            lay(*_front, i * tw / 2 + w - offset, -((i - 1) * th / 2 + h), true, false);
        // The back edges start where the front ones end: this one is shifted by b steps to the
        // left corner and climbs to the right, and the next is shifted by a steps and climbs to
        // the left. With `mirrorBack` the pieces are turned upside down and moved to make up for
        // it.
        for (int i = from; i < a + grow; ++i) {
            float px = (i - b) * tw / 2 + w - offset, py = -((i - 1 + b) * th / 2 + h);
            if (mirrorBack)
                lay(*_back, px - (w - 21 + e), py + (h + 7 - f), false, true);
            else
                lay(*_back, px, py, true, false);
        }
        for (int i = from; i < b + grow; ++i) {
            float px = -((i - a) * tw / 2 + w - offset), py = -((i - 1 + a) * th / 2 + h);
            if (mirrorBack)
                lay(*_back, px + (w - 21 + e), py + (h + 7 - f), true, true);
            else
                lay(*_back, px, py, false, false);
        }
    }
    // Both halves start invisible. There is nothing to do once they have faded in, so no callback
    // is given.
    for (auto& s : {_back, _front}) {
        s->setAlpha(0);
        rt::Sprite* raw = s.get();
        fade(
            s, [raw] { return raw->alpha(); }, [raw](float v) { raw->setAlpha(v); }, 1, nullptr);
    }
}

void QLMIsoObjectTileView::removeBorder() {
    for (auto* s : {&_back, &_front}) {
        // Taken out of the member before the fade, so drawBorder can put up a new border while the
        // old one is still fading and does not touch it.
        auto sprite = std::move(*s);
        s->reset();
        if (!sprite) continue;
        rt::Sprite* raw = sprite.get();
        // The callback holds weak pointers, so a waiting fade keeps neither the view nor the
        // sprite alive through it, and one that ends after the view is gone does no harm.
        std::weak_ptr<rt::Sprite> weak = sprite;
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        fade(
            sprite, [raw] { return raw->alpha(); }, [raw](float v) { raw->setAlpha(v); }, 0,
            [weak, self] {
                if (auto faded = weak.lock(); faded && faded->parent()) faded->removeFromParent(true);
                if (auto view = std::static_pointer_cast<QLMIsoObjectTileView>(self.lock())) view->fadeDone();
            });
    }
}

// Each finished fade-out of a deselection counts down here, and the last one takes the glow filter
// off. The count does not go below 0, because ungrid also ends up here without having set it.
void QLMIsoObjectTileView::fadeDone() {
    if (_fadeOutSelectionCount > 0) --_fadeOutSelectionCount;
    if (_fadeOutSelectionCount == 0 && _glow) {
        setFilter(nullptr);
        _glow.reset();
    }
}

void QLMIsoObjectTileView::grid() {
    // Must come first: it creates the two sprites that the arrows are added to. As their children,
    // the arrows fade and disappear together with the border.
    gridNoArrows();
    const auto& info = *_model->info();
    bool flipped = _model->flipped();
    // Kept as floats so that the quarters below are not cut off: with b = 2, (b - 1) / 4 is 0.25,
    // where whole numbers would give 0.
    float a = static_cast<float>(flipped ? info.width() : info.depth());
    float b = static_cast<float>(flipped ? info.depth() : info.width());
    float tw = static_cast<float>(IsoConfig::instance().tileWidth());
    float th = static_cast<float>(IsoConfig::instance().tileHeight());
    struct Spot {
        const char* name;
        bool front;
        float x;
        // A function, because the arrow's height is known only once its symbol has been created.
        std::function<float(float)> y;
    };
    // Each arrow is centred along its edge. With a = 3, b = 1 and a tile of 100 by 50, the
    // south-east arrow stands at x 50 and is raised by 25 on top of its own part. On a single tile
    // the side terms vanish and all four stand at x 0.
    Spot spots[] = {
        {"IsoMoveArrow_SW", true, -(b - 1) / 4 * tw,
         [&](float h) { return -(h / 2 + 7) - (b - 1) / 4 * th; }},
        {"IsoMoveArrow_SE", true, (a - 1) / 4 * tw, [&](float h) { return -(h / 2 + 7) - (a - 1) / 4 * th; }},
        {"IsoMoveArrow_NW", false, (a - 1) / 4 * tw - (b - 1) / 2 * tw,
         [&](float h) { return -h / 2 - ((a - 1) / 4 * th + (b - 1) / 2 * th); }},
        {"IsoMoveArrow_NE", false, -((b - 1) / 4 * tw - (a - 1) / 2 * tw),
         [&](float h) { return -h / 2 - ((b - 1) / 4 * th + (a - 1) / 2 * th); }},
    };
    for (const auto& s : spots) {
        auto symbol = tarnwick::ui::UiLibraries::create("ISO_HUD", s.name);
        if (!symbol) continue;
        symbol->setName(s.name);
        symbol->setPosition(s.x, s.y(symbol->height()));
        (s.front ? _front : _back)->addChild(symbol);
    }
}

void QLMIsoObjectTileView::gridNoArrows() {
    drawBorder("griddingEffect", 7, 42, true, true);
}

void QLMIsoObjectTileView::ungrid() {
    removeBorder();
}

void QLMIsoObjectTileView::select() {
    if (!drawsSelection()) return;
    // The glow starts invisible and is faded up below, together with the border.
    _glow = std::make_shared<rt::GlowFilter>(SELECT_GLOW, 0.0f, 5.0f);
    setFilter(_glow);
    const auto& info = *_model->info();
    if (auto dust = particles("SELECT_ISO_XML", "DUST_IMG", 0.125)) {
        // The dust grows with the footprint: an object two tiles wide gets it at double size.
        dust->setScale(static_cast<float>(info.width()));
        addChildAt(dust, 0);
    }
    drawBorder("SelectOver", 0, 3, false, false);
    rt::GlowFilter* glow = _glow.get();
    fade(
        _glow, [glow] { return glow->glowAlpha(); }, [glow](float v) { glow->setGlowAlpha(v); }, 2, nullptr);
    double now = Clock ? Clock() : 0;
    // The time is noted when the sound plays, not at every selection, so quick selections in a row
    // still sound once per gap.
    if (now - lastSound() > SELECT_SOUND_GAP_MS) {
        tarnwick::sound::SoundManager::instance().playSfx("ISO_SELECTED");
        lastSound() = now;
    }
}

void QLMIsoObjectTileView::deselect() {
    if (!drawsSelection()) return;
    // Three fades must end before the filter may go: the glow and the two border halves. The count
    // is set before they start because without a clock each ends inside its own call, taking it
    // from 3 to 2, 1 and 0.
    _fadeOutSelectionCount = 3;
    if (_glow) {
        rt::GlowFilter* glow = _glow.get();
        std::weak_ptr<rt::DisplayObject> self = weak_from_this();
        fade(
            _glow, [glow] { return glow->glowAlpha(); }, [glow](float v) { glow->setGlowAlpha(v); }, 0,
            [self] {
                if (auto view = std::static_pointer_cast<QLMIsoObjectTileView>(self.lock())) view->fadeDone();
            });
    } else {
        // With no glow to fade, its share of the count is settled at once.
        fadeDone();
    }
    removeBorder();
}

// ---- disposal

void QLMIsoObjectTileView::onDispose() {
    // The listeners hold a bare pointer to this view, so they are dropped here. The tile's
    // countdown is not stopped, since a copy of the tile may still be using it.
    _tickSub = {};
    _doneSub = {};
    // The filter comes off the view before the glow is released.
    if (_glow) setFilter(nullptr);
    _glow.reset();
    // The panels lie in the overlay layer and would not go with the view's children, so they are
    // removed by hand, while the world and the clock can still be reached through the view.
    removeStaffingMeter();
    removeBuildButton();
    hud::disposeText(_hoverTitle);
    hud::disposeText(_hoverAppeal);
    if (_enchantmentHover) _enchantmentHover->removeFromParent(true);
    _enchantmentHover.reset();
    if (auto* world = worldView()) world->removeFromCullBucket(*this);
    _reactivateSub = {};
    _reloadedSub = {};
    _timerBoughtSub = {};
    dropBuildAsset();
    // The base comes last, because the steps above still use the view's own parts.
    IsoTileView::onDispose();
}

}  // namespace qlm::iso
