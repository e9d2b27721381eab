/*
 * Sorts object views into unbuilt, beacon and timed ones and sets their construction pictures. The
 * walk at load works from the town records and the server's date, while placing and moving work
 * from the tile's own flags and timer. Views that then await a player's answer go through listen,
 * which relays their events from the controller. The layer is held weakly and read afresh for each
 * walk, and the life token guards the one asynchronous step, the clock's answer.
 */
#include "qlm/iso/engine/BuildController.h"

#include <cmath>
#include <unordered_map>

#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/QLMConfig.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/iso/engine/events/BuildInformationLoadedEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"

namespace qlm::iso::engine {

using events::BuildEvent;
using events::BuildInformationLoadedEvent;

namespace {

enum class Kind { Unbuilt, Beacon, Timed };

// Decoration and path are tested first, so an object that is also in the beacon subgroup still
// counts as unbuilt. Timed is what remains when no subgroup matches.
Kind kindOf(const QLMIsoObjectTileView& view) {
    const auto& info = *view.model()->info();
    if (info.belongsToSubgroup(QLMIsoTileSubgroups::DECORATION) ||
        info.belongsToSubgroup(QLMIsoTileSubgroups::PATH))
        return Kind::Unbuilt;
    return info.belongsToSubgroup(QLMIsoTileSubgroups::BEACON) ? Kind::Beacon : Kind::Timed;
}

persist::UserTownTile* recordOf(const QLMIsoObjectTileView& view) {
    return model::UserManager::instance().getTownTileAt(view.model()->x(), view.model()->z());
}

int secondsOf(const QLMIsoObjectTileView& view) {
    return view.objectInfo() ? view.objectInfo()->secondsToBuild() : 0;
}

// Packs x into the upper 32 bits and z into the lower. The unsigned cast keeps a negative z from
// spreading its sign bits over x: (1, -1) gives 0x1FFFFFFFF.
int64_t cellKey(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
}

// Ticks still to run: a timer of 60 repeats at count 45 gives 15. A tile without a timer gives 0,
// which resume treats as finished.
int countdownLeft(const QLMIsoObjectTile& tile) {
    return tile.buildTimer ? tile.buildTimer->repeatCount() - tile.buildTimer->currentCount() : 0;
}

void playBuildBegin() {
    tarnwick::sound::SoundManager::instance().playSfx("BUILD_BEGIN_SFX");
}

}  // namespace

// Without a world view or object layer the weak pointer stays empty, and the walks simply find no
// views.
BuildController::BuildController(QLMIsoEngine& engine) : IsoBaseController(&engine) {
    auto* world = engine.worldView();
    if (auto* layer = world ? world->getLayerView(tarnwick::iso::IsoTileTypes::OBJECT) : nullptr)
        _objectLayerView = std::static_pointer_cast<tarnwick::iso::IsoLayerView>(layer->shared_from_this());
}

BuildController::~BuildController() {
    _life.end();
}

// For a building created at 10,000 ms and a server date of 75,900 ms, 65 whole seconds have gone:
// a 100-second build has 35 left, a 60-second one -5. A server date before the creation date can
// give more than the full time.
int BuildController::remainingSeconds(rt::Date created, rt::Date serverNow, int seconds) {
    double elapsed = std::trunc((serverNow.ms - created.ms) / 1000);
    return seconds - static_cast<int>(elapsed);
}

// Returns strong pointers in a list of its own, so a walk keeps its views alive and does not
// iterate the layer's list while states change. Tiles of other view types are dropped by the cast.
std::vector<std::shared_ptr<QLMIsoObjectTileView>> BuildController::views() const {
    std::vector<std::shared_ptr<QLMIsoObjectTileView>> out;
    if (auto layer = _objectLayerView.lock())
        for (const auto& v : layer->tileViews())
            if (auto object = std::dynamic_pointer_cast<QLMIsoObjectTileView>(v)) out.push_back(object);
    return out;
}

// Adds only the listeners that are not yet active, so repeated calls for one view do not double a
// relay. It removes none: a view that had STAFF keeps it when later asked for CLICK alone.
void BuildController::listen(const std::shared_ptr<QLMIsoObjectTileView>& view, int which) {
    // The map is keyed by raw address, which a new view may reuse after an old one dies. Dropping
    // dead entries first keeps their old subscriptions from passing for the new view's.
    for (auto it = _held.begin(); it != _held.end();)
        it = it->second.view.expired() ? _held.erase(it) : std::next(it);
    auto& held = _held[view.get()];
    held.view = view;
    // Each handler raises the view's own event again; the subscriptions end with the controller.
    auto relay = [this](rt::Event& e) {
        if (e.type() == BuildEvent::BUY_BUILD_COMPLETE)
            QLMConfig::traceString("heard in BuildController, dispatching further");
        // The original is still being dispatched by the view, so a copy is raised here. A
        // BuildEvent's copy carries the tile view, which tells listeners which object it concerns.
        auto copy = e.clone();
        dispatchEvent(*copy);
    };
    if ((which & CLICK) && !held.click.active())
        held.click = view->addEventListener(BuildEvent::BUILD_COMPLETE_CLICK, relay);
    if ((which & STAFF) && !held.staff.active())
        held.staff = view->addEventListener(BuildEvent::STAFFING_CLICK, relay);
    if ((which & BUY) && !held.buy.active())
        held.buy = view->addEventListener(BuildEvent::BUY_BUILD_COMPLETE, relay);
}

size_t BuildController::listenerCount() const {
    size_t n = 0;
    // Entries of dead views stay in the map until the next listen call, so they are passed over
    // here.
    for (const auto& [_, held] : _held)
        if (!held.view.expired())
            n += static_cast<size_t>(held.click.active()) + held.staff.active() + held.buy.active();
    return n;
}

void BuildController::applyBuildStates() {
    auto alive = _life.weak();
    auto& db = services::DatabaseService::instance();
    if (!db.ready()) return;  // no game server: the objects keep their finished pictures
    db.call("getCurrentTime", [this, alive](const rt::Value& answer) {
        // The answer can come after dispose or destruction; both end the token, and this test must
        // stay ahead of any use of the controller.
        if (!alive) return;
        if (!answer.isDate()) {
            QLMConfig::traceString(
                "[BuildController] the server's clock answered no date; build states not applied");
            // Raised even though no state was applied, so that a listener waiting for the load to
            // finish can go on.
            BuildInformationLoadedEvent loaded{std::string(BuildInformationLoadedEvent::BUILD_INFO_LOADED)};
            dispatchEvent(loaded);
            return;
        }
        applyBuildStatesAt(answer.asDate());
    });
}

void BuildController::applyBuildStatesAt(rt::Date now) {
    // The player's records by cell, looked up once for the whole walk (a town holds thousands).
    std::unordered_map<int64_t, persist::UserTownTile*> byCell;
    // The pointers lead into townTiles itself and hold only while its elements stay in place. For
    // two records on one cell, emplace keeps the first.
    if (auto* user = model::UserManager::instance().user())
        for (auto& r : user->townTiles) byCell.emplace(cellKey(r.x, r.z), &r);
    for (const auto& view : views()) {
        Kind kind = kindOf(*view);
        if (kind == Kind::Unbuilt) continue;
        auto tile = view->objectTile();
        auto found = byCell.find(cellKey(view->model()->x(), view->model()->z()));
        auto* record = found == byCell.end() ? nullptr : found->second;
        if (!tile || !record) continue;
        if (kind == Kind::Beacon) {
            // Stands before the completion test, so a finished beacon gets its staffing
            // requirement too.
            if (!tile->staffingRequirement) tile->updateStaffingRequirement();
            if (record->completedDate) continue;
            if (tile->inFriendsRequiredState()) {
                view->applyStaffingState();
                listen(view, CLICK | STAFF | BUY);
            } else {
                view->showConstructionAsset();
                view->applyBuildDoneState();
                listen(view, CLICK | BUY);
            }
            continue;
        }
        if (record->completedDate) continue;
        // The view's own test of the record: still building strictly before created + build time.
        bool building = record->createdDate && now.ms < record->createdDate->ms + secondsOf(*view) * 1000.0;
        // Created at 10,000 ms with 60 seconds to build, an object is still building at 69,999 ms
        // with 1 second left and done at 70,000 ms. A record without a creation date counts as
        // done, so the date is dereferenced only when present.
        if (building) {
            view->applyBuildState(remainingSeconds(*record->createdDate, now, secondsOf(*view)));
        } else {
            view->showConstructionAsset();
            view->applyBuildDoneState();
        }
        listen(view, CLICK | BUY);
    }
    BuildInformationLoadedEvent loaded{std::string(BuildInformationLoadedEvent::BUILD_INFO_LOADED)};
    dispatchEvent(loaded);
}

void BuildController::updateStaffingStates() {
    for (const auto& view : views()) {
        if (kindOf(*view) != Kind::Beacon) continue;
        auto* record = recordOf(*view);
        auto tile = view->objectTile();
        if (!record || !tile) continue;
        // Recomputed before the state is asked, so that the test below sees the new staffing.
        tile->updateStaffingRequirement();
        if (tile->inFriendsRequiredState() && !record->completedDate) view->updateStaffingState();
    }
}

// Continues from the tile's own timer, not the server's clock. Callers must have checked that the
// view has an object tile.
void BuildController::resume(const std::shared_ptr<QLMIsoObjectTileView>& view) {
    int left = countdownLeft(*view->objectTile());
    if (left > 0) {
        view->applyBuildState(left);
        listen(view, CLICK);
        QLMConfig::traceString("adding event listener for this tile view");
        listen(view, BUY);
    } else {
        view->showConstructionAsset();
        view->applyBuildDoneState();
        listen(view, CLICK);
    }
}

void BuildController::handleTilePlaced(const std::shared_ptr<QLMIsoObjectTileView>& view) {
    auto tile = view ? view->objectTile() : nullptr;
    const auto* info = view ? view->objectInfo() : nullptr;
    if (!tile || !info) return;
    // Nothing to wait for, neither time nor staff: the completion click is raised at once from the
    // controller, without a listener on the view. This comes before the sorting by kind, so it
    // also covers decorations and paths.
    if (info->secondsToBuild() <= 0 && info->friends() <= 0) {
        view->playPlacedSound();
        BuildEvent click(std::string(BuildEvent::BUILD_COMPLETE_CLICK), view);
        dispatchEvent(click);
        return;
    }
    Kind kind = kindOf(*view);
    if (kind == Kind::Beacon) {
        if (tile->inFriendsRequiredState()) {
            view->applyStaffingState();
            playBuildBegin();
            listen(view, STAFF | CLICK);
        } else if (tile->inBuildState) {
            view->showConstructionAsset();
            view->applyStaffingDoneState();
            listen(view, CLICK);
        }
        return;
    }
    if (kind == Kind::Unbuilt) return;
    // No timer means the countdown has not begun, so it starts at the full catalogue time with the
    // opening sound. A tile that already has a timer resumes silently.
    if (!tile->buildTimer) {
        playBuildBegin();
        view->applyBuildState(info->secondsToBuild());
        listen(view, CLICK | BUY);
        return;
    }
    resume(view);
}

void BuildController::handleTileMoved(const std::shared_ptr<QLMIsoObjectTileView>& view) {
    auto tile = view ? view->objectTile() : nullptr;
    if (!tile) return;
    Kind kind = kindOf(*view);
    // Wanting staff is tested before the build flag, so a beacon with both set shows its staffing
    // state. A tile in neither state is left as it is.
    if (kind == Kind::Beacon && tile->inFriendsRequiredState()) {
        view->showConstructionAsset();
        view->applyStaffingState();
        listen(view, STAFF | CLICK);
    } else if (kind == Kind::Beacon && tile->inBuildState) {
        view->showConstructionAsset();
        view->applyStaffingDoneState();
        listen(view, CLICK);
    } else if (kind == Kind::Timed && tile->inBuildState) {
        resume(view);
    }
}

void BuildController::dispose() {
    // Ended first, so a late clock answer is ignored. Clearing the map then drops the
    // subscriptions, and with the layer reset later walks find nothing.
    _life.end();
    _held.clear();
    _objectLayerView.reset();
    IsoBaseController::dispose();
}

}  // namespace qlm::iso::engine
