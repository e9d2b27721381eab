// The town: objects bought, placed, moved, stored, sold and completed, land, friends' towns and
// beacon staffing.
#include "GameService.h"

#include <algorithm>
#include <cmath>

#include "OperationContext.h"
#include "TownRecord.h"

#include "com/tarnwick/iso/IsoPlacementRule.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"

#include "qlm/persist/BoughtStaff.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/StaffingRequirement.h"

namespace qlmserver::game {

using namespace qlm::persist;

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
    if (x < 1 || z < 1 || x > LAST_PLOT_CORNER || z > LAST_PLOT_CORNER) return false;
    int cx = plotCorner(x), cz = plotCorner(z);
    for (auto& e : u["expansions"])
        if (e["x"].get<int>() == cx && e["z"].get<int>() == cz) return true;
    return false;
}

// A placement is judged by the town engine's own rule on a world of just what can touch the
// footprint: the plots under it and the objects whose footprints overlap it. A footprint stands at
// its anchor, the corner with the largest x and z, and reaches back towards the origin, width and
// depth swapped when flipped.
//
// Flair never blocks, so it stays out of that world: the engine asks only the first object that
// covers a cell, and a layer keeps one tile per anchor, so a flair kept under an object (the
// player's client sells swept flair separately) could otherwise hide that object.
void GameService::checkPlacement(const json& u, const std::string& tileId, int x, int z, bool flipped,
                                 int64_t ignore) const {
    namespace iso = tarnwick::iso;
    if (x < 0 || z < 0 || x >= GRID_CELLS || z >= GRID_CELLS) refuse("BAD_PLACEMENT", "outside the town");
    auto info = [&](const TownObjectDef* o, const std::string& id) {
        return std::make_shared<iso::IsoTileInfo>(std::string(iso::IsoTileTypes::OBJECT), id,
                                                  o ? o->width : 1, o ? o->depth : 1,
                                                  o ? o->subgroups : std::vector<std::string>{});
    };
    iso::IsoTile candidate(x, z, info(_content.townObject(tileId), tileId), flipped);
    const iso::IsoFootprint fp = candidate.footprint();
    iso::IsoWorld world(GRID_CELLS, GRID_CELLS);
    // The plots under the footprint; cell 0 and cells left of the grid stay unowned.
    for (int cx = plotCorner(std::max(1, x - fp.w + 1)); cx <= plotCorner(std::max(1, x)); cx += PLOT_CELLS)
        for (int cz = plotCorner(std::max(1, z - fp.d + 1)); cz <= plotCorner(std::max(1, z));
             cz += PLOT_CELLS)
            if (ownsCell(u, cx, cz)) world.addExpansion({cx, cz}, PLOT_CELLS);
    auto* objects = world.getLayer(iso::IsoTileTypes::OBJECT);
    for (auto& t : u["tiles"]) {
        if (t["id"].get<int64_t>() == ignore) continue;
        const std::string& id = t["tileId"].get_ref<const std::string&>();
        auto* o = _content.townObject(id);
        if (o && std::find(o->subgroups.begin(), o->subgroups.end(), iso::IsoTileSubgroups::FLAIR) !=
                     o->subgroups.end())
            continue;
        int ox = t["x"].get<int>(), oz = t["z"].get<int>();
        bool oflipped = t.value("flipped", false);
        auto other = iso::IsoFootprint::of(ox, oz, o ? o->width : 1, o ? o->depth : 1, oflipped);
        bool overlaps =
            other.x - other.w < x && fp.x - fp.w < ox && other.z - other.d < z && fp.z - fp.d < oz;
        // Kept side by side, never one in place of another at the same anchor: each one blocks.
        if (overlaps) objects->storeTile(std::make_shared<iso::IsoTile>(ox, oz, info(o, id), oflipped));
    }
    switch (iso::IsoPlacementRule::judge(world, candidate)) {
        case iso::IsoPlacementRule::Verdict::Unowned:
            refuse("BAD_PLACEMENT", "a cell of the footprint is not owned");
        case iso::IsoPlacementRule::Verdict::Taken:
            refuse("ITEM_ALREADY_PLACED_THERE", "the cells are taken");
        case iso::IsoPlacementRule::Verdict::Valid:
            break;
    }
}

void GameService::registerTownOperations(HandlerTable& table) {
    using TownOp = rt::Value (GameService::*)(Ctx&);
    const std::pair<const char*, TownOp> ops[] = {
        {"getStaffingRequirements", &GameService::getStaffingRequirements},
        {"buyAndPlaceTownTile", &GameService::buyAndPlaceTownTile},
        {"moveTownTile", &GameService::moveTownTile},
        {"flipTownTile", &GameService::flipTownTile},
        {"placeStoredTile", &GameService::placeStoredTile},
        {"storeTownTile", &GameService::storeTownTile},
        {"sellTownTile", &GameService::sellTownTile},
        {"completeTownTile", &GameService::completeTownTile},
        {"purchaseCompleteTownTile", &GameService::purchaseCompleteTownTile},
        {"visitFriend", &GameService::visitFriend},
        {"purchaseAllStaffing", &GameService::purchaseAllStaffing},
        {"sendHelpRequest", &GameService::sendHelpRequest},
    };
    for (const auto& entry : ops) {
        TownOp op = entry.second;
        add(table, entry.first, [this, op](Ctx& c) { return (this->*op)(c); });
    }
}

rt::Value GameService::getStaffingRequirements(Ctx& c) {
    std::vector<rt::Value> out;
    for (auto& r : TownRecord(c.user).staffing()) out.push_back(staffingRequirement(c.userId, c.user, r));
    return list(out);
}

// A land plot is named by the expansion item and its corner; anything else is a town object.
rt::Value GameService::buyAndPlaceTownTile(Ctx& c) {
    std::string tileId = c.text(0);
    auto* item = _content.item(tileId);
    if (item && item->type == "EXP") return buyLand(c, tileId);
    return buyTownObject(c, tileId);
}

rt::Value GameService::buyLand(Ctx& c, const std::string& tileId) {
    bool roses = c.boolean(4);
    json& u = c.user;
    TownRecord town(u);
    // A plot corner: both coordinates range-checked before any arithmetic.
    int x = c.within(1, PLOT_CELLS, LAST_PLOT_CORNER, "BAD_EXPANSION_TILES");
    int z = c.within(2, PLOT_CELLS, LAST_PLOT_CORNER, "BAD_EXPANSION_TILES");
    if (x % PLOT_CELLS || z % PLOT_CELLS || ownsCell(u, x, z))
        refuse("BAD_EXPANSION_TILES", "that plot cannot be bought");
    // Land grows by a whole side: a plot touching the owned land only at a corner, or not at all, is
    // refused.
    if (!ownsCell(u, x + 1, z) && !ownsCell(u, x, z + 1) && !ownsCell(u, x - PLOT_CELLS, z) &&
        !ownsCell(u, x, z - PLOT_CELLS))
        refuse("BAD_EXPANSION_TILES", "that plot does not border the owned land");
    // The next plot's price is the price list's row one past the plots owned (its last row once
    // they run out), as the player's client reads it.
    auto* e = _content.expansionRow(static_cast<int>(town.plots()) + 1);
    if (!e) refuse("BAD_EXPANSION_TILES", "no price list");
    if (totalMastery(u) < e->crownReq) refuse("INSUFFICIENT_MONEY", "more crowns needed");
    // Roses buy the land at once; otherwise it costs its gold and its sun gems.
    const char* purse = roses ? "roses" : "gold";
    int price = roses ? e->roseCost : e->goldCost;
    int gems = roses ? 0 : e->gemCost;
    if (town.purse(purse) < price || town.held("Deed") < gems)
        refuse("INSUFFICIENT_MONEY", "cannot pay the plot");
    town.spend(purse, price);
    if (gems > 0) addItems(u, "Deed", -gems);
    json t = {{"id", nextId("tile")}, {"tileId", tileId},    {"x", x}, {"z", z}, {"flipped", false},
              {"createdMs", c.now},   {"completedMs", c.now}};
    town.land().push_back(t);
    logActivity(u, "expand", tileId, c.now);
    return townTile(c.userId, t);
}

rt::Value GameService::buyTownObject(Ctx& c, const std::string& tileId) {
    bool flipped = c.boolean(3), roses = c.boolean(4);
    json& u = c.user;
    TownRecord town(u);
    auto* o = _content.townObject(tileId);
    if (!o) refuse("NO_SUCH_ITEM", "no such town object");
    int x = c.cell(1), z = c.cell(2);
    // A landmark is no ware: it is its quest's reward, placed once per town, and the shop offers it
    // at no cost only to a player who completed that quest and holds none of it yet.
    if (std::find(o->subgroups.begin(), o->subgroups.end(), "beacon") != o->subgroups.end()) {
        auto& done = town.completedQuests();
        if (std::none_of(done.begin(), done.end(), [&](const json& q) {
                return q.is_string() && _content.questAwardsLandmark(q.get<std::string>(), tileId);
            }))
            refuse("NO_SUCH_ITEM", "the landmark was not earned");
        if (town.held(tileId) > 0 || town.holdsPlaced(tileId))
            refuse("ITEM_ALREADY_PLACED_THERE", "the town has that landmark");
    }
    int level = _content.levelForXp(town.xp());
    std::string purse = "gold";
    int price = o->cost;
    bool levelLocked = !o->premium && o->level > level;
    if (o->premium) {
        purse = "roses";
    } else if (levelLocked) {
        if (!roses) refuse("INSUFFICIENT_LEVEL", "the object needs a higher level");
        purse = "roses";
        price = o->lockedCost;
    }
    auto sale = _store.query("SELECT sale_cost FROM sales WHERE item_id = ?;", {tileId});
    // A sale lowers the price in either currency, as the shop shows it; it never makes the object
    // free, and an object bought before its level pays its locked cost.
    if (!sale.empty() && !levelLocked && GameStore::asInt(sale[0][0]) > 0)
        price = static_cast<int>(std::min<int64_t>(price, GameStore::asInt(sale[0][0])));
    if (town.purse(purse) < price) refuse("INSUFFICIENT_MONEY", "cannot pay the object");
    checkPlacement(u, tileId, x, z, flipped, -1);
    town.spend(purse, price);
    town.gainXp(o->xp);
    int staff = _content.staffPositions(tileId);
    bool done = o->seconds == 0 && staff == 0;
    TileRow t = town.place({{"id", nextId("tile")},
                            {"tileId", tileId},
                            {"x", x},
                            {"z", z},
                            {"flipped", flipped},
                            {"createdMs", c.now},
                            {"completedMs", done ? json(c.now) : json(nullptr)},
                            {"xp", o->xp}});
    int64_t rowId = t.id();
    rt::Value answer = townTile(c.userId, t.row());
    logActivity(u, "place", tileId, c.now);
    if (done) logActivity(u, "build", tileId, c.now);
    if (staff > 0)
        town.staffing().push_back({{"id", nextId("staffing")},
                                   {"tileRowId", rowId},
                                   {"createdMs", c.now},
                                   {"helpRequests", json::array()},
                                   {"bought", json::array()}});
    town.raiseMaxAppeal(appealOf(u));
    return answer;
}

rt::Value GameService::moveTownTile(Ctx& c) {
    auto t = TownRecord(c.user).tile(c.integer(0));
    if (!t) refuse("NO_SUCH_ITEM", "no such tile");
    int x = c.cell(1), z = c.cell(2);
    bool flipped = c.boolean(3);
    checkPlacement(c.user, t->tileId(), x, z, flipped, t->id());
    t->moveTo(x, z, flipped);
    return rt::Value();
}

// A flip turns the footprint about its anchor, so it is judged as a placement there.
rt::Value GameService::flipTownTile(Ctx& c) {
    auto t = TownRecord(c.user).tile(c.integer(0));
    if (!t) refuse("NO_SUCH_ITEM", "no such tile");
    bool flipped = c.boolean(1);
    checkPlacement(c.user, t->tileId(), t->x(), t->z(), flipped, t->id());
    t->setFlipped(flipped);
    return rt::Value();
}

rt::Value GameService::placeStoredTile(Ctx& c) {
    std::string tileId = c.text(0);
    int x = c.cell(1), z = c.cell(2);
    bool flipped = c.boolean(3);
    TownRecord town(c.user);
    if (town.held(tileId) <= 0 || !_content.townObject(tileId))
        refuse("NO_SUCH_ITEM", "nothing of that in store");
    checkPlacement(c.user, tileId, x, z, flipped, -1);
    addItems(c.user, tileId, -1);
    // A unit stored unfinished goes on building from where it stood, with its staff.
    json unit = unstackStored(c.user, tileId);
    bool unfinished = unit.contains("builtMs") && unit["builtMs"].is_number();
    double builtMs = unfinished ? std::max(0.0, unit["builtMs"].get<double>()) : 0.0;
    TileRow t =
        town.place({{"id", nextId("tile")},
                    {"tileId", tileId},
                    {"x", x},
                    {"z", z},
                    {"flipped", flipped},
                    {"createdMs", c.now - builtMs},
                    {"completedMs", unfinished ? json(nullptr) : json(c.now)},
                    {"fromInventory", true},
                    {"xp", unit.contains("xp") && unit["xp"].is_number() ? unit["xp"].get<int>() : 0}});
    int64_t rowId = t.id();
    rt::Value answer = townTile(c.userId, t.row());
    if (unfinished && _content.staffPositions(tileId) > 0) {
        json r = unit.contains("staffing") && unit["staffing"].is_object()
                     ? unit["staffing"]
                     : json{{"id", nextId("staffing")},
                            {"createdMs", c.now},
                            {"helpRequests", json::array()},
                            {"bought", json::array()}};
        r["tileRowId"] = rowId;
        town.staffing().push_back(r);
    }
    town.raiseMaxAppeal(appealOf(c.user));
    return answer;
}

rt::Value GameService::storeTownTile(Ctx& c) {
    auto tile = TownRecord(c.user).remove(c.integer(0));
    if (!tile) refuse("NO_SUCH_ITEM", "no such tile");
    std::string tileId = (*tile)["tileId"].get<std::string>();
    addItems(c.user, tileId, 1);
    json unit = {{"xp", tile->value("xp", 0)}};
    if ((*tile)["completedMs"].is_null()) {
        unit["builtMs"] = std::max(0.0, c.now - (*tile)["createdMs"].get<double>());
        if (tile->contains("staffing")) unit["staffing"] = (*tile)["staffing"];
    }
    stackStored(c.user, tileId, unit);
    return rt::Value();
}

// A sale pays the object's sell value in gold and takes back the experience its purchase brought;
// the answer carries the player's experience after it in `xp`.
rt::Value GameService::sellTownTile(Ctx& c) {
    TownRecord town(c.user);
    auto tile = town.remove(c.integer(0));
    if (!tile) refuse("NO_SUCH_ITEM", "no such tile");
    town.earn("gold", sellPrice((*tile)["tileId"].get<std::string>()));
    takeBackXp(c.user, tile->value("xp", 0));
    c.extra.set("xp", town.xp());
    return rt::Value();
}

rt::Value GameService::completeTownTile(Ctx& c) {
    TownRecord town(c.user);
    auto t = town.tile(c.integer(0));
    if (!t) refuse("NO_SUCH_ITEM", "no such tile");
    auto* o = _content.townObject(t->tileId());
    // A finished object is answered as it stands; an unfinished one only once its time has run out
    // by this server's clock and its staff is complete.
    bool built = !o || t->createdMs() + o->seconds * 1000.0 <= c.now;
    int positions = _content.staffPositions(t->tileId());
    bool staffed = positions <= 0;
    for (auto& r : town.staffing())
        if (r["tileRowId"] == t->row()["id"])
            staffed = rt::fromValue<StaffingRequirement>(staffingRequirement(c.userId, c.user, r))
                          .positionsFilled() >= positions;
    if (!t->completed()) {
        if (!built) refuse("UNKNOWN", "the object is still being built");
        if (!staffed) refuse("UNKNOWN", "the object still needs staff");
        t->complete(c.now);
        logActivity(c.user, "build", t->tileId(), c.now);
    }
    town.raiseMaxAppeal(appealOf(c.user));
    return townTile(c.userId, t->row());
}

rt::Value GameService::purchaseCompleteTownTile(Ctx& c) {
    TownRecord town(c.user);
    auto t = town.tile(c.integer(0));
    if (!t) refuse("NO_SUCH_ITEM", "no such tile");
    auto* o = _content.townObject(t->tileId());
    int cost = o ? o->skipCost : 0;
    if (!t->completed()) {
        if (town.purse("roses") < cost) refuse("INSUFFICIENT_MONEY", "cannot pay the skip");
        town.spend("roses", cost);
        t->complete(c.now);
        t->markSkipped();
        logActivity(c.user, "build", t->tileId(), c.now);
    }
    town.raiseMaxAppeal(appealOf(c.user));
    return townTile(c.userId, t->row());
}

rt::Value GameService::visitFriend(Ctx& c) {
    int64_t friendId = c.integer(0);
    std::vector<rt::Value> tiles;
    if (friendId == GUIDE_ID) {
        tiles = guideTown();
    } else {
        if (!isFriend(c.user, friendId)) refuse("WRONG_USER", "not a friend of the player");
        auto rows = _store.query("SELECT state FROM users WHERE id = ?;", {friendId});
        if (rows.empty()) refuse("WRONG_USER", "no such player");
        json f = json::parse(GameStore::asText(rows[0][0]));
        for (auto& t : f["tiles"]) tiles.push_back(townTile(friendId, t));
        for (auto& t : f["expansions"]) tiles.push_back(townTile(friendId, t));
    }
    logActivity(c.user, "visit", std::to_string(friendId), c.now);
    json& visited = today(c.user, "visits", c.now);
    bool first = std::find(visited.begin(), visited.end(), friendId) == visited.end();
    if (first) {
        visited.push_back(friendId);
        TownRecord(c.user).earn("gold", VISIT_GOLD_BONUS);
        c.user["energy"] = std::min(ENERGY_MAX, c.user["energy"].get<int>() + VISIT_INK_BONUS);
        c.user["friendVisits"].push_back(friendId);
    }
    c.extra.set("data1", list(tiles));
    c.extra.set("data2", first);
    c.extra.set("data3", first);
    return rt::Value();
}

// The client names the chapter's staff item; the price comes from the requirement's own landmark
// alone.
rt::Value GameService::purchaseAllStaffing(Ctx& c) {
    TownRecord town(c.user);
    json* r = town.staffingById(c.integer(1));
    if (!r) refuse("NO_SUCH_ITEM", "no such staffing requirement");
    auto tile = town.tile((*r)["tileRowId"].get<int64_t>());
    if (!tile) refuse("NO_SUCH_ITEM", "the requirement's landmark is gone");
    std::string landmark = tile->tileId();
    auto* item = _content.item(_content.staffItem(landmark));
    if (!item) refuse("NO_SUCH_ITEM", "no staff price for that landmark");
    int positions = _content.staffPositions(landmark);
    auto req = rt::fromValue<StaffingRequirement>(staffingRequirement(c.userId, c.user, *r));
    int open = positions - req.positionsFilled();
    if (open <= 0) return list({});
    int price = open * item->cost;
    if (town.purse("gold") < price) refuse("INSUFFICIENT_MONEY", "cannot pay the staff");
    town.spend("gold", price);
    std::vector<rt::Value> bought;
    int position = 0;
    for (int i = 0; i < open; ++i) {
        while (req.getBoughtStatus(position)) ++position;
        json b = {{"id", nextId("boughtStaff")}, {"position", position}, {"createdMs", c.now}};
        (*r)["bought"].push_back(b);
        req.boughtStaff.push_back(BoughtStaff{b["id"].get<int>(), position, rt::Date{c.now}});
        bought.push_back(rt::toValue(BoughtStaff{b["id"].get<int>(), position, rt::Date{c.now}}));
    }
    return list(bought);
}

rt::Value GameService::sendHelpRequest(Ctx& c) {
    int64_t reqId = c.integer(0);
    json* r = TownRecord(c.user).staffingById(reqId);
    if (!r) refuse("NO_SUCH_ITEM", "no such staffing requirement");
    json h = {{"id", nextId("helpRequest")}, {"createdMs", c.now}, {"responses", json::array()}};
    for (auto& [receiver, friendId] : friendsBySocialIds(c, c.socialIds(2))) {
        json a = {
            {"receiver", receiver}, {"createdMs", c.now}, {"respondedMs", nullptr}, {"response", false}};
        if (friendId)
            a["messageId"] = sendMessage(c.userId, friendId, "RSTAF",
                                         {{"helpRequest", h["id"]}, {"requirement", reqId}}, c.now);
        h["responses"].push_back(a);
    }
    (*r)["helpRequests"].push_back(h);
    auto req = rt::fromValue<StaffingRequirement>(staffingRequirement(c.userId, c.user, *r));
    return rt::toValue(req.helpRequests.back());
}

}  // namespace qlmserver::game
