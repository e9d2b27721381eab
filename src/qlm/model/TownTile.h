// A town object as the town hands it to the player-state manager: its object id, its cell, its
// mirroring and whether it is being built. Its description comes from the town's tile catalogue.
#pragma once

#include <string>

namespace qlm::model {

struct TownTile {
    std::string objectId;
    int x = 0;
    int z = 0;
    bool flipped = false;
    bool building = false;
};

// One object of the town as the appeal count sees it.
struct AppealEntry {
    int appeal = 0;
    bool inBuildState = false;
    bool inFriendsRequiredState = false;
    bool generic = false;
};

// A reward of a finished quest task: "xp", "money", "iso" or "item", its value (amount or item id)
// and quantity.
struct QuestReward {
    std::string rewardType;
    std::string rewardValue;
    int rewardQuantity = 1;
};

}  // namespace qlm::model
