// The game server's operations by name: the remoting destination that serves them, all 71 names
// (the debug ones, "cheatChangeGroup" on, last), the ones that answer a bare status record, and the
// ones that only read. This is the one list of which operations change the server's state: the link
// reloads the player when the answer to one of them is lost for good, and the server answers a
// repeated request id of one of them from its journal instead of acting again.
#pragma once

#include <array>
#include <string_view>

namespace qlm::services {

struct GameOperations {
    static constexpr std::string_view DESTINATION = "qlmService";

    static constexpr std::array<std::string_view, 71> ALL = {
        "login",
        "loginTestUser",
        "getSettings",
        "getBasicUserInfo",
        "FacebookLoginReward",
        "completeTutorial",
        "clientError",
        "getCurrentTime",
        "updateStoryProgress",
        "setAudioSettings",
        "setAnimationState",
        "setCrossPlatformPopupPreferences",
        "messageCenterInitialize",
        "messageCenterUpdate",
        "getStaffingRequirements",
        "buyAndPlaceTownTile",
        "moveTownTile",
        "flipTownTile",
        "placeStoredTile",
        "storeTownTile",
        "sellTownTile",
        "completeTownTile",
        "purchaseCompleteTownTile",
        "visitFriend",
        "purchaseAllStaffing",
        "sendHelpRequest",
        "purchaseItem",
        "consumeItem",
        "sellItem",
        "getSales",
        "getDailySale",
        "getAllGiftItems",
        "buyQuestAction",
        "completeQuest",
        "redeemToken2",
        "startScene",
        "completeScene",
        "buyScene",
        "getCurrentBlitzScenes",
        "getSceneMasteriesOfFriendsByScene",
        "acceptChallengeByMessageCenterId",
        "cancelChallengeByMessageCenterId",
        "seenChallengeResponseByMessageCenterId",
        "respondToHelpRequestByMessageCenterId",
        "responseToGiftRequest",
        "cancelGift",
        "redeemGift",
        "sendGift",
        "getFriendsAlreadyGifted",
        "getFriendsAlreadyRequestedDeeds",
        "requestDeed",
        "redeemSilver",
        "redeemXp",
        "redeemGold",
        "getConsecutiveRewards",
        "canRedeemNextConsecutiveDay",
        "redeemNextConsecutiveDay",
        "getMarquees",
        "cheatChangeGroup",
        "cheatGiveItems",
        "cheatTime",
        "deleteUser",
        "loadUser",
        "saveUser",
        "updateUser",
        "redeemPearls",
        "raidVisitTown",
        "raidRepair",
        "raidViewResultsByRaidTownInstanceId",
        "raidJoinTown",
        "raidEncounterNewInstance",
    };

    // Answered by a bare status record instead of an envelope.
    static constexpr std::array<std::string_view, 5> BARE_STATUS = {"startScene", "completeScene", "sendGift",
                                                                    "requestDeed", "loadUser"};

    // Answer from the server's state and change nothing. Every other operation changes state (a new
    // operation counts as one until it is listed here).
    static constexpr std::array<std::string_view, 17> READ_ONLY = {
        "getSettings",
        "getBasicUserInfo",
        "getCurrentTime",
        "messageCenterInitialize",
        "messageCenterUpdate",
        "getStaffingRequirements",
        "getSales",
        "getDailySale",
        "getAllGiftItems",
        "getCurrentBlitzScenes",
        "getSceneMasteriesOfFriendsByScene",
        "getFriendsAlreadyGifted",
        "getFriendsAlreadyRequestedDeeds",
        "getConsecutiveRewards",
        "canRedeemNextConsecutiveDay",
        "getMarquees",
        "raidViewResultsByRaidTownInstanceId",
    };

    static bool answersBareStatus(std::string_view name);
    static bool changesState(std::string_view name);
};

}  // namespace qlm::services
