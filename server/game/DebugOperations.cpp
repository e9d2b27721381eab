// The development mode's operations: the debug cheats of the game's destination and the test
// destination that drives the server from tests.
#include "GameService.h"

#include <algorithm>
#include <cmath>

#include "OperationContext.h"

#include "qlm/persist/RemoteUser.h"

namespace qlmserver::game {

using namespace qlm::persist;

void GameService::registerDebugOperations(HandlerTable& table) {
    add(table, "loginTestUser", [this](Ctx& c) {
        std::string testId = c.text(0);
        auto found = _store.query("SELECT id FROM users WHERE test_id = ?;", {testId});
        int64_t id =
            found.empty() ? createUser("", "", "Test " + testId, testId) : GameStore::asInt(found[0][0]);
        return signIn(c, id);
    });
    add(table, "cheatChangeGroup", [](Ctx& c) {
        c.user["groupName"] = c.text(0);
        return rt::Value();
    });
    // Only what the catalogues hold; the count never leaves 0 .. FIGURE_MAX.
    add(table, "cheatGiveItems", [this](Ctx& c) {
        std::string id = c.text(0);
        if (!_content.item(id) && !_content.townObject(id)) refuse("NO_SUCH_ITEM", "no such item");
        int64_t held = c.user["items"].value(id, 0);
        int64_t wanted = held + c.within(1, -FIGURE_MAX, FIGURE_MAX, "UNKNOWN");
        addItems(c.user, id, static_cast<int>(std::clamp<int64_t>(wanted, 0, FIGURE_MAX) - held));
        return rt::toValue(UserItem{0, static_cast<double>(c.userId), c.user["items"].value(id, 0),
                                    rt::fromValue<RemoteItem>(itemRecord(id))});
    });
    // Seconds added to this player's clock (build timers, ink, daily rewards); the player's shift
    // stays within CLOCK_SHIFT_MAX_MS either way.
    add(table, "cheatTime", [](Ctx& c) {
        double shifted = c.user.value("clockOffsetMs", 0.0) +
                         static_cast<double>(c.within(0, -FIGURE_MAX, FIGURE_MAX, "UNKNOWN")) * 1000.0;
        if (!(std::abs(shifted) <= CLOCK_SHIFT_MAX_MS)) refuse("UNKNOWN", "the clock would leave its range");
        c.user["clockOffsetMs"] = shifted;
        return rt::Value();
    });
    add(table, "deleteUser", [this](Ctx& c) {
        _store.exec("DELETE FROM bindings WHERE user_id = ?;", {c.userId});  // every client of the player
        _store.exec("DELETE FROM users WHERE id = ?;", {c.userId});
        c.userId = 0;
        return rt::Value();
    });
    add(table, "loadUser", [this](Ctx& c) {
        int64_t id = c.integer(0);
        loadUser(id);
        bind(c.call.clientId, id);
        c.userId = id;
        c.user = loadUser(id);
        return rt::Value();
    });
    // The state is saved with every call: the answer names the player to load it again.
    add(table, "saveUser", [](Ctx& c) { return rt::Value(std::to_string(c.userId)); });
    add(table, "updateUser", [](Ctx& c) {
        c.user["xp"] = c.within(0, 0, FIGURE_MAX, "UNKNOWN");
        c.user["energy"] = c.within(1, 0, ENERGY_MAX, "UNKNOWN");
        c.user["gold"] = c.within(2, 0, FIGURE_MAX, "UNKNOWN");
        c.user["roses"] = c.within(3, 0, FIGURE_MAX, "UNKNOWN");
        c.user["soundMuted"] = c.boolean(4);
        c.user["musicMuted"] = c.boolean(5);
        return rt::Value();
    });
    add(table, "redeemPearls", [](Ctx& c) {
        c.user["pearls"] = std::min<int64_t>(
            FIGURE_MAX, c.user["pearls"].get<int64_t>() + c.within(0, 0, FIGURE_MAX, "UNKNOWN"));
        return rt::Value();
    });
    // Raids have no screen in the game; their operations answer empty.
    for (const char* op : {"raidVisitTown", "raidRepair", "raidViewResultsByRaidTownInstanceId",
                           "raidJoinTown", "raidEncounterNewInstance"})
        add(table, op, [](Ctx&) { return rt::Value::null(); });
}

void GameService::registerTestControl(HandlerTable& table) {
    auto control = [this, &table](const std::string& name, std::function<rt::Value(const Call&)> fn) {
        table.add(TEST_DESTINATION, name, [this, fn](const Call& call) {
            std::lock_guard lock(_mutex);
            try {
                return fn(call);
            } catch (const Refusal& r) {
                throw ServiceError(r.code, r.message);
            }
        });
    };
    auto arg = [](const Call& c, size_t i) { return i < c.arguments.size() ? c.arguments[i] : rt::Value(); };
    // A platform session for an account: (platform account id, social id, display name) -> key, nonce.
    control("issueSession", [this, arg](const Call& c) {
        std::string key = randomSecret(), nonce = randomSecret();
        _store.exec(
            "INSERT INTO sessions (key_digest, nonce_digest, platform_id, social_id, display_name) VALUES "
            "(?, ?, ?, ?, ?);",
            {digest(key), digest(nonce), arg(c, 0).toString(),
             arg(c, 1).isNullish() ? "" : arg(c, 1).toString(),
             arg(c, 2).isNullish() ? "" : arg(c, 2).toString()});
        return rt::Value::object({{"sessionKey", key}, {"nonce", nonce}});
    });
    // (operation, code, times; 0 or none: until cleared) answers that status instead of running it.
    control("injectStatus", [this, arg](const Call& c) {
        int times = static_cast<int>(arg(c, 2).toNumber());
        _injected[arg(c, 0).toString()] = {arg(c, 1).toString(), times > 0 ? times : -1};
        return rt::Value(true);
    });
    control("clearInjected", [this](const Call&) {
        _injected.clear();
        return rt::Value(true);
    });
    control("receivedCalls", [this](const Call&) {
        std::vector<rt::Value> out;
        for (auto& [op, args] : _received)
            out.push_back(rt::Value::object({{"operation", op}, {"arguments", args}}));
        return list(out);
    });
    control("clearReceived", [this](const Call&) {
        _received.clear();
        return rt::Value(true);
    });
    // (user id, currency "silver" | "gold" | "xp", amount): a share request the player redeemed.
    control("recordShareRedemption", [this, arg](const Call& c) {
        _store.exec(
            "INSERT INTO share_credits (user_id, currency, amount) VALUES (?, ?, ?) ON CONFLICT(user_id, "
            "currency) "
            "DO UPDATE SET amount = amount + excluded.amount;",
            {static_cast<int64_t>(arg(c, 0).toNumber()), arg(c, 1).toString(),
             static_cast<int64_t>(arg(c, 2).toNumber())});
        return rt::Value(true);
    });
    // (user id, item id) -> a store purchase token.
    control("recordPurchase", [this, arg](const Call& c) {
        std::string token = randomSecret();
        _store.exec("INSERT INTO purchase_tokens (token_digest, user_id, item_id) VALUES (?, ?, ?);",
                    {digest(token), static_cast<int64_t>(arg(c, 0).toNumber()), arg(c, 1).toString()});
        return rt::Value(token);
    });
    control("setSale", [this, arg](const Call& c) {
        _store.exec("INSERT OR REPLACE INTO sales (item_id, sale_cost) VALUES (?, ?);",
                    {arg(c, 0).toString(), static_cast<int64_t>(arg(c, 1).toNumber())});
        return rt::Value(true);
    });
    // (milliseconds) moves the server's clock on for every player.
    control("advanceClock", [this, arg](const Call& c) {
        double ms = arg(c, 0).toNumber();
        if (!std::isfinite(ms) || std::abs(ms) > 1e13) throw ServiceError("UNKNOWN", "not a time");
        _clockOffsetMs += ms;
        return rt::Value(_clockOffsetMs);
    });
    control("setVersion", [this, arg](const Call& c) {
        _version = arg(c, 0).toString();
        return rt::Value(true);
    });
    // (dotted decimal) the lowest client version "getSettings" lets in from now on.
    control("setMinimumVersion", [this, arg](const Call& c) {
        std::string version = arg(c, 0).toString();
        bool dotted = !version.empty() && version.size() < 32 &&
                      std::all_of(version.begin(), version.end(),
                                  [](char ch) { return ch == '.' || (ch >= '0' && ch <= '9'); });
        if (!dotted) throw ServiceError("UNKNOWN", "not a version");
        _options.minimumVersion = version;
        return rt::Value(true);
    });
    // (user id) -> the player's state as the login record, for checking what a call changed.
    control("userState", [this, arg](const Call& c) {
        int64_t id = static_cast<int64_t>(arg(c, 0).toNumber());
        return remoteUser(id, loadUser(id));
    });
    // (user id, objects [{tileId, x, z, flipped, completed, createdAgoMs, staffBought}], land [{x, z}],
    // satchel [{itemId, quantity}], figures {gold, energy, roses}, flags {platformRefillReceived,
    // hasGottenFreeEnergy}, each optional): a town laid out for a test, added to what the player has.
    control("seedTown", [this, arg](const Call& c) {
        int64_t id = static_cast<int64_t>(arg(c, 0).toNumber());
        json u = loadUser(id);
        auto cell = [](const rt::Value& v, const char* name) {
            double n = v.get(name).toNumber();
            if (!(n >= 0 && n < GRID_CELLS)) refuse("BAD_PLACEMENT", "a cell outside the town");
            return static_cast<int>(n);
        };
        // Created long ago, or `createdAgoMs` before the server's now.
        double now = nowMs(&u);
        auto created = [now](const rt::Value& t) {
            rt::Value ago = t.get("createdAgoMs");
            if (ago.isNullish()) return 1000.0;
            double ms = ago.toNumber();
            if (!(ms >= 0 && ms < 1e12)) refuse("BAD_QUANTITY", "a creation time out of range");
            return now - ms;
        };
        for (const auto& t : arg(c, 1).listItems()) {
            json tile = {{"id", nextId("tile")},
                         {"tileId", t.get("tileId").toString()},
                         {"x", cell(t, "x")},
                         {"z", cell(t, "z")},
                         {"flipped", t.get("flipped").toBool()},
                         {"createdMs", created(t)},
                         {"completedMs", t.get("completed").toBool() ? json(1000) : json(nullptr)},
                         {"xp", 0}};
            u["tiles"].push_back(tile);
            // An unfinished beacon has its staffing record, as a purchase makes it, with
            // `staffBought` positions already bought.
            if (_content.staffPositions(tile["tileId"].get<std::string>()) > 0 &&
                tile["completedMs"].is_null()) {
                json r = {{"id", nextId("staffing")},
                          {"tileRowId", tile["id"]},
                          {"createdMs", 1000},
                          {"helpRequests", json::array()},
                          {"bought", json::array()}};
                double bought = t.get("staffBought").isNullish() ? 0 : t.get("staffBought").toNumber();
                if (!(bought >= 0 && bought < 100)) refuse("BAD_QUANTITY", "a staff count out of range");
                for (int i = 0; i < static_cast<int>(bought); ++i)
                    r["bought"].push_back(
                        {{"id", nextId("boughtStaff")}, {"position", i}, {"createdMs", 1000}});
                u["staffing"].push_back(r);
            }
        }
        for (const auto& e : arg(c, 2).listItems())
            u["expansions"].push_back({{"id", nextId("tile")},
                                       {"tileId", "Expansion"},
                                       {"x", cell(e, "x")},
                                       {"z", cell(e, "z")},
                                       {"flipped", false},
                                       {"createdMs", 1000},
                                       {"completedMs", 1000}});
        // The satchel is what the case seeds, without the new player's starting power-ups.
        if (arg(c, 3).isArray()) u["items"] = json::object();
        for (const auto& i : arg(c, 3).listItems()) {
            double n = i.get("quantity").toNumber();
            if (!(n > 0 && n < 1000)) refuse("BAD_QUANTITY", "a satchel count out of range");
            addItems(u, i.get("itemId").toString(), static_cast<int>(n));
        }
        rt::Value figures = arg(c, 4);
        for (const char* figure : {"gold", "energy", "roses"}) {
            rt::Value v = figures.get(figure);
            if (v.isNullish()) continue;
            double n = v.toNumber();
            if (!(n >= 0 && n < 1e9)) refuse("BAD_QUANTITY", "a figure out of range");
            u[figure] = static_cast<int>(n);
        }
        rt::Value flags = arg(c, 5);
        for (const char* flag : {"platformRefillReceived", "hasGottenFreeEnergy"})
            if (!flags.get(flag).isNullish()) u[flag] = flags.get(flag).toBool();
        // Quests the player completed before, without their rewards (a landmark earned, say).
        for (const auto& q : flags.get("completedQuests").listItems())
            if (q.isString() && _content.quest(q.asString())) u["completedQuests"].push_back(q.asString());
        saveUser(id, u);
        return rt::Value(true);
    });
    // (user id, operation, [arguments]) -> the game operation's answer, made as that player: the
    // friends of a test's player send their gifts and requests this way.
    table.add(TEST_DESTINATION, "actAs", [this, arg](const Call& c) {
        double user = arg(c, 0).toNumber();
        std::string name = arg(c, 1).toString();
        auto op = _ops.find(name);
        if (!std::isfinite(user) || op == _ops.end() || name == "login" || name == "deleteUser")
            throw ServiceError("UNKNOWN", "no such operation for a player");
        std::string client = "act-as-" + std::to_string(static_cast<int64_t>(user));
        {
            std::lock_guard lock(_mutex);
            if (_store.query("SELECT 1 FROM users WHERE id = ?;", {static_cast<int64_t>(user)}).empty())
                throw ServiceError("WRONG_USER", "no such player");
            bind(client, static_cast<int64_t>(user));
        }
        Call as{DESTINATION, name, {}, client, "", "", c.peer};
        if (arg(c, 2).isList()) as.arguments = arg(c, 2).listItems();
        return run(name, as, op->second);
    });
    // (user id, x, z, friend's social id): that friend said yes to a help request of the beacon
    // at the cell, as the message center records an answer.
    control("answerHelp", [this, arg](const Call& c) {
        int64_t id = static_cast<int64_t>(arg(c, 0).toNumber());
        double x = arg(c, 1).toNumber(), z = arg(c, 2).toNumber();
        std::string receiver = arg(c, 3).toString();
        json u = loadUser(id);
        double now = nowMs(&u);
        for (auto& t : u["tiles"]) {
            if (t["x"].get<double>() != x || t["z"].get<double>() != z) continue;
            for (auto& r : u["staffing"])
                if (r["tileRowId"] == t["id"]) {
                    json answer = {
                        {"receiver", receiver}, {"createdMs", now}, {"respondedMs", now}, {"response", true}};
                    r["helpRequests"].push_back({{"id", nextId("helpRequest")},
                                                 {"createdMs", now},
                                                 {"responses", json::array({answer})}});
                    saveUser(id, u);
                    return rt::Value(true);
                }
        }
        throw ServiceError("NO_SUCH_ITEM", "no staffing record at that cell");
    });
    control("befriend", [this, arg](const Call& c) {
        int64_t a = static_cast<int64_t>(arg(c, 0).toNumber()),
                b = static_cast<int64_t>(arg(c, 1).toNumber());
        json ua = loadUser(a), ub = loadUser(b);
        ua["friends"].push_back(b);
        ub["friends"].push_back(a);
        saveUser(a, ua);
        saveUser(b, ub);
        return rt::Value(true);
    });
}

}  // namespace qlmserver::game
