// Drives construction in the player's own town. When the town loads it asks the game server for
// its clock once and puts every object view into its construction state from the server's
// creation dates; it does the same for an object just bought or moved, refreshes the beacons'
// meters when new staffing arrives, and raises the views' build events again from itself for the
// engine (BUILD_COMPLETE_CLICK, STAFFING_CLICK, BUY_BUILD_COMPLETE), with BUILD_INFO_LOADED once
// each application of build states is done.
//
// Classes of object: decorations and paths are never built; beacons wait for their staff; every
// other object is timed by its catalogue seconds. An object without a town tile record gets no
// build state. The controller keeps no state of its own per object: it lives in the model, the
// view and the server's record.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "com/tarnwick/iso/IsoBaseController.h"
#include "runtime/amf/Value.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::iso {
class IsoLayerView;
class IsoTileView;
}  // namespace tarnwick::iso

namespace qlm::iso {
class QLMIsoEngine;
class QLMIsoObjectTileView;
}  // namespace qlm::iso

namespace qlm::iso::engine {

class BuildController : public tarnwick::iso::IsoBaseController {
public:
    explicit BuildController(QLMIsoEngine& engine);
    ~BuildController() override;

    // Asks the server for its clock; the answer applies the build states.
    void applyBuildStates();
    // The walk over the town's views at the server's date (the answer of the clock).
    void applyBuildStatesAt(rt::Date serverNow);
    void updateStaffingStates();
    void handleTilePlaced(const std::shared_ptr<QLMIsoObjectTileView>& view);
    void handleTileMoved(const std::shared_ptr<QLMIsoObjectTileView>& view);
    void dispose() override;

    // Listeners the controller holds on views, for the tests' count.
    size_t listenerCount() const;

    // Seconds left at `serverNow` of a building created at `created` that takes `seconds`:
    // whole seconds gone cut toward zero, not capped.
    static int remainingSeconds(rt::Date created, rt::Date serverNow, int seconds);

private:
    enum Listen { CLICK = 1, STAFF = 2, BUY = 4 };
    void listen(const std::shared_ptr<QLMIsoObjectTileView>& view, int which);
    void resume(const std::shared_ptr<QLMIsoObjectTileView>& view);
    std::vector<std::shared_ptr<QLMIsoObjectTileView>> views() const;

    std::weak_ptr<tarnwick::iso::IsoLayerView> _objectLayerView;
    rt::LifeToken _life;
    struct Held {
        std::weak_ptr<QLMIsoObjectTileView> view;
        rt::Subscription click, staff, buy;
    };
    std::map<const QLMIsoObjectTileView*, Held> _held;
};

}  // namespace qlm::iso::engine
