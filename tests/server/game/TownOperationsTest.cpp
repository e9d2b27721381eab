#include <gtest/gtest.h>

#include <fstream>

#include "../GameServerFixture.h"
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
    Value cottage = call("buyAndPlaceTownTile", {"cottage", 1, 1, false, false}).result.get("data");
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
         {"Expansion", 63, 0, false, false},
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
    EXPECT_EQ(codeOf(call("placeStoredTile", {"cottage", 3, 3, false})), "NONE");
}

// Buying and then selling an object, whether at once or after storing it (and placing it again),
// leaves the player with what the catalogue says and nothing more: the price paid, the sell value
// back in gold (a fifth of a gold price; 118 gold a rose), and no experience from the purchase.
TEST_F(TownOperationsTest, ABuyAndSellRoundTripGivesNothingTheCatalogueDoesNotPrice) {
    link();
    double me = signIn();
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
            Answer bought = call("buyAndPlaceTownTile", {c.object, 1, 1, false, c.roses});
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
            Answer placed = call("placeStoredTile", {c.object, 5, 5, false});
            ASSERT_EQ(codeOf(placed), "NONE");
            ASSERT_EQ(codeOf(call("sellTownTile", {placed.result.get("data").get("id")})), "NONE");
        }
        RemoteUser end = figures(me);
        EXPECT_EQ(end.xp, start.xp);
        EXPECT_EQ(end.gameCurrency, start.gameCurrency + 3 * c.goldChange);
        EXPECT_EQ(end.premiumCurrency, start.premiumCurrency + 3 * c.roseChange);
        EXPECT_EQ(end.energy, start.energy);
        EXPECT_TRUE(end.items.empty());
    }
    // A bought object that stays keeps its experience.
    RemoteUser before = figures(me);
    call("buyAndPlaceTownTile", {"cottage", 1, 1, false, false});
    EXPECT_EQ(figures(me).xp, before.xp + 15);
}

TEST_F(TownOperationsTest, ASaleLowersARosePriceButNeverMakesItFreeOrHigher) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 0, 100, false, false});
    struct Case {
        int sale, charged;
    } cases[] = {{2, 2}, {0, 4}, {-5, 4}, {9, 4}};
    int x = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.sale);
        control("setSale", {"fountain", c.sale});
        int roses = figures(me).premiumCurrency;
        ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"fountain", x++, 5, false, true})), "NONE");
        EXPECT_EQ(figures(me).premiumCurrency, roses - c.charged);
    }
}

TEST_F(TownOperationsTest, StaffIsPricedByTheRequirementsOwnLandmark) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 5000, 100, false, false});
    call("buyAndPlaceTownTile", {"teapotHouse", 1, 1, false, false});
    auto reqs = rt::fromValue<StaffingRequirement>(call("getStaffingRequirements").result.get("data").at(0));
    int gold = figures(me).gameCurrency;
    // The client names a free item: the landmark of chapter 1 prices each of its 2 posts at Staff_1's 250.
    Answer bought = call("purchaseAllStaffing", {"Energy2", reqs.id, false});
    ASSERT_EQ(codeOf(bought), "NONE");
    EXPECT_EQ(bought.result.get("data").size(), 2u);
    EXPECT_EQ(figures(me).gameCurrency, gold - 2 * 250);
}

TEST_F(TownOperationsTest, LandCostsItsGoldAndItsSunGems) {
    link();
    signIn();
    // A price list whose first plot costs 100 gold and 2 sun gems, or 3 roses.
    restartServer([&] {
        std::ofstream(contentFile("xml/expansions.xml"))
            << R"(<Expansions><Expansion plot="2" goldCost="100" crownReq="0" gemCost="2" tiles="49" roseCost="3"/>
<Expansion plot="3" goldCost="100" crownReq="0" gemCost="2" tiles="49" roseCost="3"/></Expansions>)";
    });
    double me = signIn();
    call("updateUser", {0, 50, 1000, 10, false, false});
    call("cheatGiveItems", {"Deed", 1});
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", 7, 0, false, false})), "INSUFFICIENT_MONEY")
        << "one sun gem short";
    EXPECT_EQ(stateOf(me), before);
    call("cheatGiveItems", {"Deed", 2});
    ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", 7, 0, false, false})), "NONE");
    RemoteUser after = figures(me);
    EXPECT_EQ(after.gameCurrency, 900);
    EXPECT_EQ(held(after, "Deed"), 1);
    EXPECT_EQ(after.premiumCurrency, 10);
    // With roses the land costs roses alone.
    ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"Expansion", 14, 0, false, true})), "NONE");
    RemoteUser roses = figures(me);
    EXPECT_EQ(roses.premiumCurrency, 7);
    EXPECT_EQ(roses.gameCurrency, 900);
    EXPECT_EQ(held(roses, "Deed"), 1);
}

}  // namespace
}  // namespace qlmtest
