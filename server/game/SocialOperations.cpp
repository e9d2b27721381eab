// Messages and social: the message centre, its answers, gifts and sun-gem requests.
#include "GameService.h"

#include <algorithm>
#include <cmath>

#include "OperationContext.h"

#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RemoteUser.h"

namespace qlmserver::game {

using namespace qlm::persist;

void GameService::registerSocialOperations(HandlerTable& table) {
    auto messages = [this](Ctx& c, double after) {
        std::vector<rt::Value> out;
        for (auto& row : _store.query(
                 "SELECT id, sender_id, receiver_id, created_ms, responded_ms, response, type, entity "
                 "FROM messages WHERE receiver_id = ? AND responded_ms IS NULL AND created_ms > ? "
                 "ORDER BY id;",
                 {c.userId, after}))
            out.push_back(messageRecord(row));
        return list(out);
    };
    add(table, "messageCenterInitialize", [messages](Ctx& c) { return messages(c, -1); });
    add(table, "messageCenterUpdate", [messages](Ctx& c) {
        const rt::Value& since = c.arg(0);
        return messages(c, since.isDate() ? since.asDate().ms : -1);
    });

    // Messages and social.
    auto answerMessage = [this](Ctx& c, const std::vector<std::string>& types, bool response) {
        auto rows = _store.query(
            "SELECT id, sender_id, receiver_id, created_ms, responded_ms, response, type, entity FROM "
            "messages WHERE id = ? AND receiver_id = ?;",
            {c.integer(0), c.userId});
        if (rows.empty() ||
            std::find(types.begin(), types.end(), GameStore::asText(rows[0][6])) == types.end())
            refuse("NO_SUCH_ITEM", "no such message");
        if (!GameStore::isNull(rows[0][4])) refuse("NO_SUCH_ITEM", "answered already");
        _store.exec("UPDATE messages SET responded_ms = ?, response = ? WHERE id = ?;",
                    {c.now, int64_t(response), c.integer(0)});
        return rows[0];
    };
    for (const char* op : {"acceptChallengeByMessageCenterId", "cancelChallengeByMessageCenterId"})
        add(table, op, [answerMessage, op](Ctx& c) {
            answerMessage(c, {"SCHAL"}, std::string(op).rfind("accept", 0) == 0);
            return rt::Value();
        });
    add(table, "seenChallengeResponseByMessageCenterId", [answerMessage](Ctx& c) {
        answerMessage(c, {"CCHAL", "SCHAL"}, true);
        return rt::Value();
    });
    add(table, "respondToHelpRequestByMessageCenterId", [this, answerMessage](Ctx& c) {
        bool yes = c.boolean(1);
        SqlRow row = answerMessage(c, {"RSTAF"}, yes);
        int64_t owner = GameStore::asInt(row[1]);
        json entity = json::parse(GameStore::asText(row[7]));
        json o = loadUser(owner);
        for (auto& r : o["staffing"])
            for (auto& h : r["helpRequests"])
                if (h["id"] == entity["helpRequest"])
                    for (auto& a : h["responses"])
                        if (a.value("messageId", int64_t(0)) == GameStore::asInt(row[0])) {
                            a["respondedMs"] = c.now;
                            a["response"] = yes;
                        }
        saveUser(owner, o);
        return rt::Value();
    });
    add(table, "responseToGiftRequest", [this, answerMessage](Ctx& c) {
        bool yes = c.boolean(1);
        SqlRow row = answerMessage(c, {"RDEED"}, yes);
        if (yes)
            sendMessage(c.userId, GameStore::asInt(row[1]), "RGFTR", json::parse(GameStore::asText(row[7])),
                        c.now);
        return rt::Value();
    });
    add(table, "cancelGift", [answerMessage](Ctx& c) {
        answerMessage(c, {"SGIFT", "RGFTR"}, false);
        return rt::Value();
    });
    add(table, "redeemGift", [this, answerMessage](Ctx& c) {
        SqlRow row = answerMessage(c, {"SGIFT", "RGFTR"}, true);
        std::string itemId = json::parse(GameStore::asText(row[7]))["item"].get<std::string>();
        addItems(c.user, itemId, 1);
        return rt::toValue(UserItem{0, static_cast<double>(c.userId), c.user["items"].value(itemId, 0),
                                    rt::fromValue<RemoteItem>(itemRecord(itemId))});
    });
    add(table, "sendGift", [this](Ctx& c) {
        int64_t giftId = c.integer(1);
        static const char* gifts[] = {"multiplierHint", "swapperHint", "magnifyingGlassHint",
                                      "Energy2",        "Energy10",    "Energy20",
                                      "Energy50"};
        std::vector<std::string> available;
        for (const char* g : gifts)
            if (_content.item(g)) available.push_back(g);
        if (giftId < 1 || giftId > int64_t(available.size())) refuse("NO_SUCH_ITEM", "no such gift");
        json& gifted = today(c.user, "gifted", c.now);
        for (auto& sid : c.arg(0).listItems()) {
            double social = std::strtod(sid.toString().c_str(), nullptr);
            if (std::find(gifted.begin(), gifted.end(), social) != gifted.end()) continue;
            gifted.push_back(social);
            auto rows = _store.query("SELECT id FROM users WHERE social_id = ?;", {sid.toString()});
            if (!rows.empty())
                sendMessage(c.userId, GameStore::asInt(rows[0][0]), "SGIFT",
                            {{"item", available[size_t(giftId - 1)]}}, c.now);
        }
        c.user["lastGiftSentMs"] = c.now;
        return rt::Value();
    });
    add(table, "getFriendsAlreadyGifted", [](Ctx& c) {
        std::vector<rt::Value> out;
        for (auto& id : today(c.user, "gifted", c.now)) out.push_back(id.get<double>());
        return list(out);
    });
    add(table, "getFriendsAlreadyRequestedDeeds", [](Ctx& c) {
        std::vector<rt::Value> out;
        for (auto& id : today(c.user, "deedsAsked", c.now)) out.push_back(id.get<double>());
        return list(out);
    });
    add(table, "requestDeed", [this](Ctx& c) {
        std::string itemId = c.text(1);
        if (!_content.item(itemId)) refuse("NO_SUCH_ITEM", "no such item");
        json& asked = today(c.user, "deedsAsked", c.now);
        for (auto& sid : c.arg(0).listItems()) {
            double social = std::strtod(sid.toString().c_str(), nullptr);
            if (std::find(asked.begin(), asked.end(), social) != asked.end()) continue;
            asked.push_back(social);
            auto rows = _store.query("SELECT id FROM users WHERE social_id = ?;", {sid.toString()});
            if (!rows.empty())
                sendMessage(c.userId, GameStore::asInt(rows[0][0]), "RDEED", {{"item", itemId}}, c.now);
        }
        return rt::Value();
    });
}

}  // namespace qlmserver::game
