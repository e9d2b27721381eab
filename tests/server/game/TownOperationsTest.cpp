#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <tuple>

#include "../GameServerFixture.h"
#include "com/tarnwick/iso/IsoPlacementRule.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "qlm/persist/BoughtStaff.h"
#include "qlm/persist/StaffingRequirement.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using rt::Value;

class TownOperationsTest : public GameServerFixture {};

TEST_F(TownOperationsTest, CoordinatesOutsideTheGridAreRefusedBeforeAnyArithmetic) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 100000, 100, false, false});
    call("cheatGiveItems", {"cottage", 1});
    Value cottage =
        call("buyAndPlaceTownTile", {"cottage", land(2), land(2), false, false}).result.get("data");
    double tile = cottage.get("id").toNumber();
    const double maxInt = 2147483647.0, minInt = -2147483648.0;
    struct Case {
        const char* name;
        const char* operation;
        std::vector<Value> args;
        const char* code;
    } cases[] = {
        {"buy at the largest int",
         "buyAndPlaceTownTile",
         {"cottage", maxInt, 0, false, false},
         "BAD_PLACEMENT"},
        {"buy at the largest int in z",
         "buyAndPlaceTownTile",
         {"fountain", 3, maxInt, false, true},
         "BAD_PLACEMENT"},
        {"buy at the smallest int",
         "buyAndPlaceTownTile",
         {"cottage", minInt, minInt, false, false},
         "BAD_PLACEMENT"},
        {"buy past the last cell", "buyAndPlaceTownTile", {"cottage", 63, 0, false, false}, "BAD_PLACEMENT"},
        {"buy beyond an int",
         "buyAndPlaceTownTile",
         {"cottage", 4294967296.0, 0, false, false},
         "BAD_PLACEMENT"},
        {"land at the largest int",
         "buyAndPlaceTownTile",
         {"Expansion", maxInt - 6, 0, false, false},
         "BAD_EXPANSION_TILES"},
        {"land past the grid",
         "buyAndPlaceTownTile",
         {"Expansion", 66, 3, false, false},
         "BAD_EXPANSION_TILES"},
        {"move to the largest int", "moveTownTile", {tile, maxInt, maxInt, false}, "BAD_PLACEMENT"},
        {"move to a negative cell", "moveTownTile", {tile, 0, -1, false}, "BAD_PLACEMENT"},
        {"stored one to the largest int", "placeStoredTile", {"cottage", maxInt, 0, false}, "BAD_PLACEMENT"},
        {"beyond any whole number", "moveTownTile", {tile, 1e300, 0, false}, "UNKNOWN"},
    };
    rt::Bytes before = stateOf(me);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = call(c.operation, c.args);
        EXPECT_EQ(codeOf(a), c.code) << a.result.toDebugString();
        EXPECT_EQ(stateOf(me), before) << "a refusal changed the player";
    }
    // The server still runs and places inside the grid.
    EXPECT_EQ(codeOf(call("placeStoredTile", {"cottage", 61, 61, false})), "BAD_PLACEMENT") << "not owned";
    EXPECT_EQ(codeOf(call("placeStoredTile", {"cottage", land(5), land(5), false})), "NONE");
}

// Buying and then selling an object, whether at once or after storing it (and placing it again),
// leaves the player with what the catalogue says and nothing more: the price paid, the sell value
// back in gold (a fifth of a gold price; 118 gold a rose), and no experience from the purchase.
TEST_F(TownOperationsTest, ABuyAndSellRoundTripGivesNothingTheCatalogueDoesNotPrice) {
    link();
    double me = signIn();
    earnTheFirstLandmark(me);
    call("updateUser", {0, 50, 5000, 100, false, false});
    struct Case {
        const char* name;
        const char* object;
        bool roses;
        const char* road;            // "sell", "store", "store-place-sell"
        int goldChange, roseChange;  // each round's
    } cases[] = {
        {"a free beacon", "teapotHouse", false, "sell", 0, 0},
        {"a free beacon through the store", "teapotHouse", false, "store", 0, 0},
        {"a gold object", "cottage", false, "sell", 60 - 300, 0},
        {"a gold object placed again", "cottage", false, "store-place-sell", 60 - 300, 0},
        {"a rose object", "fountain", true, "store", 472, -4},
        {"an object above the level, for roses", "statue", true, "sell", 40, -6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteUser start = figures(me);
        for (int round = 0; round < 3; ++round) {
            Answer bought = call("buyAndPlaceTownTile", {c.object, land(2), land(2), false, c.roses});
            ASSERT_EQ(codeOf(bought), "NONE") << bought.result.toDebugString();
            double id = bought.result.get("data").get("id").toNumber();
            std::string road = c.road;
            if (road == "sell") {
                Answer sold = call("sellTownTile", {id});
                ASSERT_EQ(codeOf(sold), "NONE");
                EXPECT_EQ(sold.result.get("xp").toNumber(), figures(me).xp)
                    << "the answer gives the experience";
                continue;
            }
            ASSERT_EQ(codeOf(call("storeTownTile", {id})), "NONE");
            if (road == "store") {
                ASSERT_EQ(codeOf(call("sellItem", {c.object})), "NONE");
                continue;
            }
            Answer placed = call("placeStoredTile", {c.object, land(5), land(5), false});
            ASSERT_EQ(codeOf(placed), "NONE");
            ASSERT_EQ(codeOf(call("sellTownTile", {placed.result.get("data").get("id")})), "NONE");
        }
        RemoteUser end = figures(me);
        EXPECT_EQ(end.xp, start.xp);
        EXPECT_EQ(end.gameCurrency, start.gameCurrency + 3 * c.goldChange);
        EXPECT_EQ(end.premiumCurrency, start.premiumCurrency + 3 * c.roseChange);
        EXPECT_EQ(end.energy, start.energy);
        EXPECT_EQ(satchel(end), satchel(start));
    }
    // A bought object that stays keeps its experience.
    RemoteUser before = figures(me);
    call("buyAndPlaceTownTile", {"cottage", land(2), land(2), false, false});
    EXPECT_EQ(figures(me).xp, before.xp + 15);
}

// The server accepts and refuses placements exactly as the town's engine does on the same town: the
// footprint reaches back from the anchor, flipped along the other axis, over owned plots only, and
// flair never blocks. The engine's verdict comes from its own rule on a world built as the client
// builds it; the server's from buying, moving, flipping and placing from the store.
TEST_F(TownOperationsTest, PlacementsAreJudgedAsTheIsometricEngineJudgesThem) {
    namespace iso = tarnwick::iso;
    struct Object {
        const char* id;
        int width, depth;
        const char* subgroup;
    } objects[] = {{"cottage", 2, 2, "building"},
                   {"bench", 3, 1, "decoration"},
                   {"lamp", 1, 1, "decoration"},
                   {"leafPile", 1, 1, "flair"}};
    link();
    signIn();
    restartServer([&] {
        std::ofstream file(contentFile("xml/iso_objects.xml"));
        file << R"(<TileType id="object" source="TERRAIN_SWF">)";
        for (auto& o : objects)
            file << "<IsoTile internalId=\"" << o.id << "\" displayName=\"" << o.id
                 << R"(" level="1" cost="0" premium="no" appeal="0" xp="0" seconds="0" width=")" << o.width
                 << "\" depth=\"" << o.depth << "\" subgroups=\"" << o.subgroup << "\"/>";
        file << "</TileType>";
        std::ofstream(contentFile("xml/expansions.xml"))
            << R"(<Expansions><Expansion plot="2" goldCost="0" crownReq="0" gemCost="0" tiles="49" roseCost="0"/></Expansions>)";
    });
    double me = signIn();
    auto info = [&](const std::string& id) {
        for (auto& o : objects)
            if (id == o.id)
                return std::make_shared<iso::IsoTileInfo>("object", o.id, o.width, o.depth,
                                                          std::vector<std::string>{o.subgroup});
        ADD_FAILURE() << "no object " << id;
        return std::make_shared<iso::IsoTileInfo>("object", id);
    };
    // Land at the town's first corner (cells 1 .. 6 each way), given beside the starting land, and
    // four plots bought beside it along x (7 .. 12).
    const std::vector<iso::IsoCell> plots = {{3, 3}, {6, 3}, {3, 6},  {6, 6},
                                             {9, 3}, {9, 6}, {12, 3}, {12, 6}};
    std::vector<rt::Value> firstCorner;
    for (size_t i = 0; i < 4; ++i)
        firstCorner.push_back(rt::Value::object({{"x", plots[i].x}, {"z", plots[i].z}}));
    control("seedTown", {me, rt::Value::array({}), rt::Value::array(firstCorner)});
    for (size_t i = 4; i < plots.size(); ++i)
        ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", plots[i].x, plots[i].z, false, false})),
                  "NONE");
    struct Placed {
        const char* name;
        const char* object;
        int x, z;
        bool flipped;
        double id = 0;
    } town[] = {
        {"cottage", "cottage", 3, 3, false},           // x 2 .. 3, z 2 .. 3
        {"turned bench", "bench", 6, 4, true},         // x 6, z 2 .. 4
        {"bench on the edge", "bench", 10, 1, false},  // x 8 .. 10, z 1
        {"flair", "leafPile", 1, 5, false},
        {"bench by the lamp", "bench", 12, 3, false},  // x 10 .. 12, z 3
        {"lamp", "lamp", 12, 2, false},
    };
    for (auto& p : town) {
        Answer a = call("buyAndPlaceTownTile", {p.object, p.x, p.z, p.flipped, false});
        ASSERT_EQ(codeOf(a), "NONE") << p.name;
        p.id = a.result.get("data").get("id").toNumber();
    }
    auto tile = [&](const char* name) -> Placed& {
        for (auto& p : town)
            if (std::string(name) == p.name) return p;
        throw std::logic_error(name);
    };

    enum Road { Buy, Move, Flip, Stored };
    using V = iso::IsoPlacementRule::Verdict;
    struct Case {
        const char* name;
        Road road;
        const char* what;  // the object bought or stored, or the name of the placed tile moved or flipped
        int x, z;          // moved to (a flip keeps the tile's own anchor)
        bool flipped;
        V expected;
    } cases[] = {
        {"a 2 x 2 overlapping a neighbouring 2 x 2", Buy, "cottage", 4, 4, false, V::Taken},
        {"a cell a 2 x 2 covers away from its anchor", Buy, "lamp", 2, 2, false, V::Taken},
        {"beside a 2 x 2", Buy, "lamp", 4, 2, false, V::Valid},
        {"the first cell of the town", Buy, "lamp", 1, 1, false, V::Valid},
        {"cell 0 lies in no plot", Buy, "lamp", 0, 1, false, V::Unowned},
        {"a 2 x 2 at the origin reaches out of the town", Buy, "cottage", 0, 0, false, V::Unowned},
        {"a 2 x 2 reaching back to cell 0", Buy, "cottage", 1, 1, false, V::Unowned},
        {"a bench along x into a 2 x 2", Buy, "bench", 5, 3, false, V::Taken},
        {"the same bench flipped runs along z", Buy, "bench", 5, 3, true, V::Valid},
        {"on flair", Buy, "lamp", 1, 5, false, V::Valid},
        {"a 2 x 2 over flair", Buy, "cottage", 2, 6, false, V::Valid},
        {"flair on a building", Buy, "leafPile", 3, 3, false, V::Taken},
        {"across two plots", Buy, "bench", 8, 5, false, V::Valid},
        {"partly past the bought plot", Buy, "cottage", 14, 1, false, V::Unowned},
        {"unowned land before taken cells", Buy, "bench", 9, 1, true, V::Unowned},
        {"the far corner of the bought plots", Buy, "lamp", 12, 6, false, V::Valid},
        {"one column past the bought plots", Buy, "lamp", 13, 6, false, V::Unowned},
        {"a 2 x 2 on the last cells of the first plot", Buy, "cottage", 6, 6, false, V::Valid},
        {"one row past the owned land", Buy, "cottage", 7, 7, false, V::Unowned},
        {"the last cell of the town", Buy, "lamp", 62, 62, false, V::Unowned},
        {"a 2 x 2 onto its own cells", Move, "cottage", 4, 4, false, V::Valid},
        {"a 2 x 2 onto a bench", Move, "cottage", 7, 4, false, V::Taken},
        {"a bench turned as it moves", Move, "bench on the edge", 9, 3, true, V::Valid},
        {"a bench turned onto a lamp", Move, "bench on the edge", 12, 3, true, V::Taken},
        {"a flip along x", Flip, "turned bench", 0, 0, false, V::Valid},
        {"a flip out of the town", Flip, "bench on the edge", 0, 0, true, V::Unowned},
        {"a flip onto a lamp", Flip, "bench by the lamp", 0, 0, true, V::Taken},
        {"a 2 x 2 flipped in place", Flip, "cottage", 0, 0, true, V::Valid},
        {"a stored bench flipped", Stored, "bench", 5, 3, true, V::Valid},
        {"a stored bench along x", Stored, "bench", 5, 3, false, V::Taken},
    };
    auto codeFor = [](V v) {
        return v == V::Valid ? "NONE" : v == V::Unowned ? "BAD_PLACEMENT" : "ITEM_ALREADY_PLACED_THERE";
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placed* moved = c.road == Move || c.road == Flip ? &tile(c.what) : nullptr;
        // The engine: the owned plots and every placed object but the one that moves.
        iso::IsoWorld world(63, 63);
        for (auto corner : plots) world.addExpansion(corner, 3);
        for (int x = land(3); x <= land(6); x += 3)
            for (int z = land(3); z <= land(6); z += 3) world.addExpansion({x, z}, 3);
        for (auto& p : town)
            if (&p != moved)
                world.addTile(std::make_shared<iso::IsoTile>(p.x, p.z, info(p.object), p.flipped));
        int x = c.road == Flip ? moved->x : c.x, z = c.road == Flip ? moved->z : c.z;
        V engine = iso::IsoPlacementRule::judge(
            world, iso::IsoTile(x, z, info(moved ? moved->object : c.what), c.flipped));
        EXPECT_EQ(engine, c.expected) << "the engine";

        Answer a;
        if (c.road == Buy) a = call("buyAndPlaceTownTile", {c.what, x, z, c.flipped, false});
        if (c.road == Move) a = call("moveTownTile", {moved->id, x, z, c.flipped});
        if (c.road == Flip) a = call("flipTownTile", {moved->id, c.flipped});
        if (c.road == Stored) {
            call("cheatGiveItems", {c.what, 1});
            a = call("placeStoredTile", {c.what, x, z, c.flipped});
        }
        EXPECT_EQ(codeOf(a), codeFor(engine)) << a.result.toDebugString();
        if (codeOf(a) != "NONE") continue;
        // Put the town back as it was.
        Answer undone;
        if (c.road == Buy || c.road == Stored)
            undone = call("sellTownTile", {a.result.get("data").get("id")});
        if (c.road == Move) undone = call("moveTownTile", {moved->id, moved->x, moved->z, moved->flipped});
        if (c.road == Flip) undone = call("flipTownTile", {moved->id, moved->flipped});
        ASSERT_EQ(codeOf(undone), "NONE");
    }
    auto tiles = figures(me).townTiles;
    ASSERT_EQ(tiles.size(), std::size(town));
    for (auto& p : town) {
        SCOPED_TRACE(p.name);
        auto t = std::find_if(tiles.begin(), tiles.end(), [&](auto& r) { return r.id == p.id; });
        ASSERT_NE(t, tiles.end());
        EXPECT_EQ(std::tuple(t->x, t->z, t->flipped), std::tuple(p.x, p.z, p.flipped));
    }

    // A flair the client did not sell stays under the building placed over it; the building's cells
    // stay taken, whichever of the two the town lists first.
    ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"cottage", 2, 6, false, false})), "NONE");
    EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"lamp", 1, 5, false, false})), "ITEM_ALREADY_PLACED_THERE");
}

TEST_F(TownOperationsTest, ASaleLowersARosePriceButNeverMakesItFreeOrHigher) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 0, 100, false, false});
    struct Case {
        int sale, charged;
    } cases[] = {{2, 2}, {0, 4}, {-5, 4}, {9, 4}};
    int x = land(2);
    for (auto& c : cases) {
        SCOPED_TRACE(c.sale);
        control("setSale", {"fountain", c.sale});
        int roses = figures(me).premiumCurrency;
        ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"fountain", x++, land(5), false, true})), "NONE");
        EXPECT_EQ(figures(me).premiumCurrency, roses - c.charged);
    }
}

TEST_F(TownOperationsTest, StaffIsPricedByTheRequirementsOwnLandmark) {
    link();
    double me = signIn();
    earnTheFirstLandmark(me);
    call("updateUser", {0, 50, 5000, 100, false, false});
    call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false});
    auto reqs = rt::fromValue<StaffingRequirement>(call("getStaffingRequirements").result.get("data").at(0));
    int gold = figures(me).gameCurrency;
    // The client names a free item: the landmark of chapter 1 prices each of its 2 posts at Staff_1's 250.
    Answer bought = call("purchaseAllStaffing", {"Energy2", reqs.id, false});
    ASSERT_EQ(codeOf(bought), "NONE");
    EXPECT_EQ(bought.result.get("data").size(), 2u);
    EXPECT_EQ(figures(me).gameCurrency, gold - 2 * 250);
}

// A timed object completes once its seconds have passed by the server's clock, a beacon once its
// staff is complete; a bought completion charges the skip itself; nothing completes or is charged twice.
TEST_F(TownOperationsTest, CompletionsWaitForTheServersClockAndStaffAndHappenOnce) {
    link();
    double me = signIn();
    earnTheFirstLandmark(me);
    call("updateUser", {0, 50, 5000, 4, false, false});
    auto buy = [&](const char* id, int x, int z, bool premium) {
        return call("buyAndPlaceTownTile", {id, x, z, false, premium})
            .result.get("data")
            .get("id")
            .toNumber();
    };
    double fountain = buy("fountain", land(2), land(2), true);  // 600 s, roses 4 -> 0
    double beacon = buy("teapotHouse", land(4), land(2), false);
    rt::Bytes before = stateOf(me);
    struct Case {
        const char* name;
        const char* operation;
        double id;
        const char* code;
    } refused[] = {
        {"fountain at 0 of 600 s", "completeTownTile", fountain, "UNKNOWN"},
        {"beacon without staff", "completeTownTile", beacon, "UNKNOWN"},
        {"skip without roses", "purchaseCompleteTownTile", fountain, "INSUFFICIENT_MONEY"},
        {"no such tile", "completeTownTile", 987654, "NO_SUCH_ITEM"},
    };
    for (auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(call(c.operation, {c.id})), c.code);
        EXPECT_EQ(stateOf(me), before) << "a refusal changed the player";
    }

    // The server's clock runs on in real time under the test's moves, so "early" keeps a minute's room
    // for a slow run.
    call("cheatTime", {540});
    EXPECT_EQ(codeOf(call("completeTownTile", {fountain})), "UNKNOWN") << "a minute early";
    call("cheatTime", {60});
    Answer done = call("completeTownTile", {fountain});
    ASSERT_EQ(codeOf(done), "NONE");
    Value first = done.result.get("data").get("completedDate");
    EXPECT_FALSE(first.isNullish());
    call("cheatTime", {100});
    EXPECT_EQ(call("completeTownTile", {fountain}).result.get("data").get("completedDate"), first)
        << "completed twice";

    call("updateUser", {0, 50, 5000, 10, false, false});
    double second = buy("fountain", land(2), land(4), true);  // roses 10 -> 6
    ASSERT_EQ(codeOf(call("purchaseCompleteTownTile", {second})), "NONE");
    EXPECT_EQ(figures(me).premiumCurrency, 6 - 3) << "the catalogue's skip price";
    ASSERT_EQ(codeOf(call("purchaseCompleteTownTile", {second})), "NONE");
    EXPECT_EQ(figures(me).premiumCurrency, 3) << "charged twice";
}

TEST_F(TownOperationsTest, LandCostsItsGoldAndItsSunGems) {
    link();
    signIn();
    // A price list read by place: a player owning k plots pays row k + 1, the last row once they run
    // out. A new player owns the four starting plots, so the first purchase pays row 5.
    restartServer([&] {
        std::ofstream(contentFile("xml/expansions.xml"))
            << R"(<Expansions><Expansion plot="2" goldCost="1" crownReq="0" gemCost="0" tiles="9" roseCost="1"/>
<Expansion plot="3" goldCost="1" crownReq="0" gemCost="0" tiles="9" roseCost="1"/>
<Expansion plot="4" goldCost="1" crownReq="0" gemCost="0" tiles="9" roseCost="1"/>
<Expansion plot="5" goldCost="1" crownReq="0" gemCost="0" tiles="9" roseCost="1"/>
<Expansion plot="77" goldCost="100" crownReq="0" gemCost="2" tiles="9" roseCost="3"/>
<Expansion plot="78" goldCost="50" crownReq="0" gemCost="0" tiles="9" roseCost="5"/>
<Expansion plot="79" goldCost="0" crownReq="1" gemCost="0" tiles="9" roseCost="0"/></Expansions>)";
    });
    double me = signIn();
    ASSERT_EQ(figures(me).expansionTiles.size(), 4u) << "the starting plots";
    call("updateUser", {0, 50, 1000, 10, false, false});
    call("cheatGiveItems", {"Deed", 1});
    rt::Bytes before = stateOf(me);
    struct Case {
        const char* name;
        int x, z;
    } unbuyable[] = {{"only a corner touches the owned land", land(9), land(9)},
                     {"far from the owned land", land(21), land(3)},
                     {"a starting plot", land(3), land(3)},
                     {"not a plot corner", land(8), land(3)},
                     {"cell 0, in no plot", 0, land(3)},
                     {"past the last corner", 66, land(3)}};
    for (const auto& c : unbuyable) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", c.x, c.z, false, false})),
                  "BAD_EXPANSION_TILES");
    }
    EXPECT_EQ(stateOf(me), before);
    EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", land(9), land(3), false, false})),
              "INSUFFICIENT_MONEY")
        << "one sun gem short";
    EXPECT_EQ(stateOf(me), before);
    call("cheatGiveItems", {"Deed", 2});
    Answer bought = call("buyAndPlaceTownTile", {"Expansion", land(9), land(3), false, false});
    ASSERT_EQ(codeOf(bought), "NONE");
    EXPECT_EQ(bought.result.get("data").get("x").toNumber(), land(9));
    EXPECT_EQ(bought.result.get("data").get("z").toNumber(), land(3));
    RemoteUser after = figures(me);
    EXPECT_EQ(after.gameCurrency, 900);
    EXPECT_EQ(held(after, "Deed"), 1);
    EXPECT_EQ(after.premiumCurrency, 10);
    // With roses the land costs roses alone: row 6.
    ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", land(12), land(3), false, true})), "NONE");
    RemoteUser roses = figures(me);
    EXPECT_EQ(roses.premiumCurrency, 5);
    EXPECT_EQ(roses.gameCurrency, 900);
    EXPECT_EQ(held(roses, "Deed"), 1);
    // Row 7 asks for a crown the player has not earned; so does every plot after it.
    rt::Bytes unchanged = stateOf(me);
    EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", land(15), land(3), false, true})),
              "INSUFFICIENT_MONEY");
    EXPECT_EQ(stateOf(me), unchanged);
    EXPECT_EQ(figures(me).expansionTiles.size(), 6u);
}

// Storing an unfinished object and placing it again neither finishes it nor drops its staff: its build
// time goes on from where it stood (the time in store not counted), its staffing record with it.
TEST_F(TownOperationsTest, AStoredObjectKeepsItsBuildTimeLeftAndItsStaffing) {
    link();
    double me = signIn();
    earnTheFirstLandmark(me);
    call("updateUser", {0, 50, 5000, 4, false, false});
    auto idOf = [](const Answer& a) { return a.result.get("data").get("id").toNumber(); };
    Answer fountain = call("buyAndPlaceTownTile", {"fountain", land(2), land(2), false, true});  // 600 s
    Answer beacon = call("buyAndPlaceTownTile", {"teapotHouse", land(6), land(2), false, false});
    ASSERT_EQ(codeOf(fountain), "NONE");
    ASSERT_EQ(codeOf(beacon), "NONE");
    int appeal = figures(me).maxAppeal;
    call("cheatTime", {300});
    ASSERT_EQ(codeOf(call("storeTownTile", {idOf(fountain)})), "NONE");
    ASSERT_EQ(codeOf(call("storeTownTile", {idOf(beacon)})), "NONE");
    call("cheatTime", {1000});
    fountain = call("placeStoredTile", {"fountain", land(4), land(4), false});
    beacon = call("placeStoredTile", {"teapotHouse", land(6), land(2), false});
    ASSERT_EQ(codeOf(fountain), "NONE");
    ASSERT_EQ(codeOf(beacon), "NONE");
    EXPECT_TRUE(fountain.result.get("data").get("completedDate").isNullish()) << "placed back finished";
    EXPECT_TRUE(beacon.result.get("data").get("completedDate").isNullish()) << "placed back finished";
    EXPECT_EQ(figures(me).maxAppeal, appeal) << "an unfinished object's appeal counted";

    Value reqs = call("getStaffingRequirements").result.get("data");
    ASSERT_EQ(reqs.size(), 1u) << "the beacon's staffing went with its storing";
    EXPECT_TRUE(rt::fromValue<StaffingRequirement>(reqs.at(0)).isoTile.has_value())
        << "the requirement is not the placed beacon's";
    EXPECT_EQ(codeOf(call("completeTownTile", {idOf(beacon)})), "UNKNOWN") << "no staff yet";

    // 300 s built before the store; the server's clock runs on in real time, so "early" keeps room.
    call("cheatTime", {200});
    EXPECT_EQ(codeOf(call("completeTownTile", {idOf(fountain)})), "UNKNOWN") << "500 of 600 s";
    call("cheatTime", {150});
    EXPECT_EQ(codeOf(call("completeTownTile", {idOf(fountain)})), "NONE");
}

// A landmark is its quest's reward: the shop's free landmark is placed only by a player who earned it,
// and once per town (standing or in store); sold, it may be placed again.
TEST_F(TownOperationsTest, AFreeLandmarkIsPlacedOnlyWhenEarnedAndOncePerTown) {
    link();
    double me = signIn();
    auto buy = [&](int x) { return call("buyAndPlaceTownTile", {"teapotHouse", x, land(2), false, false}); };
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(buy(land(2))), "NO_SUCH_ITEM") << "not earned";
    EXPECT_EQ(stateOf(me), before);
    earnTheFirstLandmark(me);
    Answer first = buy(land(2));
    ASSERT_EQ(codeOf(first), "NONE");
    int xp = figures(me).xp;
    EXPECT_EQ(codeOf(buy(land(4))), "ITEM_ALREADY_PLACED_THERE") << "a second one standing";
    double id = first.result.get("data").get("id").toNumber();
    ASSERT_EQ(codeOf(call("storeTownTile", {id})), "NONE");
    EXPECT_EQ(codeOf(buy(land(4))), "ITEM_ALREADY_PLACED_THERE") << "one in store";
    ASSERT_EQ(codeOf(call("sellItem", {"teapotHouse"})), "NONE");
    EXPECT_EQ(codeOf(buy(land(4))), "NONE") << "sold, then placed again";
    EXPECT_EQ(figures(me).xp, xp) << "the sale took back what the placement gave";
}

// The grid's cells run 0 .. 62: the last plot is the one of corner 60, so no land reaches past it.
TEST_F(TownOperationsTest, TheLastPlotEndsInsideTheGrid) {
    link();
    signIn();
    restartServer([&] {
        std::ofstream(contentFile("xml/expansions.xml"))
            << R"(<Expansions><Expansion plot="2" goldCost="1" crownReq="0" gemCost="0" tiles="9" roseCost="1"/></Expansions>)";
    });
    double me = signIn();
    control("seedTown", {me, Value::array(), Value::array({Value::object({{"x", 57}, {"z", 30}})}), Value(),
                         Value::object({{"gold", 100}})});
    struct Case {
        const char* name;
        int x;
        const char* code;
    } plots[] = {
        {"the last plot, cells 58 .. 60", 60, "NONE"},
        {"a plot over cells 61 .. 63", 63, "BAD_EXPANSION_TILES"},
    };
    for (auto& p : plots) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", p.x, 30, false, false})), p.code);
    }
    call("cheatGiveItems", {"fountain", 1});
    EXPECT_EQ(codeOf(call("placeStoredTile", {"fountain", 61, 30, false})), "BAD_PLACEMENT")
        << "cell 61 lies in no plot";
    EXPECT_EQ(figures(me).expansionTiles.size(), 6u);
}

}  // namespace
}  // namespace qlmtest

namespace qlmtest {
namespace {

// The shop shows a sale price in either currency and the placement charges what it showed; an
// object bought before its level pays its locked cost whatever the sale list says.
TEST_F(TownOperationsTest, ASaleLowersAGoldPriceTooButNotALockedCost) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 5000, 100, false, false});
    struct Case {
        const char* name;
        const char* id;
        int sale;
        bool roses;
        int gold, rosesTaken;
    } cases[] = {{"gold object on sale", "cottage", 240, false, 240, 0},
                 {"gold object, a sale of 0", "cottage", 0, false, 300, 0},
                 {"above the level, on sale", "statue", 50, true, 0, 6},
                 {"above the level, a sale below its locked cost", "statue", 2, true, 0, 6}};
    // Two-by-two objects cover the cell given and the ones before it.
    int x = land(2), z = land(3);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("setSale", {c.id, c.sale});
        auto before = figures(me);
        ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {c.id, x, z, false, c.roses})), "NONE");
        x += 2;
        if (x > land(6)) x = land(2), z += 3;
        auto after = figures(me);
        EXPECT_EQ(before.gameCurrency - after.gameCurrency, c.gold);
        EXPECT_EQ(before.premiumCurrency - after.premiumCurrency, c.rosesTaken);
    }
}

}  // namespace
}  // namespace qlmtest
