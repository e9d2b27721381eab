// The offer behind a building's build-now button, as its countdown runs it: a player short of the
// building's finish-now price gets the can't-afford popup ("building now", roses, the amount short),
// whose OK opens the rose list with nothing to come back to; anyone else gets the build-skip
// question. Its OK sends the analytics ("Economy", "Skip Build") and calls `confirmed`, on which the
// countdown announces the bought completion; the player-state manager takes the roses once the game
// server has agreed. Both popups go through the popup manager; one that closes after the offer's
// owner has gone does nothing.
//
//     _skip.run(info, [weak] { if (auto timer = weak.lock()) timer->announceBoughtCompletion(); });
#pragma once

#include <functional>
#include <memory>

#include "qlm/data/TownObjectInfo.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace qlm::popups {

class BuildSkipOffer {
public:
    BuildSkipOffer();
    ~BuildSkipOffer();

    void run(const data::TownObjectInfo& building, std::function<void()> confirmed);
    void cancel();

private:
    rt::Subscription _popupSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
