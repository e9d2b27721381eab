// Quests and rewards: bought tasks, completed quests, share redemptions, the daily login rewards
// and the newspaper's marquees. The server pays quest rewards itself, from its own copy of the
// scripts, and trusts no price, amount or completion the client claims.
#include "GameService.h"

#include <algorithm>
#include <cmath>

#include "OperationContext.h"

#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/persist/Marquee.h"
#include "qlm/persist/StaffingRequirement.h"

namespace qlmserver::game {

using namespace qlm::persist;

void GameService::logActivity(json& u, const char* kind, const std::string& id, double now) {
    json& log = u["activity"];
    if (!log.is_array()) log = json::array();
    log.push_back({{"k", kind}, {"id", id}, {"ms", now}});
    if (log.size() > ACTIVITY_KEPT) log.erase(log.begin(), log.begin() + (log.size() - ACTIVITY_KEPT));
}

bool GameService::taskDone(const json& u, const GameContent::TaskDef& task, double since) const {
    const std::string& type = task.type;
    // Entries of the log since the quest became active, of a kind, with the id `id` (any when empty),
    // or passing `pass`.
    auto logged = [&](const char* kind, auto pass) {
        int n = 0;
        if (u.contains("activity"))
            for (auto& e : u["activity"])
                if (e["ms"].get<double>() >= since && e["k"] == kind && pass(e["id"].get<std::string>())) ++n;
        return n;
    };
    auto is = [](const std::string& want) { return [want](const std::string& id) { return id == want; }; };
    auto masteryLevel = [&](const SceneDef& s) {
        auto it = u["masteries"].find(baseScene(s.name));
        double sum = it == u["masteries"].end() ? 0 : (*it)["sumPoints"].get<double>();
        int level = 0;
        for (int l : s.levels) level += l > 0 && sum >= l;
        return level;
    };
    auto inTown = [&](const std::string& tileId, bool built) {
        int n = 0;
        for (auto& t : u["tiles"])
            if (t["tileId"] == tileId && (!built || !t["completedMs"].is_null())) ++n;
        return n;
    };
    auto isBeacon = [this](const std::string& tileId) {
        auto* o = _content.townObject(tileId);
        return o && std::find(o->subgroups.begin(), o->subgroups.end(), "beacon") != o->subgroups.end();
    };
    if (type == "CompleteSceneAction") return logged("scene", is(task.object)) > 0;
    if (type == "StartSceneAction") return logged("start", is(task.object)) > 0;
    if (type == "SceneMasteryAction") {
        auto* s = _content.scene(task.object);
        return s && masteryLevel(*s) >= task.value;
    }
    if (type == "ChapterMasteryAction") {
        int sum = 0;
        for (auto& s : _content.scenes())
            if (!s.premium && std::to_string(s.chapter) == task.object) sum += masteryLevel(s);
        return sum >= task.value;
    }
    if (type == "BuildSubgroupAction")
        return logged("build", [&](const std::string& id) {
                   auto* o = _content.townObject(id);
                   return o && std::find(o->subgroups.begin(), o->subgroups.end(), task.object) !=
                                   o->subgroups.end();
               }) >= task.value;
    // The two object counts take the objects already in the town as the client seeds them; a
    // landmark counts once whatever the value.
    if (type == "BuildTileAction") {
        if (task.object.empty()) return true;
        if (isBeacon(task.object)) return inTown(task.object, true) > 0;
        return std::max(logged("build", is(task.object)), inTown(task.object, true)) >= task.value;
    }
    if (type == "PlaceTileAction") {
        if (isBeacon(task.object)) return inTown(task.object, false) > 0;
        return std::max(logged("place", is(task.object)), inTown(task.object, false)) >= task.value;
    }
    if (type == "AppealValueAction") return u["maxAppeal"].get<int>() >= task.value;
    if (type == "MoneyValueAction") return u["gold"].get<int64_t>() >= task.value;
    if (type == "ReturnUserAction") return u["consecutive"]["days"].get<int>() >= task.value;
    if (type == "ExpandGridAction") return logged("expand", [](const std::string&) { return true; }) > 0;
    if (type == "VisitNeighborAction") {
        std::vector<std::string> seen;
        logged("visit", [&](const std::string& id) {
            if ((task.object.empty() || id == task.object) &&
                std::find(seen.begin(), seen.end(), id) == seen.end())
                seen.push_back(id);
            return true;
        });
        return static_cast<int>(seen.size()) >= task.value;
    }
    // The tutorial's task ends with the tutorial, which reports its quest before itself: its scene
    // played is what the record shows of it.
    if (type == "TutorialAction")
        return u["tutorialComplete"].get<bool>() || u.value("tutorialPlaysPaid", 0) > 0;
    // A versus win is a scene won against a friend: a completed play stands for it.
    if (type == "WinVersusChallengeAction")
        return logged("scene", [](const std::string&) { return true; }) >= task.value;
    return false;  // "QLMAction" and any other: only bought
}

void GameService::registerQuestOperations(HandlerTable& table) {
    // Quests.
    // A skipped quest task costs the rose price its script gives, once; the server records it.
    add(table, "buyQuestAction", [this](Ctx& c) {
        std::string id = c.text(0);
        auto cost = _content.questActionCost(id);
        if (!cost) refuse("NO_SUCH_ITEM", "no such quest task");
        auto& bought = c.user["questActions"];
        if (std::find(bought.begin(), bought.end(), id) != bought.end()) return rt::Value();
        if (c.user["roses"].get<int>() < *cost) refuse("INSUFFICIENT_MONEY", "cannot pay the task");
        c.user["roses"] = c.user["roses"].get<int>() - *cost;
        bought.push_back(id);
        return rt::Value();
    });
    // A completed quest is paid from the server's own copy of its script, once. The client names
    // the quest and nothing else: a quest whose triggers the record does not hold, or one of whose
    // tasks is neither done nor bought, is refused, and a repeat is answered "NONE" without paying
    // again. A quest is active from its last trigger's completion (from the player's creation
    // without one): only what the log holds since then counts for it.
    add(table, "completeQuest", [this](Ctx& c) {
        std::string id = c.text(0);
        const auto* quest = _content.quest(id);
        if (!quest) refuse("NO_SUCH_ITEM", "no such quest");
        auto& done = c.user["completedQuests"];
        auto holds = [&done](const std::string& q) {
            return std::find(done.begin(), done.end(), q) != done.end();
        };
        c.extra.set("data2", rt::Value::null());
        if (holds(id)) return rt::Value();
        double since = 0;
        for (const auto& trigger : quest->triggers) {
            const auto* before = _content.quest(trigger);
            // Quests without a reward never report their completion; they cannot be checked.
            if (before && before->reported && !holds(trigger))
                refuse("UNKNOWN", "the quest's triggers are open");
            if (c.user.contains("questDoneMs") && c.user["questDoneMs"].contains(trigger))
                since = std::max(since, c.user["questDoneMs"][trigger].get<double>());
        }
        auto& bought = c.user["questActions"];
        for (const auto& task : quest->tasks)
            if (std::find(bought.begin(), bought.end(), task.id) == bought.end() &&
                !taskDone(c.user, task, since))
                refuse("UNKNOWN", "the quest's task " + task.id + " is not done");
        done.push_back(id);
        c.user["questDoneMs"][id] = c.now;
        const std::string& type = quest->rewardType;
        auto amount = [&quest] {
            char* end = nullptr;
            long long v = std::strtoll(quest->rewardValue.c_str(), &end, 10);
            return (end && *end == 0) ? std::clamp<long long>(v, 0, FIGURE_MAX) : 0;
        };
        if (type == "money") {
            c.user["gold"] = std::min<int64_t>(c.user["gold"].get<int64_t>() + amount(), FIGURE_MAX);
        } else if (type == "xp") {
            addXp(c.user, amount());
        } else if (type == "item") {
            int quantity = std::clamp(quest->rewardQuantity, 0, 1000);
            if (quantity > 0 &&
                (_content.item(quest->rewardValue) || _content.townObject(quest->rewardValue)))
                addItems(c.user, quest->rewardValue, quantity);
        } else if (type == "iso" && _content.staffPositions(quest->rewardValue) > 0) {
            // The landmark's staffing requirement, so that the client can staff it once placed.
            StaffingRequirement requirement;
            requirement.userId = static_cast<double>(c.userId);
            requirement.createdDate = rt::Date{c.now};
            c.extra.set("data2", rt::toValue(requirement));
        }
        return rt::Value();
    });
    // Rewards. A share redemption's amount comes from a request another player wrote: the server
    // grants at most what its own record of the player's redeemed share requests still holds.
    for (auto [op, currency, field] :
         {std::tuple{"redeemSilver", "silver", "gold"}, std::tuple{"redeemGold", "gold", "roses"},
          std::tuple{"redeemXp", "xp", "xp"}}) {
        std::string cur = currency, fld = field;
        add(table, op, [this, cur, fld](Ctx& c) {
            int64_t asked = std::max<int64_t>(0, c.integer(0));
            collectShareCredits(c.userId);
            auto rows = _store.query("SELECT amount FROM share_credits WHERE user_id = ? AND currency = ?;",
                                     {c.userId, cur});
            int64_t credit = rows.empty() ? 0 : GameStore::asInt(rows[0][0]);
            int64_t granted = std::min(asked, credit);
            if (granted > 0) {
                _store.exec(
                    "UPDATE share_credits SET amount = amount - ? WHERE user_id = ? AND currency = ?;",
                    {granted, c.userId, cur});
                c.user[fld] = c.user[fld].get<int64_t>() + granted;
            }
            return rt::Value();
        });
    }
    // The five-day table of consecutive logins; from the sixth day of a streak on, day 5 pays.
    static const int coins[5] = {50, 100, 150, 200, 300};
    static const int xps[5] = {10, 20, 30, 40, 50};
    add(table, "getConsecutiveRewards", [](Ctx&) {
        std::vector<rt::Value> out;
        for (int d = 0; d < 5; ++d)
            out.push_back(rt::toValue(ConsecutiveReward{d + 1, xps[d], coins[d], 0, std::nullopt,
                                                        std::nullopt, d + 1, std::nullopt}));
        return list(out);
    });
    // The streak by server days: `days` claims so far, the last on `lastDay`. Claimed today: no claim
    // open, the next index is the streak's length; claimed yesterday: the streak goes on; any older
    // claim (or none): a new streak from index 0.
    auto streak = [](Ctx& c) {
        json& k = c.user["consecutive"];
        int day = dayOf(c.now), last = k["lastDay"].get<int>();
        int days = std::max(0, k["days"].get<int>());
        if (last == day) return std::pair<bool, int>{false, days};
        return std::pair<bool, int>{true, last == day - 1 ? days : 0};
    };
    add(table, "canRedeemNextConsecutiveDay", [streak](Ctx& c) {
        auto [can, index] = streak(c);
        c.extra.set("data1", can);
        c.extra.set("data2", index);
        return rt::Value();
    });
    // One claim a server day, paid from the table's row for the streak day (day 5's beyond it) with
    // the sun gems the strip shows for it.
    add(table, "redeemNextConsecutiveDay", [this, streak](Ctx& c) {
        auto [can, index] = streak(c);
        if (!can) refuse("FREE_ENERGY_LIMIT_EXCEEDED", "today's reward was taken");
        json& k = c.user["consecutive"];
        k["days"] = std::min(index + 1, 100000);
        k["lastDay"] = dayOf(c.now);
        int row = std::min(index, 4);
        c.user["gold"] = std::min<int64_t>(c.user["gold"].get<int64_t>() + coins[row], FIGURE_MAX);
        addXp(c.user, xps[row]);
        if (int gems = sunGemsForStreakDay(row + 1); gems > 0) addItems(c.user, "Deed", gems);
        return rt::Value();
    });
    // The banners of the content's list, their pictures on the content server.
    add(table, "getMarquees", [this](Ctx&) {
        std::vector<rt::Value> out;
        std::string secure = _contentBase;
        if (secure.starts_with("http://")) secure = "https://" + secure.substr(7);
        // A content without the list still gets one banner, at the sample picture's plain path.
        static const std::vector<GameContent::MarqueeDef> fallback = {
            {1, "art/marquees/marquee1.png", "showPremium"}};
        const auto& marquees = _content.marquees().empty() ? fallback : _content.marquees();
        for (const auto& m : marquees)
            out.push_back(rt::toValue(Marquee{m.id, _contentBase + m.image, secure + m.image, m.action}));
        return list(out);
    });
}

}  // namespace qlmserver::game
