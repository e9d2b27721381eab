// What the town HUD's bars reach outside the HUD: the town engine, the HUD frame, the game root (the
// events it hears from the bars), the quest engine, whether a scene is being played, the loading
// screen, the friend being visited, the friend invitation and the window's full screen. A hook left
// unset reads the game root (none when there is no root); tests install their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/persist/QLMFriend.h"
#include "runtime/events/EventDispatcher.h"

namespace qlm::quest {
class QLMQuestEngine;
}

namespace qlm::iso {

class QLMIsoEngine;
class TownHud;

class IsoHUDNeighbours : public tarnwick::core::Singleton<IsoHUDNeighbours> {
public:
    struct Hooks {
        std::function<QLMIsoEngine*()> engine;
        std::function<std::shared_ptr<TownHud>()> hud;
        std::function<rt::EventDispatcher*()> root;
        std::function<quest::QLMQuestEngine*()> questEngine;
        std::function<bool()> sceneRunning;
        std::function<rt::EventDispatcher*()> loadingScreen;
        std::function<std::optional<persist::QLMFriend>()> curNeighbor;
        // Sends the social network's friend invitation (the social service's when unset).
        std::function<void()> inviteFriends;
        std::function<void()> toggleFullscreen;
    };

    IsoHUDNeighbours()
        : Singleton("[IsoHUDNeighbours : Error] Can not instantiate singleton IsoHUDNeighbours.") {}
    static IsoHUDNeighbours& instance() { return Singleton::instance(); }

    Hooks hooks;

    QLMIsoEngine* engine() const;
    std::shared_ptr<TownHud> hud() const;
    // Sets the HUD's mode when there is a HUD.
    void setHudMode(const std::string& mode) const;
    rt::EventDispatcher* root() const;
    quest::QLMQuestEngine* questEngine() const;
    bool sceneRunning() const;
    rt::EventDispatcher* loadingScreen() const;
    std::optional<persist::QLMFriend> curNeighbor() const;
    void inviteFriends() const;
    void toggleFullscreen() const;
};

}  // namespace qlm::iso
