// The town canvas: holds the town engine in a container of its own, builds the world of the
// player's own town or of a friend's town from the server's records and switches between them.
//
// A visit remembers the friend id it asked for: an answer for any other friend than the current
// neighbour (the player went home or on to another friend meanwhile) is dropped, and a refused
// visit goes back to the home state (the home town is still on screen) without telling the quests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/persist/UserTownTile.h"
#include "runtime/events/Event.h"

namespace rt {
class Stage;
class Sprite;
}  // namespace rt

namespace tarnwick::iso {
class IsoTileEvent;
}  // namespace tarnwick::iso

namespace qlm::iso {

// Raised on the quest bus when a friend's town has been shown.
class VisitNeighborEvent : public rt::Event {
public:
    static constexpr std::string_view VISIT_NEIGHBOR = "VisitNeighborEvent:VISIT_NEIGHBOR";
    static constexpr std::string_view PLACE_COMPLETE = "BuildEvent:PLACE_COMPLETE";
    explicit VisitNeighborEvent(persist::QLMFriend friendRecord)
        : rt::Event(std::string(VISIT_NEIGHBOR)), friendRecord(std::move(friendRecord)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<VisitNeighborEvent>(friendRecord);
    }
    persist::QLMFriend friendRecord;
};

class QLMStageIsoCanvas : public tarnwick::core::AnimMovieWrapper,
                          public std::enable_shared_from_this<QLMStageIsoCanvas> {
public:
    struct Hooks {
        // The empty world whose terrain every town stands on.
        std::function<std::shared_ptr<tarnwick::iso::IsoWorld>()> grayMap;
        std::shared_ptr<TownHud> hud;
        // The visit popup, with the bonus flags.
        std::function<void(const persist::QLMFriend&, bool gold, bool ink)> showVisitReward;
        std::function<void(const std::string& townName)> setTownName;
    };

    // The town engine class that Init makes; QLMIsoEngine when unset.
    using EngineClass =
        std::function<std::shared_ptr<QLMIsoEngine>(std::shared_ptr<rt::DisplayObjectContainer>, rt::Stage&)>;
    static EngineClass ENGINE_CLASS;

    // Reads the town's configuration and catalogues from the loaded assets "ISO_CONFIG_XML",
    // "ISO_TILES_XML" and "ISO_OBJECTS_XML" (an asset not loaded is skipped with a warning).
    QLMStageIsoCanvas(rt::Stage& stage, Hooks hooks);

    // Creates the engine and shows the player's own town.
    void Init();
    void visitNeighbor(const persist::QLMFriend& friendRecord);
    void goHome();

    const std::optional<persist::QLMFriend>& curNeighbor() const { return _curNeighbor; }
    const std::shared_ptr<QLMIsoEngine>& isoEngine() const { return _engine; }
    void onDispose() override;

private:
    void loadWorld(const std::vector<persist::UserTownTile>& records, int32_t seed);
    void neighborTownRetrieved(const rt::Value& result, double sentFriendId);
    void setHudMode(const std::string& mode);
    void onBuildComplete(const BuildEvent& event, bool bought);
    void onTilePlaced(const tarnwick::iso::IsoTileEvent& event);

    rt::Stage& _stage;
    Hooks _hooks;
    std::shared_ptr<rt::Sprite> _engineContainer;
    std::shared_ptr<QLMIsoEngine> _engine;
    std::optional<persist::QLMFriend> _curNeighbor;
};

}  // namespace qlm::iso
