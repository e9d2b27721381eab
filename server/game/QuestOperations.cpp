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
    // the quest and nothing else: a quest whose triggers the record does not hold is refused, and
    // a repeat is answered "NONE" without paying again.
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
        for (const auto& trigger : quest->triggers) {
            const auto* before = _content.quest(trigger);
            // Quests without a reward never report their completion; they cannot be checked.
            if (before && before->reported && !holds(trigger))
                refuse("UNKNOWN", "the quest's triggers are open");
        }
        done.push_back(id);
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
