// The player model: the one in-memory picture of the signed-in player, built once per login from the
// server's player record and afterwards changed only through the player-state manager. Social ids
// stay text everywhere; user ids are the server's numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/QLMFriend.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/SceneMastery.h"
#include "qlm/persist/Story.h"
#include "qlm/persist/UserItem.h"
#include "qlm/persist/UserTownTile.h"
#include "runtime/amf/Value.h"

namespace qlm::model {

class User {
public:
    double userId = 0;
    int xp = 0;
    int gameCurrency = 0;
    int premiumCurrency = 0;
    int maxAppeal = 0;
    int curAppeal = 0;
    int pearls = 0;
    std::optional<rt::Date> createdDate, firstPremiumPurchase, lastAccess, lastRecharge, lastGiftSent;
    int consecutiveDays = 0;
    bool sfxMuted = false;
    bool musicMuted = false;
    bool animationsEnabled = false;
    bool seenTownImprovements = false, platformRefillAvailable = false, platformRefillReceived = false,
         showCrossPlatformReminder = false, facebookReward = false, hasGottenFreeEnergy = false,
         tutorialComplete = false;
    std::optional<persist::Story> story;
    std::vector<persist::UserItem> items;
    std::vector<persist::UserTownTile> townTiles;
    std::vector<persist::UserTownTile> expansionTiles;
    std::vector<persist::SceneMastery> sceneMasteries;
    std::vector<std::string> boughtScenes;
    std::vector<std::string> questActions;
    std::vector<std::string> completedQuestsAtLoginTime;
    std::vector<double> friendVisits;
    std::string socialId, displayName, firstName, photoUrl, thumbnailPhotoUrl;
    std::vector<persist::QLMFriend> friends;
    std::vector<rt::Value> socialFriends;

    static User fromRemoteUser(const persist::RemoteUser& record);
    void updateSocialFromRemoteUser(const persist::RemoteUser& record);

    // The shown level: 1 + the table level of the experience.
    int level() const;
    int energy() const { return _energy; }
    // Stores the ink clamped to 0..50; a value below the scene cost sends the out-of-energy notice.
    void setEnergy(int value);

    persist::UserItem* getUserItemByName(const std::string& internalId);
    persist::UserItem* getUserItemByItemId(int id);
    // Adds to the first entry of the item or appends one made from the item catalogue's entry.
    void addUserItem(const std::string& internalId, int quantity);
    // Takes `quantity` off the entry of the item and drops it at 0 or less; the quantity left.
    int removeUserItem(const std::string& internalId, int quantity);

    persist::SceneMastery& getSceneMastery(const std::string& sceneName);
    int getSceneMasteryLevel(const std::string& sceneName);
    int getTotalMastery();

    std::optional<persist::QLMFriend> getFriend(double id) const;
    std::optional<persist::QLMFriend> getFriendBySocialId(const std::string& socialId) const;
    persist::QLMFriend getFriendForSelf() const;

    bool isQuestAlreadyCompleted(const std::string& questId) const;
    int actualItemLength() const;
    std::string userTestGroup() const { return _groupName == "b" ? "b" : "a"; }
    void setUserTestGroup(const std::string& group);
    std::string userTestGroupFilepath() const { return userTestGroup() == "b" ? "b/" : ""; }

private:
    int _energy = 0;
    std::string _groupName;
};

// The part of a scene name before its first "_".
std::string sceneBaseName(const std::string& name);

}  // namespace qlm::model
