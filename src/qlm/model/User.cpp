/*
 * Turns the server's player record into the in-memory player and answers lookups over its lists of
 * items, scene masteries and friends. Copying is mostly field by field, but empty items and scenes
 * are filtered out, the test group is lowercased and the energy goes through its clamping setter.
 * The item and mastery lookups hand out pointers or references into the player's own vectors, so
 * an append or erase on the same list can leave them dangling. Asking for a scene mastery creates
 * the record when none exists, which is why the mastery methods are not const.
 */
#include "qlm/model/User.h"

#include <algorithm>
#include <cctype>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"

namespace qlm::model {

namespace {
// The cast to unsigned char is needed because std::tolower is undefined for negative char values,
// which non-ASCII bytes can be.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// A name without an underscore comes back whole, since find gives npos and substr then runs to the
// end; "attic_night" gives "attic".
std::string sceneBaseName(const std::string& name) {
    return name.substr(0, name.find('_'));
}

User User::fromRemoteUser(const persist::RemoteUser& r) {
    User u;
    u.userId = r.id;
    u.xp = r.xp;
    u.gameCurrency = r.gameCurrency;
    u.premiumCurrency = r.premiumCurrency;
    u.maxAppeal = r.maxAppeal;
    u.pearls = r.raidPearls;
    u.createdDate = r.createdDate;
    u.firstPremiumPurchase = r.firstPremiumPurchase;
    u.lastAccess = r.lastAccess;
    u.lastRecharge = r.lastRecharge;
    u.lastGiftSent = r.lastGiftSent;
    u.sfxMuted = r.soundMuted;
    u.musicMuted = r.musicMuted;
    u.animationsEnabled =
        r.isAnimated && tarnwick::conf::PellSettings::target != tarnwick::conf::PellSettings::TABLET_LOW;
    u.seenTownImprovements = r.seenTownImprovements;
    u.platformRefillAvailable = r.platformRefillAvailable;
    u.platformRefillReceived = r.platformRefillReceived;
    u.showCrossPlatformReminder = r.showCrossPlatformReminder;
    u.facebookReward = r.facebookReward;
    u.hasGottenFreeEnergy = r.hasGottenFreeEnergy;
    u.tutorialComplete = r.tutorialComplete;
    u.story = r.story;
    if (!r.groupName.empty()) u._groupName = lower(r.groupName);
    // Used-up entries and scenes do not become held items. An entry without an item passes both
    // tests, so later code has to check e.item before reading it.
    for (auto& entry : r.items) {
        if (entry.quantity <= 0) continue;
        if (entry.item && entry.item->type == data::ItemTypes::SCENE) continue;
        u.items.push_back(entry);
    }
    u.townTiles = r.townTiles;
    u.expansionTiles = r.expansionTiles;
    u.sceneMasteries = r.sceneMasteries;
    u.boughtScenes = r.boughtScenes;
    u.questActions = r.questActions;
    u.completedQuestsAtLoginTime = r.completedQuests;
    u.friendVisits = r.friendVisits;
    u.updateSocialFromRemoteUser(r);
    // Going through the setter clamps the record's figure, and a low one sends the out-of-energy
    // notice while the player is still being built.
    u.setEnergy(r.energy);
    return u;
}

void User::updateSocialFromRemoteUser(const persist::RemoteUser& r) {
    socialId = r.socialId;
    displayName = r.displayName;
    firstName = r.firstName;
    photoUrl = r.photoUrl;
    thumbnailPhotoUrl = r.thumbnailPhotoUrl;
    friends = r.friends;
    socialFriends = r.socialFriends;
}

int User::level() const {
    return 1 + UserManager::instance().getLevelForXp(xp);
}

// The notice goes out on each call with a low value, not just on the first drop below the cost.
// The test uses the value passed in, before clamping.
void User::setEnergy(int value) {
    _energy = std::clamp(value, 0, QLMConstants::ENERGY_MAX);
    if (value < QLMConstants::SCENE_ENERGY_COST) {
        auto& analytics = tarnwick::analytics::Analytics::instance();
        analytics.track({{"category", "Player"}, {"action", "Out of Energy"}});
        analytics.setProperty({{"Last Event", "Out of Energy"}});
        GameNeighbours::instance().announce(GameNeighbours::OUT_OF_ENERGY_EVENT);
    }
}

persist::UserItem* User::getUserItemByName(const std::string& internalId) {
    for (auto& e : items)
        if (e.item && e.item->internalId == internalId) return &e;
    return nullptr;
}

persist::UserItem* User::getUserItemByItemId(int id) {
    for (auto& e : items)
        if (e.item && e.item->id == id) return &e;
    return nullptr;
}

void User::addUserItem(const std::string& internalId, int quantity) {
    if (auto* e = getUserItemByName(internalId)) {
        e->quantity += quantity;
        return;
    }
    persist::UserItem entry;
    entry.userId = userId;
    entry.quantity = quantity;
    if (const data::Item* item = data::ItemLibrary::instance().getItemByName(internalId))
        entry.item = item->toRemoteItem();
    else {
        // An id the catalogue does not know still gets an entry carrying just that id, so
        // getUserItemByName finds it next time.
        persist::RemoteItem bare;
        bare.internalId = internalId;
        entry.item = bare;
    }
    items.push_back(std::move(entry));
}

// Holding 3 and removing 5 leaves -2, so the entry is erased and 0 is returned. A missing item
// gives 0 too. The rest is copied out before erase, which invalidates the iterator.
int User::removeUserItem(const std::string& internalId, int quantity) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!it->item || it->item->internalId != internalId) continue;
        it->quantity -= quantity;
        int left = it->quantity;
        if (left <= 0) items.erase(it);
        return std::max(left, 0);
    }
    return 0;
}

// Variants of a scene share one record because base names are compared. Without a match a new
// record is appended, which can move the vector and invalidate references returned earlier.
persist::SceneMastery& User::getSceneMastery(const std::string& sceneName) {
    std::string base = sceneBaseName(sceneName);
    for (auto& m : sceneMasteries)
        for (auto& s : m.scenes)
            if (s.item && sceneBaseName(s.item->internalId) == base) return m;
    persist::SceneMastery m;
    m.userId = userId;
    if (const data::Scene* scene = data::SceneLibrary::instance().getSceneById(sceneName))
        m.scenes.push_back(scene->toRemoteScene());
    else {
        persist::RemoteScene bare;
        persist::RemoteItem item;
        item.internalId = sceneName;
        bare.item = item;
        m.scenes.push_back(bare);
    }
    sceneMasteries.push_back(std::move(m));
    return sceneMasteries.back();
}

int User::getSceneMasteryLevel(const std::string& sceneName) {
    double sum = getSceneMastery(sceneName).sumPoints;
    const data::Scene* scene = data::SceneLibrary::instance().getSceneById(sceneName);
    if (!scene) return 0;
    // The level is the number of the highest threshold reached: with thresholds 10, 20, 30, 40 and
    // 50, a sum of 25 gives level 2.
    auto t = scene->masteryLevels();
    int level = 0;
    for (int i = 0; i < 5; ++i)
        if (sum >= t[static_cast<size_t>(i)]) level = i + 1;
    return level;
}

int User::getTotalMastery() {
    int total = 0;
    auto& lib = data::SceneLibrary::instance();
    for (const char* type : {data::SceneTypes::STANDARD, data::SceneTypes::PREMIUM})
        if (auto* scenes = lib.getScenesByType(type))
            for (auto& s : *scenes) total += getSceneMasteryLevel(s.internalID);
    return total;
}

std::optional<persist::QLMFriend> User::getFriend(double id) const {
    // The player's own id is answered from the current player fields, not from the friends list.
    if (id == userId) return getFriendForSelf();
    for (auto& f : friends)
        if (f.id == id) return f;
    return std::nullopt;
}

std::optional<persist::QLMFriend> User::getFriendBySocialId(const std::string& id) const {
    // The empty check keeps a player without a social id from matching an empty query.
    if (!id.empty() && id == socialId) return getFriendForSelf();
    for (auto& f : friends)
        if (f.socialId == id) return f;
    return std::nullopt;
}

persist::QLMFriend User::getFriendForSelf() const {
    persist::QLMFriend f;
    f.id = userId;
    f.displayName = displayName;
    f.firstName = firstName;
    f.gameCurrency = gameCurrency;
    f.photoUrl = photoUrl;
    f.thumbnailPhotoUrl = thumbnailPhotoUrl;
    f.socialId = socialId;
    f.xp = xp;
    return f;
}

bool User::isQuestAlreadyCompleted(const std::string& questId) const {
    if (completedQuestsAtLoginTime.empty()) return true;
    return std::find(completedQuestsAtLoginTime.begin(), completedQuestsAtLoginTime.end(), questId) !=
           completedQuestsAtLoginTime.end();
}

// Counts pieces, not entries: two entries of 3 and 1 give 4.
int User::actualItemLength() const {
    int n = 0;
    for (auto& e : items) n += e.quantity;
    return n;
}

// Lowercased because userTestGroup compares with "b" exactly; "B" therefore selects group b as
// well.
void User::setUserTestGroup(const std::string& group) {
    _groupName = lower(group);
}

}  // namespace qlm::model
