/*
 * Answers the quest engine's questions from the game's singletons, looking them up afresh on each
 * call, so a change of player or catalogue shows in the next answer. The object itself keeps just
 * a clock, the chapter documents it has handed out and a life token. Player queries fall back to
 * zero or an empty result while there is no user. Actions go the other way: rewards to the user
 * manager, quest completion to the database service, whose answer comes back through a callback
 * guarded by the life token.
 */
#include "qlm/GameQuestWorld.h"

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"

namespace qlm {

namespace {
// May be null, so each caller tests the pointer before reading a figure from it.
model::User* player() {
    return model::UserManager::instance().user();
}
// Reads a leading integer and never throws: "3x" gives 3, while empty, non-numeric or out-of-range
// text makes stoi throw and gives 0.
int toInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

GameQuestWorld::~GameQuestWorld() = default;

// Returns a raw pointer that stays valid as long as this object, because _documents shares
// ownership and no entry is removed. A miss is not stored, so a key asked for before its document
// is loaded can still succeed later.
const pugi::xml_document* GameQuestWorld::xmlAsset(const std::string& key) {
    auto it = _documents.find(key);
    if (it != _documents.end()) return it->second.get();
    auto doc = tarnwick::loading::GlobalLoader::instance().getXml(key);
    if (!doc) return nullptr;
    _documents[key] = doc;
    return doc.get();
}

// Read at the time of the call because the configuration file may replace the number after
// start-up.
int GameQuestWorld::numChapters() {
    return QLMConstants::NUM_CHAPTERS;
}

bool GameQuestWorld::isKnownObjectType(const std::string& typeId) {
    return tarnwick::iso::IsoTileLibrary::instance().hasTileInfo(typeId);
}

bool GameQuestWorld::isBeacon(const std::string& typeId) {
    auto& lib = tarnwick::iso::IsoTileLibrary::instance();
    // Unknown types are turned away first, since the result of getTileInfo is dereferenced without
    // a check.
    if (!lib.hasTileInfo(typeId)) return false;
    for (const auto& g : lib.getTileInfo(typeId)->subgroups())
        if (g == "beacon") return true;
    return false;
}

// Walks the whole town on each call. Tiles without an iso tile or item are skipped, and a tile
// counts as built once it has a completedDate. With three tiles of a type, one of them lacking
// that date, the placed count is 3 and the built count 2.
int GameQuestWorld::objectCount(const std::string& typeId, bool builtOnly) {
    auto* user = player();
    if (!user) return 0;
    int n = 0;
    for (const auto& t : user->townTiles)
        if (t.isoTile && t.isoTile->item && t.isoTile->item->internalId == typeId &&
            (!builtOnly || t.completedDate))
            ++n;
    return n;
}

int GameQuestWorld::builtObjectCount(const std::string& typeId) {
    return objectCount(typeId, true);
}

int GameQuestWorld::placedObjectCount(const std::string& typeId) {
    return objectCount(typeId, false);
}

bool GameQuestWorld::isKnownScene(const std::string& sceneName) {
    return data::SceneLibrary::instance().getSceneById(sceneName) != nullptr;
}

// Gives 0 when there is no player.
int GameQuestWorld::sceneMasteryLevel(const std::string& sceneName) {
    auto* user = player();
    return user ? user->getSceneMasteryLevel(sceneName) : 0;
}

// Gives 0 for a scene the library does not know.
int GameQuestWorld::sceneChapter(const std::string& sceneName) {
    const auto* scene = data::SceneLibrary::instance().getSceneById(sceneName);
    return scene ? scene->chapter : 0;
}

std::vector<std::string> GameQuestWorld::standardScenesOfChapter(int chapter) {
    std::vector<std::string> out;
    for (const auto& s :
         data::SceneLibrary::instance().getScenesByChapter(data::SceneTypes::STANDARD, chapter))
        out.push_back(s.internalID);
    return out;
}

// The manager itself is the dispatcher, not the user, so listeners can be attached while there is
// no player.
rt::EventDispatcher& GameQuestWorld::playerEvents() {
    return model::UserManager::instance();
}

double GameQuestWorld::gold() {
    auto* user = player();
    return user ? user->gameCurrency : 0;
}

double GameQuestWorld::maxAppeal() {
    auto* user = player();
    return user ? user->maxAppeal : 0;
}

int GameQuestWorld::consecutiveDays() {
    auto* user = player();
    return user ? user->consecutiveDays : 0;
}

// Returned by value: changing the list does not alter the player's own.
std::vector<std::string> GameQuestWorld::boughtQuestActions() {
    auto* user = player();
    return user ? user->questActions : std::vector<std::string>{};
}

std::vector<std::string> GameQuestWorld::completedQuestsAtLoginTime() {
    auto* user = player();
    return user ? user->completedQuestsAtLoginTime : std::vector<std::string>{};
}

void GameQuestWorld::grantReward(const std::string& type, const std::string& value,
                                 const std::string& quantity) {
    // Gold and experience pay the reward's value; an item reward pays its quantity of the item.
    model::QuestReward reward;
    reward.rewardType = type;
    reward.rewardValue = value;
    // The quantity becomes a number here while the value stays text; an empty quantity becomes 0.
    reward.rewardQuantity = toInt(quantity);
    model::UserManager::instance().handleReward(reward);
}

// The service may answer after this object is gone, so the callback holds a weak life token and
// tests it before anything else. An empty answer function is accepted: the call is still made and
// its result dropped.
void GameQuestWorld::completeQuest(const std::string& questId, CompleteQuestAnswer answer) {
    auto life = _life.weak();
    services::DatabaseService::instance().call(
        "completeQuest",
        [life, answer = std::move(answer)](const rt::Value& result) {
            if (!life || !answer) return;
            std::string code = services::DatabaseService::errorCodeOf(result);
            // No error code is reported as "NONE", so the receiver never sees an empty code. The
            // "data2" part is read only from an object; any other result passes a default Value.
            answer(code.empty() ? "NONE" : code, result.isObject() ? result.get("data2") : rt::Value());
        },
        questId);
}

void GameQuestWorld::addStaffingRequirement(const rt::Value& requirement) {
    auto reqs = rt::fromValue<persist::StaffingRequirement>(requirement);
    data::StaffingLibrary::instance().addRequirement(std::move(reqs));
}

void GameQuestWorld::unlockLandmark(const std::string& typeId) {
    QLMConfig::traceString("[GameQuestWorld] landmark unlocked: " + typeId);
}

void GameQuestWorld::track(const std::string& category, const std::string& action, const std::string& label) {
    tarnwick::analytics::Analytics::instance().track(
        {{"category", category}, {"action", action}, {"label", label}});
}

std::string GameQuestWorld::socialId() {
    auto* user = player();
    return user ? user->socialId : std::string();
}

std::string GameQuestWorld::displayName() {
    auto* user = player();
    return user ? user->displayName : std::string();
}

// Only announces the wish to log in; the outcome is not reported back to the caller.
void GameQuestWorld::requestSocialLogin() {
    model::GameNeighbours::instance().announce(model::GameNeighbours::FACEBOOK_LOGIN);
}

void GameQuestWorld::publishFeed(const std::string& title, const std::string& message,
                                 const std::string& picture) {
    services::FacebookStreamPost post;
    post.title = title;
    post.message = message;
    post.imageUrl = picture;
    services::FacebookService::instance().streamPublish(post);
}

std::string GameQuestWorld::iconImageUrl(const std::string& image) {
    return services::DatabaseService::iconImageUrl(image);
}

// Chapter 3 is tracked with the share type "Chapter 3 Complete".
void GameQuestWorld::trackShare(int chapter) {
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Social"},
         {"action", "Social Share"},
         {"Share Type", "Chapter " + std::to_string(chapter) + " Complete"}});
}

}  // namespace qlm
