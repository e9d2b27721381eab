/*
 * Answers the HUD bars' questions about the rest of the game. Each lookup asks its hook first and
 * takes that answer as final, even a null one; otherwise it goes to QLMStage, or for invitations
 * to FacebookService. Nothing is cached, so callers see the present state and must handle null.
 */
#include "qlm/iso/IsoHUDNeighbours.h"

#include "qlm/QLMStage.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/services/FacebookService.h"

namespace qlm::iso {

namespace {
// Checks exists() before instance(), so asking for the town does not depend on a stage being
// there. The canvas itself may also be null, which callers test.
QLMStageIsoCanvas* townCanvas() {
    if (!QLMStage::exists()) return nullptr;
    return QLMStage::instance().isoGame().get();
}
}  // namespace

QLMIsoEngine* IsoHUDNeighbours::engine() const {
    if (hooks.engine) return hooks.engine();
    auto* canvas = townCanvas();
    return canvas ? canvas->isoEngine().get() : nullptr;
}

std::shared_ptr<TownHud> IsoHUDNeighbours::hud() const {
    if (hooks.hud) return hooks.hud();
    if (!QLMStage::exists()) return nullptr;
    return QLMStage::instance().isoHUD();
}

void IsoHUDNeighbours::setHudMode(const std::string& mode) const {
    // Goes through hud(), so an installed HUD hook receives the mode too.
    if (auto h = hud()) h->setMode(mode);
}

rt::EventDispatcher* IsoHUDNeighbours::root() const {
    if (hooks.root) return hooks.root();
    return QLMStage::exists() ? &QLMStage::instance() : nullptr;
}

quest::QLMQuestEngine* IsoHUDNeighbours::questEngine() const {
    if (hooks.questEngine) return hooks.questEngine();
    return QLMStage::exists() ? QLMStage::instance().questEngine() : nullptr;
}

bool IsoHUDNeighbours::sceneRunning() const {
    if (hooks.sceneRunning) return hooks.sceneRunning();
    // A scene counts as running while the stage has a hogController.
    return QLMStage::exists() && QLMStage::instance().hogController() != nullptr;
}

rt::EventDispatcher* IsoHUDNeighbours::loadingScreen() const {
    if (hooks.loadingScreen) return hooks.loadingScreen();
    auto* screen = QLMStage::exists() ? QLMStage::loadingScreen() : nullptr;
    // Hands out the screen's dispatcher, not the screen; the pointer is not owned by the caller.
    return screen ? &screen->events() : nullptr;
}

std::optional<persist::QLMFriend> IsoHUDNeighbours::curNeighbor() const {
    if (hooks.curNeighbor) return hooks.curNeighbor();
    auto* canvas = townCanvas();
    return canvas ? canvas->curNeighbor() : std::nullopt;
}

void IsoHUDNeighbours::inviteFriends() const {
    if (hooks.inviteFriends) {
        hooks.inviteFriends();
        return;
    }
    services::FacebookService::instance().inviteFriends();
}

void IsoHUDNeighbours::toggleFullscreen() const {
    if (hooks.toggleFullscreen) {
        hooks.toggleFullscreen();
        return;
    }
    if (QLMStage::exists()) QLMStage::instance().toggleFullscreen();
}

}  // namespace qlm::iso
