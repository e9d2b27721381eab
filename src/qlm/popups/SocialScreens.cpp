/*
 * Connects the social screens to the rest of the game: a factory hook for the leaderboard, and two
 * calls that build a popup and hand it to the popup manager. The leaderboard and the visit reward
 * catch construction errors and log them, so the game goes on without them; showFriendsScreen lets
 * such an error reach its caller.
 */
#include "qlm/popups/SocialScreens.h"

#include "com/tarnwick/debug/TraceLog.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/VisitRewardPopup.h"
#include "qlm/popups/components/Leaderboard.h"
#include "qlm/popups/events/VisitFriendEvent.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

// Replaces whatever leaderboard hook was set. The factory captures nothing, so it has no lifetime
// to watch, and a null result means that the screen has no board.
void SocialScreens::installLeaderboard() {
    ScreenNeighbours::instance().hooks.leaderboard =
        [](std::shared_ptr<rt::DisplayObject> panel, const data::Scene& scene,
           std::shared_ptr<rt::DisplayObject> crop, std::shared_ptr<rt::DisplayObject> header,
           long ownScore) -> std::unique_ptr<SceneLeaderboard> {
        if (!panel) return nullptr;
        try {
            return std::make_unique<components::Leaderboard>(std::move(panel), scene, std::move(crop),
                                                             std::move(header), ownScore);
        } catch (const std::exception& e) {
            // Art that is not loaded leaves the screen without its board.
            tarnwick::debug::TraceLog::write(std::string("[SocialScreens] no leaderboard: ") + e.what());
            return nullptr;
        }
    };
}

// The other popups are closed before the reward is built, so they stay closed even when building
// it fails.
void SocialScreens::showVisitReward(const persist::QLMFriend& friendRecord, bool gold, bool ink) {
    auto& popups = ui::QLMPopupManager::instance();
    popups.closeAllPopups();
    try {
        popups.showPopup(std::make_shared<VisitRewardPopup>(gold, ink, friendRecord));
    } catch (const std::exception& e) {
        tarnwick::debug::TraceLog::write(std::string("[SocialScreens] no visit reward: ") + e.what());
    }
}

std::shared_ptr<FriendsPopup> SocialScreens::showFriendsScreen(
    std::function<void(const persist::QLMFriend&)> visit, const std::string& tab) {
    auto screen = std::make_shared<FriendsPopup>(tab);
    // The listener lives as long as the screen's movie.
    auto sub = screen->asset()->addEventListener(
        events::VisitFriendEvent::VISIT_FRIEND, [visit = std::move(visit)](rt::Event& e) {
            // An event of another type, or an empty visit function, is ignored. The function was
            // moved into the listener, so it lives as long as the listener does.
            if (auto* v = dynamic_cast<events::VisitFriendEvent*>(&e); v && visit) visit(v->friendRecord());
        });
    // Without the release, the subscription would end with this method and visit requests would go
    // unheard.
    sub.release();
    ui::QLMPopupManager::instance().showPopup(screen);
    return screen;
}

}  // namespace qlm::popups
