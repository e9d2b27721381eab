// The whole player state, as "login" answers it. Inventory, town and land lists arrive as lists or
// maps; elements of another type than theirs are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/QLMFriend.h"
#include "qlm/persist/RaidTownInstance.h"
#include "qlm/persist/RaidTownTile.h"
#include "qlm/persist/SceneMastery.h"
#include "qlm/persist/Story.h"
#include "qlm/persist/UserItem.h"
#include "qlm/persist/UserTownTile.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

// A plain value aggregate that owns its lists and nested records outright, so copying one copies
// the whole player. Members start as zero, false, empty or nullopt; an absent date can therefore
// be told from a real one, but an absent count looks the same as a count of 0.
struct RemoteUser {
    // A double holds whole numbers exactly up to 9007199254740992, whereas int32_t ends at
    // 2147483647, so this id should not be narrowed.
    double id = 0;
    int32_t xp = 0;
    int32_t energy = 0;
    int32_t gameCurrency = 0;
    // The balance in roses that BuildSkipOffer compares with a building's skip cost.
    int32_t premiumCurrency = 0;
    int32_t maxAppeal = 0;
    std::optional<rt::Date> createdDate;
    std::optional<rt::Date> firstPremiumPurchase;
    std::optional<rt::Date> lastAccess;
    std::optional<rt::Date> lastRecharge;
    std::optional<rt::Date> lastGiftSent;
    std::optional<rt::Date> friendVisit;
    bool platformRefillAvailable = false;
    bool platformRefillReceived = false;
    bool showCrossPlatformReminder = false;
    bool facebookReward = false;
    std::optional<rt::Date> consecutiveFirstPlay;
    int32_t consecutiveDays = 0;
    bool soundMuted = false;
    bool musicMuted = false;
    bool isAnimated = false;
    bool seenTownImprovements = false;
    std::optional<Story> story;
    std::vector<UserItem> items;
    std::vector<UserTownTile> townTiles;
    std::vector<UserTownTile> expansionTiles;
    std::vector<SceneMastery> sceneMasteries;
    std::vector<std::string> boughtScenes;
    std::vector<std::string> questActions;
    // Empty means that the player is not bound to the social network; AccountSettings picks its
    // action by this test.
    std::string socialId;
    std::string displayName;
    std::string firstName;
    std::string thumbnailPhotoUrl;
    std::string photoUrl;
    std::vector<QLMFriend> friends;
    // Kept as raw runtime values, so a reader has to check the type of an element before using it.
    std::vector<rt::Value> socialFriends;
    std::vector<double> friendVisits;
    int32_t raidLevel = 0;
    int32_t raidPearls = 0;
    std::vector<RaidTownInstance> raidTownInstances;
    std::vector<RaidTownTile> raidTownTiles;
    int32_t raidParticipation = 0;
    int32_t userFriendVisits = 0;
    int32_t startedScene = 0;
    std::vector<std::string> completedQuests;
    bool banned = false;
    std::string groupName;
    int32_t level = 0;
    std::optional<rt::Date> hintMultiplierRecharger;
    std::optional<rt::Date> hintSwapperRecharger;
    std::optional<rt::Date> hintCleanupRecharger;
    bool hasGottenFreeEnergy = false;
    bool tutorialComplete = false;

    static const rt::RecordType<RemoteUser>& recordType();
};

}  // namespace qlm::persist
