// Hidden-object scenes: plays started and completed, scenes bought, friends' masteries.
#include "GameService.h"

#include <algorithm>
#include <cmath>

#include "OperationContext.h"

#include "qlm/persist/RemoteUser.h"

namespace qlmserver::game {

using namespace qlm::persist;

namespace {

// Whether a scene is open to the player as the client's scene catalogue reckons it: a standard scene
// once the town's highest appeal reaches its cost, any scene once bought (by its base name).
bool unlocked(const json& u, const SceneDef& s) {
    if (s.appealCost >= 0 && u["maxAppeal"].get<int>() >= s.appealCost) return true;
    for (auto& b : u["boughtScenes"])
        if (b.is_string() && baseScene(b.get<std::string>()) == baseScene(s.name)) return true;
    return false;
}

}  // namespace

void GameService::registerSceneOperations(HandlerTable& table) {
    // Scenes. Only a scene open to the player starts.
    add(table, "startScene", [this](Ctx& c) {
        auto* s = _content.scene(c.text(0));
        if (!s) refuse("NO_SUCH_SCENE", "no such scene");
        if (!unlocked(c.user, *s)) refuse("NO_SUCH_SCENE", "the scene is locked for the player");
        if (c.user["energy"].get<int>() < s->energy) refuse("INSUFFICIENT_ENERGY", "not enough ink");
        c.user["energy"] = c.user["energy"].get<int>() - s->energy;
        // The free first refill: the first start that leaves less ink than the scene costs fills the
        // inkwell, as the client does on its own after that scene.
        if (!c.user.value("hasGottenFreeEnergy", false) && c.user["energy"].get<int>() < s->energy) {
            c.user["energy"] = ENERGY_MAX;
            c.user["hasGottenFreeEnergy"] = true;
        }
        c.user["startedScene"] = s->name;
        c.user["startedMs"] = c.now;
        logActivity(c.user, "start", s->name, c.now);
        return rt::Value();
    });
    add(table, "completeScene", [this](Ctx& c) {
        std::string name = c.text(0);
        int64_t xp = c.integer(1), gold = c.integer(2), score = c.integer(3);
        auto* s = _content.scene(name);
        if (!s) refuse("NO_SUCH_SCENE", "no such scene");
        if (!c.user["startedScene"].is_string() || c.user["startedScene"].get<std::string>() != name)
            refuse("SCENE_NOT_STARTED", "the scene was not started");
        if (xp < 0 || gold < 0 || score < 0) refuse("POINTS_OVER_SCENE_MAX", "negative figures");
        if (s->maxPoints > 0 && score > s->maxPoints)
            refuse("POINTS_OVER_SCENE_MAX", "score above the scene's maximum");
        c.user["startedScene"] = nullptr;
        if (xp == 0 && gold == 0 && score == 0) return rt::Value();  // left early
        // No play ends before its first find's flight has landed.
        if (c.now - c.user["startedMs"].get<double>() < MIN_PLAY_MS)
            refuse("POINTS_OVER_SCENE_MAX", "the scene was completed faster than it can be played");
        logActivity(c.user, "scene", s->name, c.now);
        // The tutorial's plays pay once per player: a tutorial started again pays nothing more.
        if (!c.user["tutorialComplete"].get<bool>() && s->name == TUTORIAL_SCENE) {
            int paid = c.user.value("tutorialPlaysPaid", 0);
            if (paid >= TUTORIAL_SCENES) return rt::Value();
            c.user["tutorialPlaysPaid"] = paid + 1;
        }
        // The client computes the rewards; the server grants at most what it computes itself for this
        // play: gold 300 + total crowns before the play + crowns the play gains, experience half of that.
        std::string key = baseScene(name);
        json& m = c.user["masteries"][key];
        if (m.is_null()) m = {{"id", nextId("mastery")}, {"points", 0.0}, {"sumPoints", 0.0}};
        double before = m["sumPoints"].get<double>(), after = before + static_cast<double>(score);
        int l0 = 0, l1 = 0;
        for (int l : s->levels) {
            l0 += l > 0 && before >= l;
            l1 += l > 0 && after >= l;
        }
        int64_t goldLimit = 300 + totalMastery(c.user) + (l1 - l0);
        int64_t xpLimit = goldLimit / 2;
        c.user["gold"] = c.user["gold"].get<int64_t>() + std::min(gold, goldLimit);
        c.user["xp"] = c.user["xp"].get<int64_t>() + std::min(xp, xpLimit);
        m["points"] = std::max(m["points"].get<double>(), static_cast<double>(score));
        m["sumPoints"] = after;
        return rt::Value();
    });
    add(table, "buyScene", [this](Ctx& c) {
        auto* s = _content.scene(c.text(0));
        if (!s) refuse("NO_SUCH_SCENE", "no such scene");
        auto& bought = c.user["boughtScenes"];
        // Only a locked scene is sold: neither bought nor reached by the town's highest appeal (a
        // premium scene, without an appeal cost, only by buying it).
        if (unlocked(c.user, *s)) refuse("NO_SUCH_SCENE", "the scene is already unlocked");
        if (c.user["roses"].get<int>() < s->premiumCost) refuse("INSUFFICIENT_MONEY", "cannot pay the scene");
        c.user["roses"] = c.user["roses"].get<int>() - s->premiumCost;
        bought.push_back(s->name);
        return rt::Value();
    });
    add(table, "getCurrentBlitzScenes", [](Ctx&) { return list({}); });
    add(table, "getSceneMasteriesOfFriendsByScene", [this](Ctx& c) {
        std::string key = baseScene(c.text(0));
        std::vector<rt::Value> out;
        auto* s = _content.scene(c.text(0));
        // The player's own mastery first, then the friends'.
        std::vector<std::pair<int64_t, json>> players{{c.userId, c.user}};
        for (auto& f : c.user["friends"]) {
            auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {f.get<int64_t>()});
            if (!rows.empty())
                players.emplace_back(f.get<int64_t>(), json::parse(GameStore::asText(rows[0][0])));
        }
        for (auto& [playerId, fu] : players) {
            auto it = fu["masteries"].find(key);
            if (it == fu["masteries"].end()) continue;
            SceneMastery sm;
            sm.id = (*it)["id"].get<int>();
            sm.userId = static_cast<double>(playerId);
            if (s) sm.scenes.push_back(rt::fromValue<RemoteScene>(sceneRecord(*s)));
            sm.points = (*it)["points"].get<double>();
            sm.sumPoints = (*it)["sumPoints"].get<double>();
            out.push_back(rt::toValue(sm));
        }
        return list(out);
    });
}

}  // namespace qlmserver::game
