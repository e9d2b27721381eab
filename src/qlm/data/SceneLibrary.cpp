/*
 * Loads the scene catalogue into groups by type and answers what the player has unlocked, what
 * comes next and which scenes are in the blitz list. loadSceneXml has to run before the lookups
 * find anything. Unlock state isn't stored: it is worked out on each call from the user's highest
 * appeal and bought scenes. A rise in that appeal arrives as an event and leads to the unlock
 * announcements. The blitz list comes separately from the server and is matched against the loaded
 * scenes.
 */
#include "qlm/data/SceneLibrary.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteScene.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/amf/RecordType.h"

#include "qlm/data/XmlRoot.h"

namespace qlm::data {

namespace {
// Walks over the whole catalogue follow this order, so it decides which scene wins when an id or
// an appeal cost occurs in more than one group.
const char* const GROUP_ORDER[] = {SceneTypes::STANDARD, SceneTypes::DIFFERENCE, SceneTypes::VERSUS,
                                   SceneTypes::PREMIUM};

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // The size test must come first, because this form of std::equal reads as many characters from
    // b as a has. The unsigned char casts matter because tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// pugixml gives 0 or an empty string for a missing attribute, so an incomplete element still
// yields a scene.
Scene parseScene(const pugi::xml_node& e) {
    Scene s;
    s.internalID = e.attribute("name").as_string();
    s.chapter = e.attribute("chapter").as_int();
    s.musicKey = e.attribute("music").as_string();
    std::string key = e.attribute("display").as_string();
    s.display = key.empty() ? std::string() : tarnwick::utils::Localization::instance().getString(key);
    s.appealCost = e.attribute("appealCost").as_int();
    s.premiumCost = e.attribute("premiumCost").as_int();
    s.energy = e.attribute("energy").as_int();
    s.findCount = e.attribute("findCount").as_int();
    s.level1 = e.attribute("level1").as_int();
    s.level2 = e.attribute("level2").as_int();
    s.level3 = e.attribute("level3").as_int();
    s.level4 = e.attribute("level4").as_int();
    s.level5 = e.attribute("level5").as_int();
    return s;
}

model::User* player() {
    return model::UserManager::instance().user();
}
}  // namespace

SceneLibrary::SceneLibrary()
    : Singleton("[SceneLibrary : Error] Can not instantiate singleton SceneLibrary.") {
    subscribe();
}

SceneLibrary::~SceneLibrary() = default;

void SceneLibrary::subscribe() {
    _appealSub = model::UserManager::instance().addEventListener(
        events::UserStatChangeEvent::MAX_APPEAL_CHANGE, [this](rt::Event& e) {
            if (auto* change = dynamic_cast<events::UserStatChangeEvent*>(&e))
                onMaxAppealChange(change->oldValue, change->newValue);
        });
}

// Only the first call loads; later ones return at once until dispose clears the flag. The XML is
// copied into the library so that getChapterDetails can hand out nodes after the caller's document
// is gone.
void SceneLibrary::loadSceneXml(const pugi::xml_node& document) {
    if (_loaded) return;
    _document.reset();
    _document.append_copy(qlm::data::xmlRoot(document));
    pugi::xml_node root = _document.document_element();
    struct Section {
        const char* element;
        const char* group;
        bool chapters;
    };
    // The flag tells whether scenes sit inside SceneChapter elements or, as for Versus, directly
    // under the section.
    const Section sections[] = {{"Standard", SceneTypes::STANDARD, true},
                                {"Difference", SceneTypes::DIFFERENCE, true},
                                {"Versus", SceneTypes::VERSUS, false},
                                {"Premium", SceneTypes::PREMIUM, true}};
    for (auto& section : sections) {
        for (auto part : root.children(section.element)) {
            auto& group = _groups[section.group];
            if (section.chapters) {
                for (auto chapter : part.children("SceneChapter"))
                    for (auto e : chapter.children("Scene")) group.push_back(parseScene(e));
            } else {
                for (auto e : part.children("Scene")) group.push_back(parseScene(e));
            }
        }
    }
    _loaded = true;
}

// The pointers lead into the group vectors, so they must not be kept across dispose.
std::vector<const Scene*> SceneLibrary::allScenes() const {
    std::vector<const Scene*> out;
    for (const char* g : GROUP_ORDER) {
        auto it = _groups.find(g);
        if (it == _groups.end()) continue;
        for (auto& s : it->second) out.push_back(&s);
    }
    return out;
}

// With no user the appeal counts as 0, which leaves only scenes that cost no appeal within reach.
int SceneLibrary::playerMaxAppeal() const {
    auto* u = player();
    return u ? u->maxAppeal : 0;
}

bool SceneLibrary::playerBought(const std::string& id) const {
    auto* u = player();
    return u && std::find(u->boughtScenes.begin(), u->boughtScenes.end(), id) != u->boughtScenes.end();
}

const Scene* SceneLibrary::getSceneById(const std::string& id) const {
    for (auto* s : allScenes())
        if (equalsIgnoringCase(s->internalID, id)) return s;
    return nullptr;
}

void SceneLibrary::markUnlockWatched(const std::string& id) {
    for (auto& [group, scenes] : _groups)
        for (auto& s : scenes)
            if (equalsIgnoringCase(s.internalID, id)) s.unlockWatched = true;
}

// Matches the exact spelling, unlike getSceneById, so an id found there in another case gives no
// type here.
std::optional<std::string> SceneLibrary::getSceneType(const std::string& id) const {
    for (const char* g : GROUP_ORDER) {
        auto it = _groups.find(g);
        if (it == _groups.end()) continue;
        for (auto& s : it->second)
            if (s.internalID == id) return std::string(g);
    }
    return std::nullopt;
}

const std::vector<Scene>* SceneLibrary::getScenesByType(const std::string& type) const {
    auto it = _groups.find(type);
    return it == _groups.end() ? nullptr : &it->second;
}

std::vector<Scene> SceneLibrary::getScenesByChapter(const std::string& type, int chapter) const {
    std::vector<Scene> out;
    if (auto* group = getScenesByType(type))
        for (auto& s : *group)
            if (s.chapter == chapter) out.push_back(s);
    // The stable sort keeps file order among scenes of equal appeal cost. Premium scenes stay
    // wholly in file order.
    if (type != SceneTypes::PREMIUM)
        std::stable_sort(out.begin(), out.end(),
                         [](const Scene& a, const Scene& b) { return a.appealCost < b.appealCost; });
    return out;
}

// Standard scenes open by appeal or by purchase. Premium ones are tested for purchase alone, since
// their appeal cost of -1 would pass the appeal test for everyone. Scenes of the other two groups
// are not in the result; isSceneUnlocked covers them through the asset key.
std::vector<Scene> SceneLibrary::getUnlockedScenes() const {
    std::vector<Scene> out;
    int appeal = playerMaxAppeal();
    if (auto* standard = getScenesByType(SceneTypes::STANDARD))
        for (auto& s : *standard)
            if (s.appealCost <= appeal || playerBought(s.internalID)) out.push_back(s);
    if (auto* premium = getScenesByType(SceneTypes::PREMIUM))
        for (auto& s : *premium)
            if (playerBought(s.internalID)) out.push_back(s);
    return out;
}

// Compares asset keys, not ids, so a scene counts as unlocked when an unlocked standard or bought
// premium scene has the same id up to the first underscore. An unlocked "park" thus opens "park_2"
// in another group.
bool SceneLibrary::isSceneUnlocked(const Scene& scene) const {
    std::string key = scene.assetKey();
    for (auto& s : getUnlockedScenes())
        if (s.assetKey() == key) return true;
    return false;
}

bool SceneLibrary::isSceneUnlockedById(const std::string& id) const {
    if (id.empty()) return false;
    const Scene* s = getSceneById(id);
    return s && isSceneUnlocked(*s);
}

int SceneLibrary::getScenesUnlocked(int maxAppeal, const std::vector<std::string>& bought) const {
    int n = 0;
    for (auto* s : allScenes())
        if (s->appealCost <= maxAppeal ||
            std::find(bought.begin(), bought.end(), s->internalID) != bought.end())
            ++n;
    return n;
}

// Finds the cheapest scene above the player's appeal, so with appeal 100 and costs 100, 300 and
// 200 it returns the one at 200. The strict comparison keeps the earliest among equal costs. Null
// means that nothing costs more than the player has.
const Scene* SceneLibrary::getNextLockedScene(const std::optional<std::string>& type) const {
    int appeal = playerMaxAppeal();
    const Scene* best = nullptr;
    auto consider = [&](const Scene& s) {
        if (s.appealCost > appeal && (!best || s.appealCost < best->appealCost)) best = &s;
    };
    if (type) {
        if (auto* group = getScenesByType(*type))
            for (auto& s : *group) consider(s);
    } else {
        for (auto* s : allScenes()) consider(*s);
    }
    return best;
}

const Scene* SceneLibrary::getNextLockedSceneByAppeal(int appeal) const {
    const Scene* best = nullptr;
    for (auto* s : allScenes())
        if (s->appealCost > appeal && (!best || s->appealCost < best->appealCost)) best = s;
    return best;
}

// Finds the dearest scene within the player's appeal: costs 0, 100 and 300 with appeal 150 give
// the one at 100. The first scene visited is the starting candidate whatever its cost, so null
// comes back only when there is nothing to visit.
const Scene* SceneLibrary::getLastAppealUnlockedScene(const std::optional<std::string>& type) const {
    int appeal = playerMaxAppeal();
    std::vector<const Scene*> visit;
    if (type) {
        if (auto* group = getScenesByType(*type))
            for (auto& s : *group) visit.push_back(&s);
    } else {
        visit = allScenes();
    }
    const Scene* candidate = nullptr;
    for (auto* s : visit) {
        if (!candidate)
            candidate = s;
        else if (s->appealCost > candidate->appealCost && s->appealCost <= appeal)
            candidate = s;
    }
    return candidate;
}

const Scene* SceneLibrary::getLastAppealUnlockedSceneForAppeal(int appeal) const {
    const Scene* candidate = nullptr;
    for (auto* s : allScenes()) {
        // The upper bound is exclusive here, unlike in getLastAppealUnlockedScene: for appeal 100
        // and costs 0, 50 and 100 the scene at 50 is chosen.
        if (!candidate)
            candidate = s;
        else if (s->appealCost > candidate->appealCost && s->appealCost < appeal)
            candidate = s;
    }
    return candidate;
}

int SceneLibrary::getLatestUnlockedChapter() const {
    int chapter = 1;
    // A scene beyond the last chapter is passed over, not clamped, so buying one doesn't raise the
    // result. Starting from 1 gives a new player a valid chapter.
    for (auto& s : getUnlockedScenes())
        if (!s.isPremium() && s.chapter <= QLMConstants::NUM_CHAPTERS && s.chapter != 17)
            chapter = std::max(chapter, s.chapter);
    return std::min(chapter, QLMConstants::NUM_CHAPTERS);
}

int SceneLibrary::getLatestUnlockedPremiumChapter() const {
    int chapter = 1;
    for (auto& s : getUnlockedScenes())
        if (s.isPremium() && s.chapter <= QLMConstants::NUM_PREMIUM_CHAPTERS)
            chapter = std::max(chapter, s.chapter);
    return std::min(chapter, QLMConstants::NUM_PREMIUM_CHAPTERS);
}

std::vector<Scene> SceneLibrary::getNewScenes() const {
    std::vector<Scene> out;
    auto* u = player();
    if (!u) return out;
    // A scene counts as new while the player has no mastery points in it.
    for (auto& s : getUnlockedScenes())
        if (u->getSceneMastery(s.internalID).sumPoints == 0) out.push_back(s);
    return out;
}

pugi::xml_node SceneLibrary::getChapterDetails(int chapter) const {
    pugi::xml_node standard = _document.document_element().child("Standard");
    std::string order = std::to_string(chapter);
    // The order is compared as text, so "03" would not match chapter 3. The returned node belongs
    // to the library's document and is valid until dispose; an empty node means no match.
    for (auto c : standard.children("SceneChapter"))
        if (order == c.attribute("order").as_string()) return c;
    return {};
}

// Looks for a friend whose highest appeal reaches this scene but not the next standard one in file
// order. With costs 100 and 250, a friend at 180 matches and one at 250 does not. This relies on
// the file listing standard scenes by rising cost. When no next scene is found there is no upper
// bound, and the first matching friend wins.
std::optional<persist::QLMFriend> SceneLibrary::getFriendWithLatestUnlockedScene(const Scene& scene) const {
    auto* u = player();
    auto* standard = getScenesByType(SceneTypes::STANDARD);
    if (!u || !standard) return std::nullopt;
    const Scene* next = nullptr;
    for (size_t i = 0; i < standard->size(); ++i)
        if ((*standard)[i].internalID == scene.internalID && i + 1 < standard->size())
            next = &(*standard)[i + 1];
    for (auto& f : u->friends)
        if (f.maxAppeal >= scene.appealCost && (!next || f.maxAppeal < next->appealCost)) return f;
    return std::nullopt;
}

double SceneLibrary::getMaxScore(int n, double points) {
    // Multiplies the points by 1 + 2 + ... + n: for n = 4 and 100 points the result is 1000.
    return points * (static_cast<double>(n) * (n + 1) / 2);
}

void SceneLibrary::retrieveBlitzScenes() {
    auto life = _life.weak();
    services::DatabaseService::instance().call(
        "getCurrentBlitzScenes", [this, life](const rt::Value& result) {
            // The answer can arrive after the library is gone, so the life token is tested before
            // any member is touched. An error answer leaves the previous list in place.
            if (!life || services::DatabaseService::errorCodeOf(result) != "NONE") return;
            std::vector<std::optional<Scene>> blitz;
            for (auto& entry : result.get("data").listItems()) {
                auto remote = rt::fromValue<persist::RemoteScene>(entry);
                const Scene* s = remote.item ? getSceneById(remote.item->internalId) : nullptr;
                // A scene the catalogue doesn't hold keeps its place as an empty entry, so
                // positions still match the server's list. That is why the blitz getters can
                // return null with a list that isn't empty.
                blitz.push_back(s ? std::optional<Scene>(*s) : std::nullopt);
            }
            _blitz = std::move(blitz);
        });
}

const Scene* SceneLibrary::blitzScene() const {
    return _blitz.empty() || !_blitz.front() ? nullptr : &*_blitz.front();
}

const Scene* SceneLibrary::getRandomBlitzScene(double draw) const {
    if (_blitz.empty()) return nullptr;
    // Expects a draw from 0 to 1. With three scenes 0.5 gives index 1, while a draw of exactly 1
    // would give 3 and is held to the last index, 2.
    auto i = std::min(_blitz.size() - 1, static_cast<size_t>(draw * static_cast<double>(_blitz.size())));
    return _blitz[i] ? &*_blitz[i] : nullptr;
}

const Scene* SceneLibrary::getRandomBlitzScene() const {
    // Static, so the engine is seeded once and later calls continue the same sequence.
    static std::mt19937 engine{std::random_device{}()};
    return getRandomBlitzScene(std::uniform_real_distribution<double>(0, 1)(engine));
}

void SceneLibrary::markChallengedScene(const std::string& id) {
    // Each id is kept once, so marking a scene twice has no further effect.
    if (!isSceneMarkedForChallenge(id)) _challenged.push_back(id);
}

bool SceneLibrary::isSceneMarkedForChallenge(const std::string& id) const {
    return std::find(_challenged.begin(), _challenged.end(), id) != _challenged.end();
}

void SceneLibrary::clearChallengedScene(const std::string& id) {
    _challenged.erase(std::remove(_challenged.begin(), _challenged.end(), id), _challenged.end());
}

// Returns the library to its state before loading. Clearing the flag lets loadSceneXml read a
// catalogue again, and subscribing anew keeps unlock announcements working afterwards. Pointers
// and XML nodes handed out earlier become invalid.
void SceneLibrary::dispose() {
    _appealSub = {};
    _groups.clear();
    _blitz.clear();
    _challenged.clear();
    _document.reset();
    _loaded = false;
    subscribe();
}

// Announces the scenes whose cost lies above the old appeal and not above the new one. A rise from
// 100 to 200 reports a scene at 200 but not one at 100, which was reached before. Bought scenes
// are left out because the player already has them.
void SceneLibrary::onMaxAppealChange(double oldValue, double newValue) {
    auto& neighbours = model::GameNeighbours::instance();
    std::vector<Scene> unlocked;
    for (auto* s : allScenes())
        if (s->appealCost > oldValue && s->appealCost <= newValue && !playerBought(s->internalID) &&
            s->chapter <= QLMConstants::NUM_CHAPTERS)
            unlocked.push_back(*s);
    for (auto& s : unlocked) {
        tarnwick::analytics::Analytics::instance().track(
            {{"category", "Game"}, {"action", "Scene Unlocked"}, {"name", s.display}, {"id", s.internalID}});
        neighbours.announce(model::GameNeighbours::SCENE_UNLOCK_EVENT);
        if (neighbours.hooks.showSceneUnlocked)
            neighbours.hooks.showSceneUnlocked(s, [](const std::string& choice) {
                auto& n = model::GameNeighbours::instance();
                if (choice == "OK" && n.hooks.showRealmsMap) n.hooks.showRealmsMap();
            });
    }
}

}  // namespace qlm::data
