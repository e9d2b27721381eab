// Serves the scene screens' and the realms map's popup hooks with the store's own popups: the
// can't-afford popup, the rose confirmations of a locked scene and of a power-up five-pack, the
// out-of-ink popup and the free-refill notice. The game root installs them once at start-up; the
// two openers that belong to the root itself are here too.
#pragma once

#include "qlm/popups/ScreenNeighbours.h"

namespace qlm::model {
class User;
}

namespace qlm::popups {

struct InkAndConfirmationPopups {
    static void install(ScreenNeighbours::Hooks& hooks);

    // When the last scene start earned the free first refill and no screen has acted on it yet:
    // fills the ink to the maximum, clears the mark and shows the free-refill notice over the
    // innermost open overlay. For the root's return to the town after a scene.
    static bool showFreeRefillIfDue();
    // The reward popup for playing on this platform, behind any popup already showing, when the
    // player record says the reward came. For the root's first arrival in the town of a player who
    // has finished the tutorial.
    static bool showPlatformRewardIfDue(const model::User& user);
};

}  // namespace qlm::popups
