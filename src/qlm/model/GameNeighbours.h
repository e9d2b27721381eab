// The parts of the game that the player model and the catalogues call but do not own: the game
// root's announcements, the quest bus, the popups they open, sound effects, the town's object
// descriptions and the full-screen state. The shell installs the hooks; a missing hook means "not
// there" and the call does nothing (a lookup finds nothing).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/Scene.h"
#include "qlm/data/TownObjectInfo.h"
#include "runtime/events/Event.h"

namespace qlm::model {

class GameNeighbours : public tarnwick::core::Singleton<GameNeighbours> {
public:
    // Event names announced on the game root.
    static constexpr std::string_view SCENE_UNLOCK_EVENT = "sceneUnlock";
    static constexpr std::string_view OUT_OF_ENERGY_EVENT = "outOfEnergy";
    static constexpr std::string_view FACEBOOK_LOGIN = "facebookLogin";
    static constexpr std::string_view INITIAL_LOAD_FINISHED = "initialLoadFinished";

    struct Hooks {
        std::function<void(std::string_view type)> announceOnRoot;
        std::function<void(rt::Event& event)> questDispatch;
        // Queues the scene-unlocked popup; `closed` gets the player's choice ("OK" to see the map).
        std::function<void(const data::Scene& scene, std::function<void(const std::string& choice)> closed)>
            showSceneUnlocked;
        std::function<void()> showRealmsMap;
        std::function<void(const std::string& key)> playSound;
        // A small popup of localised texts; `atBottom` puts it at the bottom of the popup stack.
        std::function<void(const std::string& title, const std::string& body, bool atBottom)> showSmallPopup;
        std::function<void(int roses, bool success, double price)> showRosesPurchased;
        data::TownObjectLookup townObject;
        std::function<bool()> isFullScreen;
        std::function<void()> toggleFullScreen;
        // The build's platform word ("FACEBOOK" for the web build, the default).
        std::function<std::string()> platform;
        // The once-a-run offer of full screen before a scene on the web build.
        std::function<void()> offerFullScreen;
    };

    GameNeighbours() : Singleton("[GameNeighbours : Error] Can not instantiate singleton GameNeighbours.") {}
    static GameNeighbours& instance() { return Singleton::instance(); }

    Hooks hooks;

    void announce(std::string_view type) const {
        if (hooks.announceOnRoot) hooks.announceOnRoot(type);
    }
    void questDispatch(rt::Event& event) const {
        if (hooks.questDispatch) hooks.questDispatch(event);
    }
    void playSound(const std::string& key) const {
        if (hooks.playSound) hooks.playSound(key);
    }
    void smallPopup(const std::string& title, const std::string& body, bool atBottom) const {
        if (hooks.showSmallPopup) hooks.showSmallPopup(title, body, atBottom);
    }
    std::optional<data::TownObjectInfo> townObject(const std::string& id) const {
        return hooks.townObject ? hooks.townObject(id) : std::nullopt;
    }
    std::string platform() const { return hooks.platform ? hooks.platform() : std::string("FACEBOOK"); }
    bool isFullScreen() const { return hooks.isFullScreen && hooks.isFullScreen(); }
    // Leaves full screen so that a social-network dialog can show.
    void leaveFullScreen() const {
        if (isFullScreen() && hooks.toggleFullScreen) hooks.toggleFullScreen();
    }
};

}  // namespace qlm::model
