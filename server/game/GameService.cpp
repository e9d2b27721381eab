#include "GameService.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "qlm/persist/BasicUser.h"
#include "qlm/persist/BoughtStaff.h"
#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/persist/ErrorCodeCase.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/persist/Marquee.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/Settings.h"
#include "qlm/persist/StaffingRequirement.h"
#include "qlm/persist/UserHelpRequestReverse.h"
#include "qlm/services/GameOperations.h"
#include "runtime/amf/RecordType.h"

namespace qlmserver::game {

using json = nlohmann::json;
using namespace qlm::persist;

namespace {

constexpr double DAY_MS = 86400000.0;

std::string hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string digest(const std::string& secret) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), out);
    return hex(out, sizeof out);
}

std::string randomSecret() {
    unsigned char buf[24];
    if (RAND_bytes(buf, sizeof buf) != 1) throw std::runtime_error("[GameService] no random bytes");
    return hex(buf, sizeof buf);
}

[[noreturn]] void refuse(const std::string& code, const std::string& message = "") {
    throw GameService::Refusal{code, message.empty() ? code : message};
}

std::optional<rt::Date> dateOf(const json& v) {
    if (v.is_number()) return rt::Date{v.get<double>()};
    return std::nullopt;
}

std::string baseScene(const std::string& id) {
    auto us = id.find('_');
    return us == std::string::npos ? id : id.substr(0, us);
}

}  // namespace

struct GameService::Ctx {
    const Call& call;
    int64_t userId = 0;
    json user;
    double now = 0;
    rt::Value extra = rt::Value::object();  // envelope fields beside `data`

    size_t count() const { return call.arguments.size(); }
    const rt::Value& arg(size_t i) const {
        static const rt::Value none;
        return i < call.arguments.size() ? call.arguments[i] : none;
    }
    std::string text(size_t i) const {
        const rt::Value& v = arg(i);
        if (v.isString()) return v.asString();
        if (v.isNumber()) return v.toString();
        refuse("UNKNOWN", "argument " + std::to_string(i + 1) + " must be text");
    }
    int64_t integer(size_t i) const {
        const rt::Value& v = arg(i);
        double d = v.isString() ? std::strtod(v.asString().c_str(), nullptr) : v.toNumber();
        if (!std::isfinite(d) || std::abs(d) > 9e15)
            refuse("UNKNOWN", "argument " + std::to_string(i + 1) + " must be a number");
        return static_cast<int64_t>(d);
    }
    bool boolean(size_t i) const { return arg(i).toBool(); }
};

GameService::GameService(Options options)
    : _options(std::move(options)), _content(_options.contentDir), _store(_options.dataDir) {
    registerRecordAliases();
}

double GameService::nowMs(const json* user) const {
    double real = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
    return real + (user ? user->value("clockOffsetMs", 0.0) : 0.0);
}

// ---- the store ----

json GameService::loadUser(int64_t id) {
    auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {id});
    if (rows.empty()) refuse("WRONG_USER", "no such player");
    return json::parse(GameStore::asText(rows[0][0]));
}

void GameService::saveUser(int64_t id, const json& state) {
    _store.exec(
        "UPDATE users SET state = ?, social_id = ? WHERE id = ?;",
        {state.dump(),
         state["socialId"].is_string() ? SqlValue(state["socialId"].get<std::string>()) : SqlValue(nullptr),
         id});
}

int64_t GameService::nextId(const std::string& counter) {
    _store.exec(
        "INSERT INTO counters (name, value) VALUES (?, 1) ON CONFLICT(name) DO UPDATE SET value = value + 1;",
        {counter});
    return GameStore::asInt(_store.query("SELECT value FROM counters WHERE name = ?;", {counter})[0][0]);
}

int64_t GameService::createUser(const std::string& platformId, const std::string& socialId,
                                const std::string& displayName, const std::string& testId) {
    double now = nowMs();
    json u = {{"xp", _content.startingXp()},
              {"energy", START_ENERGY},
              {"gold", START_GOLD},
              {"roses", START_ROSES},
              {"maxAppeal", 0},
              {"createdMs", now},
              {"lastAccessMs", now},
              {"lastRechargeMs", now},
              {"lastGiftSentMs", nullptr},
              {"firstPremiumPurchaseMs", nullptr},
              {"soundMuted", false},
              {"musicMuted", false},
              {"isAnimated", true},
              {"seenTownImprovements", false},
              {"showCrossPlatformReminder", true},
              {"facebookReward", false},
              {"tutorialComplete", false},
              {"hasGottenFreeEnergy", false},
              {"story", ""},
              {"groupName", "a"},
              {"socialId", socialId.empty() ? json(nullptr) : json(socialId)},
              {"displayName", displayName},
              {"pearls", 0},
              {"items", json::object()},
              {"tiles", json::array()},
              {"expansions", json::array()},
              {"masteries", json::object()},
              {"boughtScenes", json::array()},
              {"questActions", json::array()},
              {"completedQuests", json::array()},
              {"friends", json::array()},
              {"friendVisits", json::array()},
              {"startedScene", nullptr},
              {"staffing", json::array()},
              {"gifted", {{"day", -1}, {"ids", json::array()}}},
              {"deedsAsked", {{"day", -1}, {"ids", json::array()}}},
              {"visits", {{"day", -1}, {"ids", json::array()}}},
              {"consecutive", {{"lastDay", -1}, {"days", 0}}},
              {"clockOffsetMs", 0.0}};
    auto first = displayName.find(' ');
    u["firstName"] = displayName.substr(0, first);
    return _store.exec("INSERT INTO users (platform_id, social_id, test_id, state) VALUES (?, ?, ?, ?);",
                       {platformId.empty() ? SqlValue(nullptr) : SqlValue(platformId),
                        socialId.empty() ? SqlValue(nullptr) : SqlValue(socialId),
                        testId.empty() ? SqlValue(nullptr) : SqlValue(testId), u.dump()});
}

void GameService::bind(const std::string& clientId, int64_t userId) {
    // The client id is what proves a signed-in client from here on: only its digest is kept. A player
    // is signed in on one client at a time: the others learn that they were displaced.
    if (clientId.empty() || clientId == "nil") refuse("LOGIN_ERROR", "the client has no id");
    std::string client = digest(clientId);
    _store.exec(
        "INSERT OR IGNORE INTO displaced (client_id) SELECT client_id FROM bindings WHERE user_id = ? AND "
        "client_id != ?;",
        {userId, client});
    _store.exec("DELETE FROM bindings WHERE user_id = ? AND client_id != ?;", {userId, client});
    _store.exec("DELETE FROM displaced WHERE client_id = ?;", {client});
    _store.exec(
        "INSERT INTO bindings (client_id, user_id) VALUES (?, ?) ON CONFLICT(client_id) DO UPDATE SET "
        "user_id = excluded.user_id;",
        {client, userId});
}

// ---- records ----

rt::Value GameService::itemRecord(const std::string& internalId) {
    RemoteItem r;
    r.internalId = internalId;
    if (auto* i = _content.item(internalId)) {
        r.id = i->id;
        r.displayName = i->displayName;
        (i->premium ? r.premiumCost : r.earnedCost) = i->cost;
        r.value = i->value;
        r.level = i->level;
        r.type = i->type;
        r.description = i->description;
    } else if (auto* o = _content.townObject(internalId)) {
        r.id = o->itemId;
        r.displayName = internalId;
        (o->premium ? r.premiumCost : r.earnedCost) = o->cost;
        r.level = o->level;
        r.type = o->type;
    }
    return rt::toValue(r);
}

rt::Value GameService::townTile(int64_t userId, const json& t) {
    UserTownTile r;
    r.id = t["id"].get<double>();
    r.userId = static_cast<double>(userId);
    r.x = t["x"].get<int>();
    r.z = t["z"].get<int>();
    r.flipped = t["flipped"].get<bool>();
    r.createdDate = dateOf(t["createdMs"]);
    r.completedDate = dateOf(t["completedMs"]);
    r.isActive = true;
    r.wasPlacedFromInventory = t.value("fromInventory", false);
    r.wasCompletedViaGold = t.value("viaGold", false);
    RemoteIsoTile iso;
    std::string tileId = t["tileId"].get<std::string>();
    iso.item = rt::fromValue<RemoteItem>(itemRecord(tileId));
    if (auto* o = _content.townObject(tileId)) {
        iso.itemId = o->itemId;
        iso.appeal = o->appeal;
        iso.xp = o->xp;
        iso.seconds = o->seconds;
        iso.width = o->width;
        iso.depth = o->depth;
        iso.friends = _content.staffPositions(tileId);
        iso.skipCost = o->skipCost;
        iso.lockedCost = o->lockedCost;
        iso.type = o->type;
        iso.subgroups = o->subgroups;
    } else {
        iso.type = "EXP";
        iso.itemId = iso.item->id;
    }
    r.isoTile = iso;
    return rt::toValue(r);
}

rt::Value GameService::sceneRecord(const SceneDef& s) {
    RemoteScene r;
    r.id = s.id;
    r.chapter = s.chapter;
    r.energy = s.energy;
    r.appealCost = s.appealCost;
    r.premiumCost = s.premiumCost;
    r.findCount = s.findCount;
    r.maxPoints = s.maxPoints;
    r.item = rt::fromValue<RemoteItem>(itemRecord(s.name));
    r.item->internalId = s.name;
    r.item->type = "SCN";
    r.level1 = s.levels[0];
    r.level2 = s.levels[1];
    r.level3 = s.levels[2];
    r.level4 = s.levels[3];
    r.level5 = s.levels[4];
    return rt::toValue(r);
}

rt::Value GameService::friendRecord(int64_t id, const json& u) {
    QLMFriend f;
    f.id = static_cast<double>(id);
    f.xp = u["xp"].get<int>();
    f.gameCurrency = u["gold"].get<int>();
    f.maxAppeal = u["maxAppeal"].get<int>();
    f.socialId = u["socialId"].is_string() ? u["socialId"].get<std::string>() : "";
    f.displayName = u["displayName"].get<std::string>();
    f.firstName = u.value("firstName", "");
    return rt::toValue(f);
}

rt::Value GameService::staffingRequirement(int64_t userId, const json& u, const json& req) {
    StaffingRequirement r;
    r.id = req["id"].get<int>();
    r.userId = static_cast<double>(userId);
    r.createdDate = dateOf(req["createdMs"]);
    for (auto& t : u["tiles"])
        if (t["id"] == req["tileRowId"]) r.isoTile = rt::fromValue<UserTownTile>(townTile(userId, t)).isoTile;
    for (auto& h : req["helpRequests"]) {
        UserHelpRequest hr;
        hr.id = h["id"].get<int>();
        hr.requirementId = r.id;
        hr.createdDate = dateOf(h["createdMs"]);
        for (auto& a : h["responses"]) {
            MessageCenterStaffingResponse m;
            m.id = a.value("messageId", 0);
            // The asking player's and the asked friend's social ids.
            m.senderId = u["socialId"].is_string()
                             ? std::strtod(u["socialId"].get<std::string>().c_str(), nullptr)
                             : 0;
            m.receiverId = a["receiver"].get<double>();
            m.createdDate = dateOf(a["createdMs"]);
            m.respondedDate = dateOf(a["respondedMs"]);
            m.response = a["response"].get<bool>();
            m.messageType = "RSTAF";
            hr.messageCenterResponses.push_back(m);
        }
        r.helpRequests.push_back(hr);
    }
    for (auto& b : req["bought"])
        r.boughtStaff.push_back(
            BoughtStaff{b["id"].get<int>(), b["position"].get<int>(), dateOf(b["createdMs"])});
    return rt::toValue(r);
}

rt::Value GameService::messageRecord(const SqlRow& row) {
    // id, sender, receiver, created, responded, response, type, entity
    MessageCenter m;
    m.id = static_cast<int32_t>(GameStore::asInt(row[0]));
    m.senderId = static_cast<double>(GameStore::asInt(row[1]));
    m.receiverId = static_cast<double>(GameStore::asInt(row[2]));
    m.createdDate = rt::Date{static_cast<double>(GameStore::asInt(row[3]))};
    if (!GameStore::isNull(row[4])) m.respondedDate = rt::Date{static_cast<double>(GameStore::asInt(row[4]))};
    m.response = GameStore::asInt(row[5]) != 0;
    m.messageType = GameStore::asText(row[6]);
    json entity = json::parse(GameStore::asText(row[7]));
    if (entity.contains("item")) {
        m.specificEntity = itemRecord(entity["item"].get<std::string>());
    } else if (entity.contains("helpRequest")) {
        UserHelpRequestReverse h;
        h.id = entity["helpRequest"].get<int>();
        h.createdDate = m.createdDate;
        StaffingRequirementReverse req;
        req.id = entity["requirement"].get<int>();
        req.userId = m.senderId;
        req.createdDate = m.createdDate;
        h.requirement = req;
        m.specificEntity = rt::toValue(h);
    } else {
        m.specificEntity = rt::Value::null();
    }
    return rt::toValue(m);
}

rt::Value GameService::remoteUser(int64_t id, const json& u) {
    RemoteUser r;
    r.id = static_cast<double>(id);
    r.xp = u["xp"].get<int>();
    r.energy = u["energy"].get<int>();
    r.gameCurrency = u["gold"].get<int>();
    r.premiumCurrency = u["roses"].get<int>();
    r.maxAppeal = u["maxAppeal"].get<int>();
    r.createdDate = dateOf(u["createdMs"]);
    r.firstPremiumPurchase = dateOf(u["firstPremiumPurchaseMs"]);
    r.lastAccess = dateOf(u["lastAccessMs"]);
    r.lastRecharge = dateOf(u["lastRechargeMs"]);
    r.lastGiftSent = dateOf(u["lastGiftSentMs"]);
    r.showCrossPlatformReminder = u["showCrossPlatformReminder"].get<bool>();
    r.facebookReward = u["facebookReward"].get<bool>();
    r.consecutiveDays = u["consecutive"]["days"].get<int>();
    r.soundMuted = u["soundMuted"].get<bool>();
    r.musicMuted = u["musicMuted"].get<bool>();
    r.isAnimated = u["isAnimated"].get<bool>();
    r.seenTownImprovements = u["seenTownImprovements"].get<bool>();
    r.story = Story{static_cast<double>(id), u["story"].get<std::string>()};
    for (auto& [itemId, qty] : u["items"].items()) {
        rt::Value item = itemRecord(itemId);
        r.items.push_back(UserItem{static_cast<double>(std::hash<std::string>{}(itemId) % 1000000),
                                   static_cast<double>(id), qty.get<int>(), rt::fromValue<RemoteItem>(item)});
    }
    for (auto& t : u["tiles"]) r.townTiles.push_back(rt::fromValue<UserTownTile>(townTile(id, t)));
    for (auto& t : u["expansions"]) r.expansionTiles.push_back(rt::fromValue<UserTownTile>(townTile(id, t)));
    for (auto& [scene, m] : u["masteries"].items()) {
        SceneMastery sm;
        sm.id = m["id"].get<int>();
        sm.userId = static_cast<double>(id);
        if (auto* s = _content.scene(scene)) sm.scenes.push_back(rt::fromValue<RemoteScene>(sceneRecord(*s)));
        sm.points = m["points"].get<double>();
        sm.sumPoints = m["sumPoints"].get<double>();
        r.sceneMasteries.push_back(sm);
    }
    r.boughtScenes = u["boughtScenes"].get<std::vector<std::string>>();
    r.questActions = u["questActions"].get<std::vector<std::string>>();
    r.completedQuests = u["completedQuests"].get<std::vector<std::string>>();
    r.socialId = u["socialId"].is_string() ? u["socialId"].get<std::string>() : "";
    r.displayName = u["displayName"].get<std::string>();
    r.firstName = u.value("firstName", "");
    for (auto& f : u["friends"]) {
        int64_t fid = f.get<int64_t>();
        auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {fid});
        if (!rows.empty())
            r.friends.push_back(
                rt::fromValue<QLMFriend>(friendRecord(fid, json::parse(GameStore::asText(rows[0][0])))));
    }
    for (auto& v : u["friendVisits"]) r.friendVisits.push_back(v.get<double>());
    r.raidPearls = u["pearls"].get<int>();
    r.groupName = u["groupName"].get<std::string>();
    r.level = _content.levelForXp(r.xp);
    r.hasGottenFreeEnergy = u["hasGottenFreeEnergy"].get<bool>();
    r.tutorialComplete = u["tutorialComplete"].get<bool>();
    return rt::toValue(r);
}

// ---- rules ----

void GameService::recharge(json& u, double now) const {
    int energy = u["energy"].get<int>();
    double last = u["lastRechargeMs"].get<double>();
    if (energy >= ENERGY_MAX) {
        u["lastRechargeMs"] = now;
        return;
    }
    auto steps = static_cast<int64_t>(std::floor((now - last) / (RECHARGE_INTERVAL_S * 1000.0)));
    if (steps <= 0) return;
    int64_t filled = std::min<int64_t>(ENERGY_MAX, energy + steps * RECHARGE_AMOUNT);
    u["energy"] = filled;
    u["lastRechargeMs"] =
        filled >= ENERGY_MAX ? now : last + static_cast<double>(steps) * RECHARGE_INTERVAL_S * 1000.0;
}

int GameService::totalMastery(const json& u) const {
    int total = 0;
    for (auto& s : _content.scenes()) {
        auto it = u["masteries"].find(baseScene(s.name));
        double sum = it == u["masteries"].end() ? 0 : (*it)["sumPoints"].get<double>();
        for (int l : s.levels) total += sum >= l && l > 0;
    }
    return total;
}

int GameService::appealOf(const json& u) const {
    int appeal = 0;
    for (auto& t : u["tiles"]) {
        auto* o = _content.townObject(t["tileId"].get<std::string>());
        if (!o || t["completedMs"].is_null()) continue;
        if (!o->subgroups.empty() && o->subgroups.front() == "generic") continue;
        appeal += o->appeal;
    }
    return appeal;
}

bool GameService::ownsCell(const json& u, int x, int z) const {
    if (x < 0 || z < 0) return false;
    int bx = x / PLOT_CELLS, bz = z / PLOT_CELLS;
    if (bx >= PLOTS_PER_ROW || bz >= PLOTS_PER_ROW) return false;
    if (bx == 0 && bz == 0) return true;
    for (auto& e : u["expansions"])
        if (e["x"].get<int>() / PLOT_CELLS == bx && e["z"].get<int>() / PLOT_CELLS == bz) return true;
    return false;
}

void GameService::checkPlacement(const json& u, const std::string& tileId, int x, int z,
                                 int64_t ignore) const {
    auto* o = _content.townObject(tileId);
    int w = o ? o->width : 1, d = o ? o->depth : 1;
    for (int cx = x; cx < x + w; ++cx)
        for (int cz = z; cz < z + d; ++cz)
            if (!ownsCell(u, cx, cz))
                refuse("BAD_PLACEMENT",
                       "cell " + std::to_string(cx) + "," + std::to_string(cz) + " is not owned");
    for (auto& t : u["tiles"]) {
        if (t["id"].get<int64_t>() == ignore) continue;
        auto* other = _content.townObject(t["tileId"].get<std::string>());
        int ox = t["x"].get<int>(), oz = t["z"].get<int>();
        int ow = other ? other->width : 1, od = other ? other->depth : 1;
        bool overlap = x < ox + ow && ox < x + w && z < oz + od && oz < z + d;
        if (overlap) refuse("ITEM_ALREADY_PLACED_THERE", "the cells are taken");
    }
}

int GameService::sellPrice(const std::string& id) const {
    int cost = 0;
    bool premium = false;
    if (auto* o = _content.townObject(id)) {
        cost = o->cost;
        premium = o->premium;
    } else if (auto* i = _content.item(id)) {
        cost = i->cost;
        premium = i->premium;
    }
    return static_cast<int>(premium ? cost * 590 * 0.2 : cost * 0.2);
}

void GameService::addItems(json& u, const std::string& itemId, int quantity) {
    int now = u["items"].value(itemId, 0) + quantity;
    if (now <= 0)
        u["items"].erase(itemId);
    else
        u["items"][itemId] = now;
}

int64_t GameService::sendMessage(int64_t from, int64_t to, const std::string& type, const json& entity,
                                 double now) {
    return _store.exec(
        "INSERT INTO messages (sender_id, receiver_id, created_ms, type, entity) VALUES (?, ?, ?, ?, ?);",
        {from, to, now, type, entity.dump()});
}

std::vector<int64_t> GameService::usersBySocialIds(const rt::Value& list) {
    std::vector<int64_t> ids;
    for (auto& v : list.listItems()) {
        auto rows = _store.query("SELECT id FROM users WHERE social_id = ?;", {v.toString()});
        if (!rows.empty()) ids.push_back(GameStore::asInt(rows[0][0]));
    }
    return ids;
}

// ---- dispatch ----

void GameService::add(HandlerTable& table, const std::string& name, Op op) {
    table.add(DESTINATION, name, [this, name, op](const Call& call) { return run(name, call, op); });
}

rt::Value GameService::run(const std::string& name, const Call& call, const Op& op) {
    std::lock_guard lock(_mutex);
    // What arrived, for the tests; a session key, nonce or store token is never kept.
    std::vector<rt::Value> logged = call.arguments;
    auto mask = [&](size_t i) {
        if (i < logged.size()) logged[i] = rt::Value("<secret>");
    };
    if (name == "login") {
        mask(0);
        mask(1);
    } else if (name == "redeemToken2") {
        mask(0);
    }
    _received.emplace_back(name, rt::Value::array(logged));
    if (_received.size() > 2000) _received.pop_front();

    bool bare = qlm::services::GameOperations::answersBareStatus(name);
    auto answer = [&](const std::string& code, const std::string& message, rt::Value data = {}) {
        rt::Value status = rt::toValue(ErrorCodeCase{code, message, {}, _version});
        if (bare) return status;
        rt::Value e = rt::Value::object();
        e.set("error", status);
        e.set("data", data);
        return e;
    };
    if (auto it = _injected.find(name); it != _injected.end()) {
        std::string code = it->second.first;
        if (it->second.second > 0 && --it->second.second == 0) _injected.erase(it);
        return answer(code, "injected");
    }

    Ctx ctx{call};
    bool open =
        name == "login" || name == "loginTestUser" || name == "getSettings" || name == "getCurrentTime";
    if (!open) {
        auto rows =
            _store.query("SELECT user_id FROM bindings WHERE client_id = ?;", {digest(call.clientId)});
        if (rows.empty() || call.clientId.empty() || call.clientId == "nil") {
            if (!_store.query("SELECT 1 FROM displaced WHERE client_id = ?;", {digest(call.clientId)})
                     .empty())
                return answer("SESSION_EXPIRED_LOGGED_IN_ELSEWHERE", "signed in on another device");
            return answer("SESSION_EXPIRED_NO_USER_OBJECT", "not signed in");
        }
        ctx.userId = GameStore::asInt(rows[0][0]);
        auto state = _store.query("SELECT state FROM users WHERE id = ?;", {ctx.userId});
        if (state.empty()) return answer("SESSION_EXPIRED_NO_USER_OBJECT", "no such player");
        ctx.user = json::parse(GameStore::asText(state[0][0]));
        ctx.now = nowMs(&ctx.user);
        recharge(ctx.user, ctx.now);
    } else {
        ctx.now = nowMs();
    }
    _store.begin();
    try {
        rt::Value result = op(ctx);
        if (ctx.userId) saveUser(ctx.userId, ctx.user);
        _store.commit();
        if (result.isDate()) return result;
        rt::Value e = answer("NONE", "", result);
        if (!bare)
            for (auto& [k, v] : ctx.extra.asObject().members) e.set(k, v);
        return e;
    } catch (const Refusal& r) {
        _store.rollback();
        return answer(r.code, r.message);
    } catch (...) {
        _store.rollback();
        throw;
    }
}

void GameService::install(HandlerTable& table) {
    registerOperations(table);
    // A state-changing call is acted on once per player and request id; the player is the client's.
    table.setJournaling(
        DESTINATION, {qlm::services::GameOperations::changesState, [this](const Call& call) {
                          std::lock_guard lock(_mutex);
                          auto rows = _store.query("SELECT user_id FROM bindings WHERE client_id = ?;",
                                                   {digest(call.clientId)});
                          return rows.empty() ? std::string() : std::to_string(GameStore::asInt(rows[0][0]));
                      }});
    if (_options.dev) {
        registerDebugOperations(table);
        registerTestControl(table);
    }
}

// ---- the operations ----

namespace {

int dayOf(double ms) {
    return static_cast<int>(std::floor(ms / DAY_MS));
}

// A per-day list in the player's state ("gifted", "deedsAsked", "visits"), emptied on a new day.
json& today(json& u, const char* key, double now) {
    json& entry = u[key];
    if (entry["day"].get<int>() != dayOf(now)) entry = {{"day", dayOf(now)}, {"ids", json::array()}};
    return entry["ids"];
}

rt::Value list(std::vector<rt::Value> items) {
    return rt::Value::array(std::move(items));
}

json* findTile(json& u, int64_t id) {
    for (auto& t : u["tiles"])
        if (t["id"].get<int64_t>() == id) return &t;
    return nullptr;
}

}  // namespace

void GameService::registerOperations(HandlerTable& table) {
    // Session, start-up and settings.
    add(table, "login", [this](Ctx& c) {
        std::string key = c.text(0), nonce = c.text(1);
        auto rows = _store.query(
            "SELECT nonce_digest, platform_id, social_id, display_name FROM sessions WHERE key_digest = ?;",
            {digest(key)});
        if (rows.empty() || GameStore::asText(rows[0][0]) != digest(nonce))
            refuse("LOGIN_ERROR", "the session is not valid");
        std::string platformId = GameStore::asText(rows[0][1]);
        auto found = _store.query("SELECT id FROM users WHERE platform_id = ?;", {platformId});
        int64_t id = found.empty() ? createUser(platformId, GameStore::asText(rows[0][2]),
                                                GameStore::asText(rows[0][3]), "")
                                   : GameStore::asInt(found[0][0]);
        bind(c.call.clientId, id);
        c.userId = id;
        c.user = loadUser(id);
        c.user["lastAccessMs"] = nowMs(&c.user);
        recharge(c.user, nowMs(&c.user));
        return remoteUser(id, c.user);
    });
    add(table, "getSettings", [](Ctx&) {
        return rt::toValue(Settings{1, "", "", "0.0.0", "", "asset_map.json", "0.0.0"});
    });
    add(table, "getBasicUserInfo", [this](Ctx& c) {
        auto rows = _store.query("SELECT id, state FROM users WHERE platform_id = ? OR id = ?;",
                                 {c.text(0), c.integer(0)});
        if (rows.empty()) refuse("WRONG_USER", "no such account");
        json u = json::parse(GameStore::asText(rows[0][1]));
        return rt::toValue(BasicUser{static_cast<double>(GameStore::asInt(rows[0][0])), u["xp"].get<int>(),
                                     u["roses"].get<int>(), u["maxAppeal"].get<int>(),
                                     u["boughtScenes"].get<std::vector<std::string>>()});
    });
    add(table, "FacebookLoginReward", [this](Ctx& c) {
        if (c.user["facebookReward"].get<bool>()) refuse("TOKEN_NOT_VALID", "the reward was paid already");
        if (!c.user["socialId"].is_string()) refuse("WRONG_USER", "not signed in through the social network");
        c.user["facebookReward"] = true;
        addItems(c.user, "Energy10", 1);
        return rt::toValue(UserItem{0, static_cast<double>(c.userId), c.user["items"]["Energy10"].get<int>(),
                                    rt::fromValue<RemoteItem>(itemRecord("Energy10"))});
    });
    add(table, "completeTutorial", [](Ctx& c) {
        c.user["tutorialComplete"] = true;
        return rt::Value();
    });
    add(table, "clientError", [this](Ctx& c) {
        std::string report = c.text(0);
        if (report.size() > 256 * 1024) refuse("STRING_TOO_LONG", "the report is too long");
        _store.exec("INSERT INTO client_errors (user_id, report) VALUES (?, ?);", {c.userId, report});
        return rt::Value();
    });
    add(table, "getCurrentTime", [](Ctx& c) { return rt::Value(rt::Date{c.now}); });
    add(table, "updateStoryProgress", [](Ctx& c) {
        std::string story = c.text(0);
        if (story.size() > 1024 * 1024) refuse("STRING_TOO_LONG", "the quest state is too long");
        c.user["story"] = story;
        return rt::Value();
    });
    add(table, "setAudioSettings", [](Ctx& c) {
        c.user["soundMuted"] = c.boolean(0);
        c.user["musicMuted"] = c.boolean(1);
        return rt::Value();
    });
    add(table, "setAnimationState", [](Ctx& c) {
        c.user["isAnimated"] = c.boolean(0);
        return rt::Value();
    });
    add(table, "setCrossPlatformPopupPreferences", [](Ctx& c) {
        c.user["showCrossPlatformReminder"] = c.boolean(0);
        return rt::Value();
    });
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
    add(table, "getStaffingRequirements", [this](Ctx& c) {
        std::vector<rt::Value> out;
        for (auto& r : c.user["staffing"]) out.push_back(staffingRequirement(c.userId, c.user, r));
        return list(out);
    });

    // Town.
    add(table, "buyAndPlaceTownTile", [this](Ctx& c) {
        std::string tileId = c.text(0);
        int x = static_cast<int>(c.integer(1)), z = static_cast<int>(c.integer(2));
        bool flipped = c.boolean(3), roses = c.boolean(4);
        json& u = c.user;
        auto* item = _content.item(tileId);
        if (item && item->type == "EXP") {
            if (x % PLOT_CELLS || z % PLOT_CELLS || ownsCell(u, x, z) || x < 0 || z < 0 ||
                x / PLOT_CELLS >= PLOTS_PER_ROW || z / PLOT_CELLS >= PLOTS_PER_ROW)
                refuse("BAD_EXPANSION_TILES", "that plot cannot be bought");
            int plot = static_cast<int>(u["expansions"].size()) + 2;
            auto* e = _content.expansion(plot);
            if (!e) refuse("BAD_EXPANSION_TILES", "no plot left");
            if (totalMastery(u) < e->crownReq) refuse("INSUFFICIENT_LEVEL", "more crowns needed");
            const char* purse = roses ? "roses" : "gold";
            int price = roses ? e->roseCost : e->goldCost;
            if (u[purse].get<int>() < price) refuse("INSUFFICIENT_MONEY", "cannot pay the plot");
            u[purse] = u[purse].get<int>() - price;
            json t = {{"id", nextId("tile")}, {"tileId", tileId},    {"x", x}, {"z", z}, {"flipped", false},
                      {"createdMs", c.now},   {"completedMs", c.now}};
            u["expansions"].push_back(t);
            return townTile(c.userId, t);
        }
        auto* o = _content.townObject(tileId);
        if (!o) refuse("NO_SUCH_ITEM", "no such town object");
        int level = _content.levelForXp(u["xp"].get<int>());
        std::string purse = "gold";
        int price = o->cost;
        if (o->premium) {
            purse = "roses";
        } else if (o->level > level) {
            if (!roses) refuse("INSUFFICIENT_LEVEL", "the object needs a higher level");
            purse = "roses";
            price = o->lockedCost;
        }
        auto sale = _store.query("SELECT sale_cost FROM sales WHERE item_id = ?;", {tileId});
        if (!sale.empty() && o->premium) price = static_cast<int>(GameStore::asInt(sale[0][0]));
        if (u[purse].get<int>() < price) refuse("INSUFFICIENT_MONEY", "cannot pay the object");
        checkPlacement(u, tileId, x, z, -1);
        u[purse] = u[purse].get<int>() - price;
        u["xp"] = u["xp"].get<int>() + o->xp;
        int staff = _content.staffPositions(tileId);
        bool done = o->seconds == 0 && staff == 0;
        json t = {{"id", nextId("tile")},
                  {"tileId", tileId},
                  {"x", x},
                  {"z", z},
                  {"flipped", flipped},
                  {"createdMs", c.now},
                  {"completedMs", done ? json(c.now) : json(nullptr)}};
        u["tiles"].push_back(t);
        if (staff > 0)
            u["staffing"].push_back({{"id", nextId("staffing")},
                                     {"tileRowId", t["id"]},
                                     {"createdMs", c.now},
                                     {"helpRequests", json::array()},
                                     {"bought", json::array()}});
        u["maxAppeal"] = std::max(u["maxAppeal"].get<int>(), appealOf(u));
        return townTile(c.userId, t);
    });
    add(table, "moveTownTile", [this](Ctx& c) {
        json* t = findTile(c.user, c.integer(0));
        if (!t) refuse("NO_SUCH_ITEM", "no such tile");
        int x = static_cast<int>(c.integer(1)), z = static_cast<int>(c.integer(2));
        checkPlacement(c.user, (*t)["tileId"].get<std::string>(), x, z, (*t)["id"].get<int64_t>());
        (*t)["x"] = x;
        (*t)["z"] = z;
        (*t)["flipped"] = c.boolean(3);
        return rt::Value();
    });
    add(table, "flipTownTile", [](Ctx& c) {
        json* t = findTile(c.user, c.integer(0));
        if (!t) refuse("NO_SUCH_ITEM", "no such tile");
        (*t)["flipped"] = c.boolean(1);
        return rt::Value();
    });
    add(table, "placeStoredTile", [this](Ctx& c) {
        std::string tileId = c.text(0);
        int x = static_cast<int>(c.integer(1)), z = static_cast<int>(c.integer(2));
        if (c.user["items"].value(tileId, 0) <= 0 || !_content.townObject(tileId))
            refuse("NO_SUCH_ITEM", "nothing of that in store");
        checkPlacement(c.user, tileId, x, z, -1);
        addItems(c.user, tileId, -1);
        json t = {{"id", nextId("tile")},
                  {"tileId", tileId},
                  {"x", x},
                  {"z", z},
                  {"flipped", c.boolean(3)},
                  {"createdMs", c.now},
                  {"completedMs", c.now},
                  {"fromInventory", true}};
        c.user["tiles"].push_back(t);
        c.user["maxAppeal"] = std::max(c.user["maxAppeal"].get<int>(), appealOf(c.user));
        return townTile(c.userId, t);
    });
    auto removeTile = [](json& u, int64_t id) {
        auto& tiles = u["tiles"];
        for (auto it = tiles.begin(); it != tiles.end(); ++it)
            if ((*it)["id"].get<int64_t>() == id) {
                std::string tileId = (*it)["tileId"].get<std::string>();
                tiles.erase(it);
                auto& reqs = u["staffing"];
                for (auto r = reqs.begin(); r != reqs.end(); ++r)
                    if ((*r)["tileRowId"].get<int64_t>() == id) {
                        reqs.erase(r);
                        break;
                    }
                return tileId;
            }
        refuse("NO_SUCH_ITEM", "no such tile");
    };
    add(table, "storeTownTile", [this, removeTile](Ctx& c) {
        addItems(c.user, removeTile(c.user, c.integer(0)), 1);
        return rt::Value();
    });
    add(table, "sellTownTile", [this, removeTile](Ctx& c) {
        std::string tileId = removeTile(c.user, c.integer(0));
        c.user["gold"] = c.user["gold"].get<int>() + sellPrice(tileId);
        return rt::Value();
    });
    add(table, "completeTownTile", [this](Ctx& c) {
        json* t = findTile(c.user, c.integer(0));
        if (!t) refuse("NO_SUCH_ITEM", "no such tile");
        auto* o = _content.townObject((*t)["tileId"].get<std::string>());
        bool built = !o || (*t)["createdMs"].get<double>() + o->seconds * 1000.0 <= c.now;
        bool staffed = true;
        for (auto& r : c.user["staffing"])
            if (r["tileRowId"] == (*t)["id"])
                staffed =
                    rt::fromValue<StaffingRequirement>(staffingRequirement(c.userId, c.user, r))
                        .positionsFilled() >= _content.staffPositions((*t)["tileId"].get<std::string>());
        if ((*t)["completedMs"].is_null() && built && staffed) (*t)["completedMs"] = c.now;
        c.user["maxAppeal"] = std::max(c.user["maxAppeal"].get<int>(), appealOf(c.user));
        return townTile(c.userId, *t);
    });
    add(table, "purchaseCompleteTownTile", [this](Ctx& c) {
        json* t = findTile(c.user, c.integer(0));
        if (!t) refuse("NO_SUCH_ITEM", "no such tile");
        auto* o = _content.townObject((*t)["tileId"].get<std::string>());
        int cost = o ? o->skipCost : 0;
        if ((*t)["completedMs"].is_null()) {
            if (c.user["roses"].get<int>() < cost) refuse("INSUFFICIENT_MONEY", "cannot pay the skip");
            c.user["roses"] = c.user["roses"].get<int>() - cost;
            (*t)["completedMs"] = c.now;
            (*t)["viaGold"] = true;
        }
        c.user["maxAppeal"] = std::max(c.user["maxAppeal"].get<int>(), appealOf(c.user));
        return townTile(c.userId, *t);
    });
    add(table, "visitFriend", [this](Ctx& c) {
        int64_t friendId = c.integer(0);
        auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {friendId});
        if (rows.empty()) refuse("WRONG_USER", "no such player");
        json f = json::parse(GameStore::asText(rows[0][0]));
        std::vector<rt::Value> tiles;
        for (auto& t : f["tiles"]) tiles.push_back(townTile(friendId, t));
        for (auto& t : f["expansions"]) tiles.push_back(townTile(friendId, t));
        json& visited = today(c.user, "visits", c.now);
        bool first =
            std::find(visited.begin(), visited.end(), friendId) == visited.end() && friendId != c.userId;
        if (first) {
            visited.push_back(friendId);
            c.user["gold"] = c.user["gold"].get<int>() + VISIT_GOLD_BONUS;
            c.user["energy"] = std::min(ENERGY_MAX, c.user["energy"].get<int>() + VISIT_INK_BONUS);
            c.user["friendVisits"].push_back(friendId);
        }
        c.extra.set("data1", list(tiles));
        c.extra.set("data2", first);
        c.extra.set("data3", first);
        return rt::Value();
    });
    add(table, "purchaseAllStaffing", [this](Ctx& c) {
        std::string staffItem = c.text(0);
        int64_t reqId = c.integer(1);
        auto* item = _content.item(staffItem);
        if (!item) refuse("NO_SUCH_ITEM", "no such staff item");
        for (auto& r : c.user["staffing"]) {
            if (r["id"].get<int64_t>() != reqId) continue;
            json* tile = findTile(c.user, r["tileRowId"].get<int64_t>());
            int positions = tile ? _content.staffPositions((*tile)["tileId"].get<std::string>()) : 0;
            auto req = rt::fromValue<StaffingRequirement>(staffingRequirement(c.userId, c.user, r));
            int open = positions - req.positionsFilled();
            if (open <= 0) return list({});
            int price = open * item->cost;
            if (c.user["gold"].get<int>() < price) refuse("INSUFFICIENT_MONEY", "cannot pay the staff");
            c.user["gold"] = c.user["gold"].get<int>() - price;
            std::vector<rt::Value> bought;
            int position = 0;
            for (int i = 0; i < open; ++i) {
                while (req.getBoughtStatus(position)) ++position;
                json b = {{"id", nextId("boughtStaff")}, {"position", position}, {"createdMs", c.now}};
                r["bought"].push_back(b);
                req.boughtStaff.push_back(BoughtStaff{b["id"].get<int>(), position, rt::Date{c.now}});
                bought.push_back(rt::toValue(BoughtStaff{b["id"].get<int>(), position, rt::Date{c.now}}));
            }
            return list(bought);
        }
        refuse("NO_SUCH_ITEM", "no such staffing requirement");
    });
    add(table, "sendHelpRequest", [this](Ctx& c) {
        int64_t reqId = c.integer(0);
        for (auto& r : c.user["staffing"]) {
            if (r["id"].get<int64_t>() != reqId) continue;
            json h = {{"id", nextId("helpRequest")}, {"createdMs", c.now}, {"responses", json::array()}};
            for (auto& sid : c.arg(2).listItems()) {
                double receiver = std::strtod(sid.toString().c_str(), nullptr);
                json a = {{"receiver", receiver},
                          {"createdMs", c.now},
                          {"respondedMs", nullptr},
                          {"response", false}};
                auto friendRow = _store.query("SELECT id FROM users WHERE social_id = ?;", {sid.toString()});
                if (!friendRow.empty())
                    a["messageId"] = sendMessage(c.userId, GameStore::asInt(friendRow[0][0]), "RSTAF",
                                                 {{"helpRequest", h["id"]}, {"requirement", reqId}}, c.now);
                h["responses"].push_back(a);
            }
            r["helpRequests"].push_back(h);
            auto req = rt::fromValue<StaffingRequirement>(staffingRequirement(c.userId, c.user, r));
            return rt::toValue(req.helpRequests.back());
        }
        refuse("NO_SUCH_ITEM", "no such staffing requirement");
    });

    // Items, purchases and quests.
    add(table, "purchaseItem", [this](Ctx& c) {
        auto* item = _content.item(c.text(0));
        if (!item || item->type == "CUR") refuse("NO_SUCH_ITEM", "not sold for roses or gold");
        const char* purse = item->premium ? "roses" : "gold";
        if (c.user[purse].get<int>() < item->cost) refuse("INSUFFICIENT_MONEY", "cannot pay the item");
        c.user[purse] = c.user[purse].get<int>() - item->cost;
        auto grant = [&](const std::string& id, int qty) {
            auto* g = _content.item(id);
            int value = g ? std::atoi(g->value.c_str()) : 0;
            if (g && g->type == "CUR")
                c.user["roses"] = c.user["roses"].get<int>() + value * qty;
            else if (g && g->type == "COI")
                c.user["gold"] = c.user["gold"].get<int>() + value * qty;
            else
                addItems(c.user, id, qty);
        };
        if (auto* contents = _content.pack(item->internalId); contents && item->type == "PAK") {
            for (auto& e : *contents) grant(e.itemId, e.quantity);
        } else {
            grant(item->internalId, 1);
        }
        return rt::Value();
    });
    add(table, "consumeItem", [this](Ctx& c) {
        std::string id = c.text(0);
        if (c.user["items"].value(id, 0) <= 0) refuse("NO_SUCH_ITEM", "none held");
        addItems(c.user, id, -1);
        auto* item = _content.item(id);
        if (item && (item->type == "NGS" || item->type == "NGG"))
            c.user["energy"] =
                std::min(ENERGY_MAX, c.user["energy"].get<int>() + std::atoi(item->value.c_str()));
        c.extra.set("energy", c.user["energy"].get<int>());
        return rt::Value();
    });
    add(table, "sellItem", [this](Ctx& c) {
        std::string id = c.text(0);
        if (c.user["items"].value(id, 0) <= 0) refuse("NO_SUCH_ITEM", "none held");
        addItems(c.user, id, -1);
        c.user["gold"] = c.user["gold"].get<int>() + sellPrice(id);
        return rt::Value();
    });
    add(table, "getSales", [this](Ctx&) {
        std::vector<rt::Value> out;
        for (auto& row : _store.query("SELECT item_id, sale_cost FROM sales ORDER BY item_id;")) {
            rt::Value sale = rt::Value::object();
            sale.set("item", itemRecord(GameStore::asText(row[0])));
            sale.set("saleCost", static_cast<double>(GameStore::asInt(row[1])));
            out.push_back(sale);
        }
        return list(out);
    });
    add(table, "getDailySale", [this](Ctx& c) {
        auto packs = _content.packIds();
        if (packs.empty()) refuse("NO_SUCH_ITEM", "no packs");
        int64_t pick = c.count() > 0 ? c.integer(0) : dayOf(c.now);
        return rt::Value(packs[static_cast<size_t>(((pick % int64_t(packs.size())) + int64_t(packs.size())) %
                                                   int64_t(packs.size()))]);
    });
    add(table, "getAllGiftItems", [this](Ctx&) {
        std::vector<rt::Value> out;
        int id = 1;
        for (const char* g : {"multiplierHint", "swapperHint", "magnifyingGlassHint", "Energy2", "Energy10",
                              "Energy20", "Energy50"})
            if (_content.item(g))
                out.push_back(rt::toValue(
                    GiftItem{id++, std::nullopt, std::nullopt, rt::fromValue<RemoteItem>(itemRecord(g))}));
        return list(out);
    });
    add(table, "buyQuestAction", [](Ctx& c) {
        // The quest scripts are the client's; the server records the bought task.
        std::string id = c.text(0);
        auto& bought = c.user["questActions"];
        if (std::find(bought.begin(), bought.end(), id) == bought.end()) bought.push_back(id);
        return rt::Value();
    });
    add(table, "completeQuest", [](Ctx& c) {
        std::string id = c.text(0);
        auto& done = c.user["completedQuests"];
        if (std::find(done.begin(), done.end(), id) == done.end()) done.push_back(id);
        c.extra.set("data2", rt::Value::null());
        return rt::Value();
    });
    add(table, "redeemToken2", [this](Ctx& c) {
        auto rows = _store.query(
            "SELECT item_id, redeemed FROM purchase_tokens WHERE token_digest = ? AND user_id = ?;",
            {digest(c.text(0)), c.userId});
        if (rows.empty() || GameStore::asInt(rows[0][1]))
            refuse("TOKEN_NOT_VALID", "unknown or used purchase");
        std::string itemId = GameStore::asText(rows[0][0]);
        _store.exec("UPDATE purchase_tokens SET redeemed = 1 WHERE token_digest = ?;", {digest(c.text(0))});
        std::vector<rt::Value> contents;
        auto grant = [&](const std::string& id, int qty) {
            auto* g = _content.item(id);
            int value = g ? std::atoi(g->value.c_str()) : 0;
            if (g && g->type == "CUR") {
                c.user["roses"] = c.user["roses"].get<int>() + value * qty;
                if (c.user["firstPremiumPurchaseMs"].is_null()) c.user["firstPremiumPurchaseMs"] = c.now;
            } else {
                addItems(c.user, id, qty);
            }
            contents.push_back(rt::toValue(
                UserItem{0, static_cast<double>(c.userId), qty, rt::fromValue<RemoteItem>(itemRecord(id))}));
        };
        if (auto* p = _content.pack(itemId))
            for (auto& e : *p) grant(e.itemId, e.quantity);
        else
            grant(itemId, 1);
        c.extra.set("data1", itemRecord(itemId));
        c.extra.set("data2", list(contents));
        return rt::Value();
    });

    // Scenes.
    add(table, "startScene", [this](Ctx& c) {
        auto* s = _content.scene(c.text(0));
        if (!s) refuse("NO_SUCH_SCENE", "no such scene");
        if (c.user["energy"].get<int>() < s->energy) refuse("INSUFFICIENT_ENERGY", "not enough ink");
        c.user["energy"] = c.user["energy"].get<int>() - s->energy;
        c.user["startedScene"] = s->name;
        c.user["startedMs"] = c.now;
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
        if (std::find(bought.begin(), bought.end(), s->name) != bought.end()) return rt::Value();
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
        for (auto& f : c.user["friends"]) {
            auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {f.get<int64_t>()});
            if (rows.empty()) continue;
            json fu = json::parse(GameStore::asText(rows[0][0]));
            auto it = fu["masteries"].find(key);
            if (it == fu["masteries"].end()) continue;
            SceneMastery sm;
            sm.id = (*it)["id"].get<int>();
            sm.userId = f.get<double>();
            if (s) sm.scenes.push_back(rt::fromValue<RemoteScene>(sceneRecord(*s)));
            sm.points = (*it)["points"].get<double>();
            sm.sumPoints = (*it)["sumPoints"].get<double>();
            out.push_back(rt::toValue(sm));
        }
        return list(out);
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

    // Rewards. A share redemption's amount comes from a request another player wrote: the server
    // grants at most what its own record of the player's redeemed share requests still holds.
    for (auto [op, currency, field] :
         {std::tuple{"redeemSilver", "silver", "gold"}, std::tuple{"redeemGold", "gold", "roses"},
          std::tuple{"redeemXp", "xp", "xp"}}) {
        std::string cur = currency, fld = field;
        add(table, op, [this, cur, fld](Ctx& c) {
            int64_t asked = std::max<int64_t>(0, c.integer(0));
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
    static const int coins[5] = {50, 100, 150, 200, 300};
    static const int xps[5] = {10, 20, 30, 40, 50};
    add(table, "getConsecutiveRewards", [](Ctx&) {
        std::vector<rt::Value> out;
        for (int d = 0; d < 5; ++d)
            out.push_back(rt::toValue(ConsecutiveReward{d + 1, xps[d], coins[d], 0, std::nullopt,
                                                        std::nullopt, d + 1, std::nullopt}));
        return list(out);
    });
    auto streak = [](Ctx& c) {
        json& k = c.user["consecutive"];
        int day = dayOf(c.now), last = k["lastDay"].get<int>();
        int index = last == day - 1 ? std::min(4, k["days"].get<int>()) : 0;
        return std::pair<bool, int>{last != day, index};
    };
    add(table, "canRedeemNextConsecutiveDay", [streak](Ctx& c) {
        auto [can, index] = streak(c);
        c.extra.set("data1", can);
        c.extra.set("data2", index);
        return rt::Value();
    });
    add(table, "redeemNextConsecutiveDay", [streak](Ctx& c) {
        auto [can, index] = streak(c);
        if (!can) refuse("FREE_ENERGY_LIMIT_EXCEEDED", "today's reward was taken");
        json& k = c.user["consecutive"];
        k["days"] = index + 1;
        k["lastDay"] = dayOf(c.now);
        c.user["gold"] = c.user["gold"].get<int>() + coins[index];
        c.user["xp"] = c.user["xp"].get<int>() + xps[index];
        return rt::Value();
    });
    add(table, "getMarquees", [](Ctx&) {
        return list({rt::toValue(Marquee{1, "http://127.0.0.1/static/marquee1.png",
                                         "https://127.0.0.1/static/marquee1.png", "showPremium"})});
    });
}

void GameService::registerDebugOperations(HandlerTable& table) {
    add(table, "loginTestUser", [this](Ctx& c) {
        std::string testId = c.text(0);
        auto found = _store.query("SELECT id FROM users WHERE test_id = ?;", {testId});
        int64_t id =
            found.empty() ? createUser("", "", "Test " + testId, testId) : GameStore::asInt(found[0][0]);
        bind(c.call.clientId, id);
        c.userId = id;
        c.user = loadUser(id);
        c.user["lastAccessMs"] = nowMs(&c.user);
        recharge(c.user, nowMs(&c.user));
        return remoteUser(id, c.user);
    });
    add(table, "cheatChangeGroup", [](Ctx& c) {
        c.user["groupName"] = c.text(0);
        return rt::Value();
    });
    add(table, "cheatGiveItems", [this](Ctx& c) {
        std::string id = c.text(0);
        addItems(c.user, id, static_cast<int>(c.integer(1)));
        return rt::toValue(UserItem{0, static_cast<double>(c.userId), c.user["items"].value(id, 0),
                                    rt::fromValue<RemoteItem>(itemRecord(id))});
    });
    add(table, "cheatTime", [](Ctx& c) {
        c.user["clockOffsetMs"] =
            c.user.value("clockOffsetMs", 0.0) + static_cast<double>(c.integer(0)) * 1000.0;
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
    add(table, "saveUser", [](Ctx&) { return rt::Value(); });
    add(table, "updateUser", [](Ctx& c) {
        c.user["xp"] = c.integer(0);
        c.user["energy"] = std::clamp<int64_t>(c.integer(1), 0, ENERGY_MAX);
        c.user["gold"] = c.integer(2);
        c.user["roses"] = c.integer(3);
        c.user["soundMuted"] = c.boolean(4);
        c.user["musicMuted"] = c.boolean(5);
        return rt::Value();
    });
    add(table, "redeemPearls", [](Ctx& c) {
        c.user["pearls"] = c.user["pearls"].get<int64_t>() + c.integer(0);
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
    control("setVersion", [this, arg](const Call& c) {
        _version = arg(c, 0).toString();
        return rt::Value(true);
    });
    // (user id) -> the player's state as the login record, for checking what a call changed.
    control("userState", [this, arg](const Call& c) {
        int64_t id = static_cast<int64_t>(arg(c, 0).toNumber());
        return remoteUser(id, loadUser(id));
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
