// What the game root installs and calls of the social screens: the scene leaderboard behind the
// scene screens' hook, the visit reward over a visited town, and the friends screen whose visit
// requests go to the town.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/persist/QLMFriend.h"
#include "qlm/popups/FriendsPopup.h"

namespace qlm::popups {

struct SocialScreens {
    // Sets the scene screens' leaderboard factory on ScreenNeighbours.
    static void installLeaderboard();
    // Closes every popup and shows the visit reward (the town canvas's hook).
    static void showVisitReward(const persist::QLMFriend& friendRecord, bool gold, bool ink);
    // Makes the friends screen on a tab, hands each friend whose visit is asked for to `visit`
    // (heard on the screen's movie) and shows the screen through the popup manager.
    static std::shared_ptr<FriendsPopup> showFriendsScreen(
        std::function<void(const persist::QLMFriend&)> visit,
        const std::string& tab = std::string(FriendsPopup::FRIENDS));
};

}  // namespace qlm::popups
