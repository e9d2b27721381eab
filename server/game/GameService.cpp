/*
 * Runs the game's remote operations on player records kept as JSON in the store. install registers
 * the operations, and add wraps each one in run, which takes the lock, finds the player bound to
 * the client, loads the state into a Ctx, and saves and commits it once the operation returns. An
 * operation therefore changes a working copy, which is dropped when it refuses or throws. The
 * other methods are shared by the operations: some turn stored JSON into the records sent to the
 * client, others hold the rules for energy, experience, prices and items.
 */
#include "GameService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>
#include <tuple>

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

#include "OperationContext.h"

namespace qlmserver::game {

using namespace qlm::persist;

namespace {
double wallClockMs() {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}
}  // namespace

// _heldAtMs is the time of construction; with the held clock option nowMs keeps answering from it,
// so time moves only through the offsets.
GameService::GameService(Options options)
    : _options(std::move(options)),
      _content(_options.contentDir),
      _store(_options.dataDir),
      _heldAtMs(wallClockMs()) {
    registerRecordAliases();
    // The content's sale list, for the items and town objects the content holds; a sale set since
    // (by the development controls) stays.
    for (const auto& [id, cost] : _content.startingSales())
        if (_content.item(id) || _content.townObject(id))
            _store.exec("INSERT OR IGNORE INTO sales (item_id, sale_cost) VALUES (?, ?);",
                        {id, static_cast<int64_t>(cost)});
}

// Adds the offset shared by all players and, when a user is given, that player's own
// clockOffsetMs. With null only the shared offset counts.
double GameService::nowMs(const json* user) const {
    double base = _options.heldClock ? _heldAtMs : wallClockMs();
    return base + _clockOffsetMs + (user ? user->value("clockOffsetMs", 0.0) : 0.0);
}

// Adds to the offset and returns the new total, not the step: 500 and then 1000 answers 1500. A
// negative step moves the clock back.
double GameService::advanceClock(double ms) {
    // The offset accumulates, so a single NaN or infinity would spoil every later nowMs.
    if (!std::isfinite(ms) || std::abs(ms) > 1e13)
        throw std::invalid_argument("not a time: the milliseconds to move");
    std::lock_guard lock(_mutex);
    _clockOffsetMs += ms;
    return _clockOffsetMs;
}

// ---- the store ----

json GameService::loadUser(int64_t id) {
    // The lines below rely on refuse not returning, since rows[0] needs a row.
    auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {id});
    if (rows.empty()) refuse("WRONG_USER", "no such player");
    return json::parse(GameStore::asText(rows[0][0]));
}

// The social id is kept twice, in the JSON and in its own column, so that friendsBySocialIds can
// find a player by query. Saving both together keeps them equal.
void GameService::saveUser(int64_t id, const json& state) {
    _store.exec(
        "UPDATE users SET state = ?, social_id = ? WHERE id = ?;",
        {state.dump(),
         state["socialId"].is_string() ? SqlValue(state["socialId"].get<std::string>()) : SqlValue(nullptr),
         id});
}

// The first use of a name creates its counter at 1 and later uses add 1, so each name counts on
// its own. Inside run the two statements share the lock and the transaction, and a refused
// operation gives its number back.
int64_t GameService::nextId(const std::string& counter) {
    _store.exec(
        "INSERT INTO counters (name, value) VALUES (?, 1) ON CONFLICT(name) DO UPDATE SET value = value + 1;",
        {counter});
    return GameStore::asInt(_store.query("SELECT value FROM counters WHERE name = ?;", {counter})[0][0]);
}

int64_t GameService::createUser(const std::string& platformId, const std::string& socialId,
                                const std::string& displayName, const std::string& testId) {
    // No user is passed, because the new player's own offset starts at 0.
    double now = nowMs();
    // Readers such as remoteUser take most of these fields without a default, so a field they read
    // that way has to be set here. Fields they read through value(), such as
    // platformRefillReceived, can be left out.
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
              {"items", {{"magnifyingGlassHint", START_MAGNIFYING_GLASSES}}},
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
    // The starting plots are ordinary expansion tiles with ids from the "tile" counter, completed
    // at the moment they are created.
    for (const auto& corner : STARTING_PLOT_CORNERS)
        u["expansions"].push_back({{"id", nextId("tile")},
                                   {"tileId", "Expansion"},
                                   {"x", corner[0]},
                                   {"z", corner[1]},
                                   {"flipped", false},
                                   {"createdMs", now},
                                   {"completedMs", now}});
    // "Red Queen" gives "Red". Without a space find gives npos, and substr then takes the whole
    // name.
    auto first = displayName.find(' ');
    u["firstName"] = displayName.substr(0, first);
    // Empty ids are stored as NULL, so a query for an empty id does not match these players.
    return _store.exec("INSERT INTO users (platform_id, social_id, test_id, state) VALUES (?, ?, ?, ?);",
                       {platformId.empty() ? SqlValue(nullptr) : SqlValue(platformId),
                        socialId.empty() ? SqlValue(nullptr) : SqlValue(socialId),
                        testId.empty() ? SqlValue(nullptr) : SqlValue(testId), u.dump()});
}

void GameService::bind(const std::string& clientId, int64_t userId) {
    // The client id is what proves a signed-in client from here on: only its digest is kept. A player
    // is signed in on one client at a time: the others learn that they were displaced.
    if (clientId.empty() || clientId == "nil") refuse("LOGIN_ERROR", "the client has no id");
    // run and the journaling lookup digest the client id in the same way before they query, so a
    // change here has to be made there too.
    std::string client = digest(clientId);
    // The other clients are copied from bindings before the next statement deletes them; in the
    // reverse order there would be nothing left to copy.
    _store.exec(
        "INSERT OR IGNORE INTO displaced (client_id) SELECT client_id FROM bindings WHERE user_id = ? AND "
        "client_id != ?;",
        {userId, client});
    _store.exec("DELETE FROM bindings WHERE user_id = ? AND client_id != ?;", {userId, client});
    // This client may have been displaced earlier. If the mark stayed, a later call without a
    // binding would be answered as signed in elsewhere.
    _store.exec("DELETE FROM displaced WHERE client_id = ?;", {client});
    // A client that was bound to another player moves to this one, so a client id has at most one
    // player.
    _store.exec(
        "INSERT INTO bindings (client_id, user_id) VALUES (?, ?) ON CONFLICT(client_id) DO UPDATE SET "
        "user_id = excluded.user_id;",
        {client, userId});
}

// Filling c.userId and c.user is what makes run save the player after a sign-in, because an open
// call starts without one. bind comes first, so a client without a usable id is refused before any
// state is loaded.
rt::Value GameService::signIn(Ctx& c, int64_t id) {
    bind(c.call.clientId, id);
    c.userId = id;
    c.user = loadUser(id);
    c.user["lastAccessMs"] = nowMs(&c.user);
    // Recharging comes before the record is built, so that the reply shows the energy as of now.
    recharge(c.user, nowMs(&c.user));
    return remoteUser(id, c.user);
}

// ---- records ----

rt::Value GameService::itemRecord(const std::string& internalId) {
    // The item catalogue is asked first, then the town objects. An id known to neither still gives
    // a record, with only its internalId filled in. The single cost goes to premiumCost or
    // earnedCost according to the premium flag.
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
        // Town objects carry no display name, so the id takes its place.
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
    // These two keys are optional: the starting plots and the guide's tiles are written without
    // them.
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
        // staffPositions is used instead of o->friends so that an object whose own figure is 0
        // gets the count of the staffing file.
        iso.friends = _content.staffPositions(tileId);
        iso.skipCost = o->skipCost;
        iso.lockedCost = o->lockedCost;
        iso.type = o->type;
        iso.subgroups = o->subgroups;
    } else {
        // A tile that is no town object, such as a starting plot's "Expansion", is sent as type
        // "EXP" with the id of its item record.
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
    // Set after itemRecord so that it overrides the type the item catalogue gives, and also holds
    // for a scene that has no item there.
    r.item->type = "SCN";
    r.level1 = s.levels[0];
    r.level2 = s.levels[1];
    r.level3 = s.levels[2];
    r.level4 = s.levels[3];
    r.level5 = s.levels[4];
    return rt::toValue(r);
}

// A reduced view of another player: energy, roses, items and tiles are left out.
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
    // The requirement keeps only the row id of its tile. When the player no longer has that tile,
    // isoTile stays unset and the rest of the record is still sent.
    for (auto& t : u["tiles"])
        if (t["id"] == req["tileRowId"]) r.isoTile = rt::fromValue<UserTownTile>(townTile(userId, t)).isoTile;
    for (auto& h : req["helpRequests"]) {
        UserHelpRequest hr;
        hr.id = h["id"].get<int>();
        hr.requirementId = r.id;
        hr.createdDate = dateOf(h["createdMs"]);
        for (auto& a : h["responses"]) {
            MessageCenterStaffingResponse m;
            // A response stored without a message id is sent with 0.
            m.id = a.value("messageId", 0);
            // The asking player's and the asked friend's social ids.
            m.senderId = u["socialId"].is_string() ? u["socialId"].get<std::string>() : "";
            m.receiverId = a["receiver"].is_string() ? a["receiver"].get<std::string>() : "";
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
    // The fields are read by position, so a query whose rows come here must select its columns in
    // the order listed above.
    m.id = static_cast<int32_t>(GameStore::asInt(row[0]));
    m.senderId = static_cast<double>(GameStore::asInt(row[1]));
    m.receiverId = static_cast<double>(GameStore::asInt(row[2]));
    m.createdDate = rt::Date{static_cast<double>(GameStore::asInt(row[3]))};
    // A NULL here means the message is unanswered; respondedDate then stays unset.
    if (!GameStore::isNull(row[4])) m.respondedDate = rt::Date{static_cast<double>(GameStore::asInt(row[4]))};
    m.response = GameStore::asInt(row[5]) != 0;
    m.messageType = GameStore::asText(row[6]);
    json entity = json::parse(GameStore::asText(row[7]));
    // The key present in the entity decides what is attached: "item" gives an item record,
    // "helpRequest" a request with its requirement nested inside, anything else null. An entity
    // with both keys counts as an item.
    if (entity.contains("item")) {
        m.specificEntity = itemRecord(entity["item"].get<std::string>());
    } else if (entity.contains("helpRequest")) {
        UserHelpRequestReverse h;
        h.id = entity["helpRequest"].get<int>();
        // The entity holds only ids, so the message's own date serves for the request and for its
        // requirement.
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
        // The id is derived from the item's name instead of being stored: a number from 0 to
        // 999999 that stays the same for a name while the program runs.
        r.items.push_back(UserItem{static_cast<double>(std::hash<std::string>{}(itemId) % 1000000),
                                   static_cast<double>(id), qty.get<int>(), rt::fromValue<RemoteItem>(item)});
    }
    for (auto& t : u["tiles"]) r.townTiles.push_back(rt::fromValue<UserTownTile>(townTile(id, t)));
    for (auto& t : u["expansions"]) r.expansionTiles.push_back(rt::fromValue<UserTownTile>(townTile(id, t)));
    for (auto& [scene, m] : u["masteries"].items()) {
        SceneMastery sm;
        sm.id = m["id"].get<int>();
        sm.userId = static_cast<double>(id);
        // A mastery whose scene the content does not hold keeps its points and is sent with an
        // empty scene list.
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
    // Friends are stored as ids and read from the store one by one, so their figures are those
    // last saved. An id without a player is skipped.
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
    // The level is worked out from xp and the level table, so a changed table takes effect without
    // touching saved players.
    r.level = _content.levelForXp(r.xp);
    r.hasGottenFreeEnergy = u["hasGottenFreeEnergy"].get<bool>();
    r.platformRefillReceived = u.value("platformRefillReceived", false);
    r.tutorialComplete = u["tutorialComplete"].get<bool>();
    return rt::toValue(r);
}

// ---- rules ----

void GameService::recharge(json& u, double now) const {
    int energy = u["energy"].get<int>();
    double last = u["lastRechargeMs"].get<double>();
    // At or above the maximum the timer restarts at now, so time spent full does not count towards
    // the next step. Energy above the maximum is left as it is.
    if (energy >= ENERGY_MAX) {
        u["lastRechargeMs"] = now;
        return;
    }
    auto steps = static_cast<int64_t>(std::floor((now - last) / (RECHARGE_INTERVAL_S * 1000.0)));
    // Covers both an interval not yet full and a clock moved back, where steps is negative; the
    // state stays unchanged.
    if (steps <= 0) return;
    int64_t filled = std::min<int64_t>(ENERGY_MAX, energy + steps * RECHARGE_AMOUNT);
    u["energy"] = filled;
    // While energy is below the maximum, only whole intervals are used up. If the interval were
    // 300 s and 750 s had passed, steps would be 2 and the timer would move on by 600 s, leaving
    // 150 s towards the next step. Setting it to now would lose that rest on each call.
    u["lastRechargeMs"] =
        filled >= ENERGY_MAX ? now : last + static_cast<double>(steps) * RECHARGE_INTERVAL_S * 1000.0;
}

// Counts the mastery levels reached over all scenes. Thresholds of 100, 200, 300, 0, 0 and a sum
// of 250 add 2; a threshold of 0 stands for no level and is not counted.
int GameService::totalMastery(const json& u) const {
    int total = 0;
    for (auto& s : _content.scenes()) {
        // Masteries are stored under the base name, so scenes that share one are each measured
        // against the same sum.
        auto it = u["masteries"].find(baseScene(s.name));
        double sum = it == u["masteries"].end() ? 0 : (*it)["sumPoints"].get<double>();
        for (int l : s.levels) total += sum >= l && l > 0;
    }
    return total;
}

int GameService::sellPrice(const std::string& id) const {
    int cost = 0;
    bool premium = false;
    // Town objects are asked first here, the reverse of itemRecord. An id known to neither sells
    // for 0.
    if (auto* o = _content.townObject(id)) {
        cost = o->cost;
        premium = o->premium;
    } else if (auto* i = _content.item(id)) {
        cost = i->cost;
        premium = i->premium;
    }
    // The cast drops fractions: a cost of 7 sells for 1 and a cost of 100 for 20. A premium cost
    // of 10 sells for 1180.
    return static_cast<int>(premium ? cost * 590 * 0.2 : cost * 0.2);
}

// Only gifts the content holds are listed, in this fixed order.
std::vector<std::string> GameService::giftItems() const {
    std::vector<std::string> out;
    for (const char* g : {"multiplierHint", "swapperHint", "magnifyingGlassHint", "Energy2", "Energy10",
                          "Energy20", "Energy50"})
        if (_content.item(g)) out.push_back(g);
    return out;
}

std::pair<double, double> GameService::giftWindow(int giftId) const {
    // Every gift is given the whole year round; a seasonal one would close its window here.
    (void)giftId;
    return {0.0, 4102444800000.0};  // until 2100
}

std::vector<rt::Value> GameService::guideTown() {
    std::vector<rt::Value> out;
    int64_t id = 1;
    for (auto [tileId, x, z] : {std::tuple{"teapotHouse", 1, 1}, std::tuple{"castleTower", 4, 1},
                                std::tuple{"mushroomCottage", 1, 4}, std::tuple{"clockTower", 4, 4}}) {
        // The skip comes before id++, so the ids run without gaps: without "castleTower",
        // "mushroomCottage" gets 2.
        if (!_content.townObject(tileId)) continue;
        json t = {{"id", id++},        {"tileId", tileId},    {"x", x}, {"z", z}, {"flipped", false},
                  {"createdMs", 1000}, {"completedMs", 1000}, {"xp", 0}};
        out.push_back(townTile(GUIDE_ID, t));
    }
    return out;
}

void GameService::addXp(json& u, int64_t amount) {
    int64_t old = u["xp"].get<int64_t>();
    // The amount may be negative; experience stays between 0 and FIGURE_MAX.
    int64_t now = std::clamp<int64_t>(old + amount, 0, FIGURE_MAX);
    u["xp"] = now;
    // Comparing the levels before and after pays for each level crossed at once: from 3 to 5 gives
    // 2 roses and 4 magnifying glasses. Falling back a level takes nothing away.
    int gained = _content.levelForXp(static_cast<int>(now)) - _content.levelForXp(static_cast<int>(old));
    if (gained <= 0) return;
    u["roses"] = std::min<int64_t>(u["roses"].get<int64_t>() + gained, FIGURE_MAX);
    addItems(u, "magnifyingGlassHint", 2 * gained);
}

// A negative quantity takes items away. An entry that reaches 0 or less is erased, so holding 3
// and taking 5 leaves no entry rather than a debt, and a missing key reads as 0.
void GameService::addItems(json& u, const std::string& itemId, int quantity) {
    int now = u["items"].value(itemId, 0) + quantity;
    if (now <= 0)
        u["items"].erase(itemId);
    else
        u["items"][itemId] = now;
}

// The entity is stored as text that messageRecord parses again, so it should carry one of the keys
// read there. The answer columns are not set here.
int64_t GameService::sendMessage(int64_t from, int64_t to, const std::string& type, const json& entity,
                                 double now) {
    return _store.exec(
        "INSERT INTO messages (sender_id, receiver_id, created_ms, type, entity) VALUES (?, ?, ?, ?, ?);",
        {from, to, now, type, entity.dump()});
}

// The result keeps the order and any repeats of ids. A social id without a player does not refuse:
// it comes back paired with 0, which callers have to check for. A single id that belongs to a
// stranger refuses the whole list.
std::vector<std::pair<std::string, int64_t>> GameService::friendsBySocialIds(
    const Ctx& c, const std::vector<std::string>& ids) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (auto& id : ids) {
        if (c.user["socialId"].is_string() && c.user["socialId"].get<std::string>() == id)
            refuse("WRONG_USER", "a player cannot ask or give themselves");
        auto rows = _store.query("SELECT id FROM users WHERE social_id = ?;", {id});
        int64_t user = rows.empty() ? 0 : GameStore::asInt(rows[0][0]);
        if (user == c.userId || (user && !isFriend(c.user, user)))
            refuse("WRONG_USER", "not a friend of the player");
        out.emplace_back(id, user);
    }
    return out;
}

// ---- dispatch ----

void GameService::add(HandlerTable& table, const std::string& name, Op op) {
    // The table gets a wrapper and not op itself, so calls that arrive through it pass the lock,
    // the sign-in check and the transaction in run. Name and op are captured by copy because the
    // handler is kept after this method returns.
    _ops[name] = op;
    table.add(DESTINATION, name, [this, name, op](const Call& call) { return run(name, call, op); });
}

rt::Value GameService::run(const std::string& name, const Call& call, const Op& op) {
    // Held for the whole call: the player is read, changed and written back as one JSON text, and
    // a second call in between would have its changes overwritten.
    std::lock_guard lock(_mutex);
    // What arrived, for the tests; a session key, nonce or store token is never kept.
    std::vector<rt::Value> logged = call.arguments;
    // Works on the copied arguments, so the operation still receives the real ones. The bounds
    // check covers a call that arrives with too few.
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
    // Keeps the latest 2000 calls and drops the oldest.
    if (_received.size() > 2000) _received.pop_front();

    // Operations that answer a bare status return the status object itself; the others wrap it as
    // "error" beside "data". Refusals and injected answers go through the same lambda and so keep
    // the shape the client expects.
    bool bare = qlm::services::GameOperations::answersBareStatus(name);
    auto answer = [&](const std::string& code, const std::string& message, rt::Value data = {}) {
        rt::Value status = rt::toValue(ErrorCodeCase{code, message, {}, _version});
        if (bare) return status;
        rt::Value e = rt::Value::object();
        e.set("error", status);
        e.set("data", data);
        return e;
    };
    // An injected answer comes before the sign-in check and the transaction, so the operation does
    // not run and no state changes.
    if (auto it = _injected.find(name); it != _injected.end()) {
        std::string code = it->second.first;
        // A count of 2 answers two calls and is then removed; a count of 0 or less is not used up.
        // The code is copied first because erase destroys the entry.
        if (it->second.second > 0 && --it->second.second == 0) _injected.erase(it);
        return answer(code, "injected");
    }

    Ctx ctx{call};
    // Open to a client not signed in: the sign-in, the settings and the clock, and the newspaper's
    // banners and reward table, the same for every player, which the client asks for when its
    // loading screen is built, before the login.
    bool open = name == "login" || name == "loginTestUser" || name == "getSettings" ||
                name == "getCurrentTime" || name == "getMarquees" || name == "getConsecutiveRewards";
    if (!open) {
        auto rows =
            _store.query("SELECT user_id FROM bindings WHERE client_id = ?;", {digest(call.clientId)});
        if (rows.empty() || call.clientId.empty() || call.clientId == "nil") {
            // A client without a binding gets one of two answers: it was displaced by a sign-in on
            // another client, or it is simply not signed in.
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
        // Done for each signed-in call, so operations see current energy; it is saved together
        // with their own changes.
        recharge(ctx.user, ctx.now);
    } else {
        // No player is known yet, so the time carries no personal offset; signIn asks for the time
        // again with the loaded player.
        ctx.now = nowMs();
    }
    // Begun after the early answers above, so that none of them leaves a transaction open.
    _store.begin();
    try {
        rt::Value result = op(ctx);
        // Saved before the commit so that the player and the other rows the operation wrote stand
        // or fall together. Without a player, as with an open call that signs nobody in, there is
        // nothing to save.
        if (ctx.userId) saveUser(ctx.userId, ctx.user);
        _store.commit();
        // A date is sent as it is, without the status envelope.
        if (result.isDate()) return result;
        rt::Value e = answer("NONE", "", result);
        // Extra fields the operation left in the Ctx go beside "error" and "data"; a bare status
        // has no place for them.
        if (!bare)
            for (auto& [k, v] : ctx.extra.asObject().members) e.set(k, v);
        return e;
    } catch (const Refusal& r) {
        // A refusal is an expected outcome: the operation's writes are undone, the changed JSON is
        // never saved, and the client gets the code as a normal answer.
        _store.rollback();
        return answer(r.code, r.message);
    } catch (...) {
        // The transaction is closed before the exception goes on; otherwise the next call would
        // begin inside it.
        _store.rollback();
        throw;
    }
}

void GameService::install(HandlerTable& table) {
    registerSessionOperations(table);
    registerTownOperations(table);
    registerSceneOperations(table);
    registerStoreOperations(table);
    registerSocialOperations(table);
    registerQuestOperations(table);
    // A state-changing call is acted on once per player and request id; the player is the client's.
    table.setJournaling(
        DESTINATION, {qlm::services::GameOperations::changesState, [this](const Call& call) {
                          // Takes the same lock as run, since it reads the bindings that a sign-in
                          // rewrites.
                          std::lock_guard lock(_mutex);
                          auto rows = _store.query("SELECT user_id FROM bindings WHERE client_id = ?;",
                                                   {digest(call.clientId)});
                          // The player's id as text, or empty text for a client that is not bound.
                          return rows.empty() ? std::string() : std::to_string(GameStore::asInt(rows[0][0]));
                      }});
    // The debug operations and test controls are registered only with the dev option; without it
    // their names are not added to the table here.
    if (_options.dev) {
        registerDebugOperations(table);
        registerTestControl(table);
    }
}

}  // namespace qlmserver::game
