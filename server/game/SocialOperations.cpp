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
    // Lists the player's unanswered messages created strictly after the given time, oldest id
    // first. Answering a message sets responded_ms, which is what takes it off this list.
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
        // An argument that is not a date falls back to -1, so the client gets its full list of
        // open messages, the same as on initialize.
        const rt::Value& since = c.arg(0);
        return messages(c, since.isDate() ? since.asDate().ms : -1);
    });

    // Shared by the handlers that close a message. It checks receiver, type and open state,
    // records the answer, and returns the row so the caller can act on it. Callers run it before
    // paying or sending anything, so a second answer is refused before it has an effect.
    auto answerMessage = [this](Ctx& c, const std::vector<std::string>& types, bool response) {
        auto rows = _store.query(
            "SELECT id, sender_id, receiver_id, created_ms, responded_ms, response, type, entity FROM "
            "messages WHERE id = ? AND receiver_id = ?;",
            {c.integer(0), c.userId});
        // An unknown id, a message to another player and a message of the wrong type all get the
        // same refusal. Each handler names the types it may close, so a gift cannot be answered as
        // a challenge.
        if (rows.empty() ||
            std::find(types.begin(), types.end(), GameStore::asText(rows[0][6])) == types.end())
            refuse("NO_SUCH_ITEM", "no such message");
        if (!GameStore::isNull(rows[0][4])) refuse("NO_SUCH_ITEM", "answered already");
        _store.exec("UPDATE messages SET responded_ms = ?, response = ? WHERE id = ?;",
                    {c.now, int64_t(response), c.integer(0)});
        // The row was read before the update, so its response columns still show the open state.
        // Callers use column 0 for the message id, 1 for the sender and 7 for the entity.
        return rows[0];
    };
    for (const char* op : {"acceptChallengeByMessageCenterId", "cancelChallengeByMessageCenterId"})
        add(table, op, [answerMessage, op](Ctx& c) {
            // One handler body serves both names: the response is true only when the operation's
            // name begins with "accept".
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
        // The answer is also kept in the state of the player who asked, who is the message's
        // sender. That state is a separate copy from c.user, so it has to be saved explicitly
        // below.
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
        json entity = json::parse(GameStore::asText(row[7]));
        // Only a request for the requestable item is answered with it.
        if (yes && entity.value("item", "") == REQUESTABLE_ITEM)
            sendMessage(c.userId, GameStore::asInt(row[1]), "RGFTR", {{"item", REQUESTABLE_ITEM}}, c.now);
        return rt::Value();
    });
    add(table, "cancelGift", [answerMessage](Ctx& c) {
        // Closes the gift without crediting it; redeemGift then refuses the same message as
        // answered already.
        answerMessage(c, {"SGIFT", "RGFTR"}, false);
        return rt::Value();
    });
    add(table, "redeemGift", [this, answerMessage](Ctx& c) {
        SqlRow row = answerMessage(c, {"SGIFT", "RGFTR"}, true);
        std::string itemId = json::parse(GameStore::asText(row[7])).value("item", "");
        auto gifts = giftItems();
        // The requestable item is accepted by name because it arrives through RGFTR answers and
        // need not be among the gift items.
        if (itemId != REQUESTABLE_ITEM && std::find(gifts.begin(), gifts.end(), itemId) == gifts.end())
            refuse("NO_SUCH_ITEM", "not an item that players give each other");
        addItems(c.user, itemId, 1);
        return rt::toValue(UserItem{0, static_cast<double>(c.userId), c.user["items"].value(itemId, 0),
                                    rt::fromValue<RemoteItem>(itemRecord(itemId))});
    });
    add(table, "sendGift", [this](Ctx& c) {
        auto available = giftItems();
        // Gift ids start at 1 and follow the order of giftItems, as in getAllGiftItems: with three
        // gifts, ids 1 to 3 are valid and id 3 reads index 2.
        int giftId = c.within(1, 1, static_cast<int64_t>(available.size()), "NO_SUCH_ITEM");
        // The start belongs to the window and the end does not, the same test getAllGiftItems
        // uses, so a gift on offer there can be sent at that moment.
        if (auto [start, end] = giftWindow(giftId); c.now < start || c.now >= end)
            refuse("NO_SUCH_ITEM", "that gift is not given now");
        json& gifted = today(c.user, "gifted", c.now);
        for (auto& [social, friendId] : friendsBySocialIds(c, c.socialIds(0))) {
            // The list checked is the one being extended, so a social id named twice in one
            // request is also served once. Friends already served are skipped without failing the
            // rest.
            if (std::find(gifted.begin(), gifted.end(), social) != gifted.end()) continue;
            gifted.push_back(social);
            // An entry with friendId 0 gets no message, yet its social id stays on the day's list.
            if (friendId)
                sendMessage(c.userId, friendId, "SGIFT", {{"item", available[size_t(giftId - 1)]}}, c.now);
        }
        c.user["lastGiftSentMs"] = c.now;
        return rt::Value();
    });
    add(table, "getFriendsAlreadyGifted", [](Ctx& c) {
        std::vector<rt::Value> out;
        for (auto& id : today(c.user, "gifted", c.now)) out.push_back(id.get<std::string>());
        return list(out);
    });
    add(table, "getFriendsAlreadyRequestedDeeds", [](Ctx& c) {
        std::vector<rt::Value> out;
        for (auto& id : today(c.user, "deedsAsked", c.now)) out.push_back(id.get<std::string>());
        return list(out);
    });
    // Players ask their friends for the sun gem alone, never themselves, each friend once a day (the
    // list "getFriendsAlreadyRequestedDeeds" gives). Gifts go the same way, each friend once a day.
    add(table, "requestDeed", [this](Ctx& c) {
        // Argument 1 names the item and argument 0 the friends. The item must also exist in the
        // loaded content, or nothing is asked.
        if (c.text(1) != REQUESTABLE_ITEM || !_content.item(REQUESTABLE_ITEM))
            refuse("NO_SUCH_ITEM", "only the sun gem can be requested");
        json& asked = today(c.user, "deedsAsked", c.now);
        for (auto& [social, friendId] : friendsBySocialIds(c, c.socialIds(0))) {
            if (std::find(asked.begin(), asked.end(), social) != asked.end()) continue;
            asked.push_back(social);
            // The receiver answers this through responseToGiftRequest, which reads the item back
            // from the entity and compares it with the same constant.
            if (friendId) sendMessage(c.userId, friendId, "RDEED", {{"item", REQUESTABLE_ITEM}}, c.now);
        }
        return rt::Value();
    });
}

}  // namespace qlmserver::game
