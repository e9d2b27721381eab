// A hostile client against quillmere-server: every call speaks AMF over loopback through the game's
// own link, with the arguments a script would choose to get value for nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../GameServerFixture.h"
#include "qlm/persist/StaffingRequirement.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using rt::Value;

class GameServiceTest : public GameServerFixture {};

TEST_F(GameServiceTest, AHostileSessionGainsNothingTheCatalogueDoesNotPriceAndTheServerRunsOn) {
    link();
    double stranger = signIn("acct-s", "3003", "Sam Stranger");
    double pal = signIn("acct-f", "9007199254740993", "Fay Friend");
    Value session = control("issueSession", {"acct-m", "1001", "Mo Player"});
    std::vector<Value> credentials = {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"};
    ASSERT_EQ(codeOf(call("login", credentials)), "NONE");
    double me = call("getBasicUserInfo", {"acct-m"}).result.get("data").get("userId").toNumber();
    control("befriend", {me, pal});
    RemoteUser start = figures(me);

    const double big = 2147483647.0, nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Value> crowd;
    for (int i = 0; i < 1001; ++i) crowd.push_back(Value(std::to_string(5000 + i)));
    struct Try {
        const char* name;
        const char* operation;
        std::vector<Value> args;
    } tries[] = {
        // Overflowing coordinates and counts.
        {"placement at the largest int", "buyAndPlaceTownTile", {"cottage", big, big, false, false}},
        {"placement one short of wrapping", "buyAndPlaceTownTile", {"cottage", big - 1, 0, false, false}},
        {"land at the largest int", "buyAndPlaceTownTile", {"Expansion", big - 6, 0, false, false}},
        {"placement at no number", "buyAndPlaceTownTile", {"cottage", nan, 0, false, false}},
        {"a stored object at the largest int", "placeStoredTile", {"cottage", big, 0, false}},
        {"a gift id beyond an int", "sendGift", {Value::array({"9007199254740993"}), 4294967297.0}},
        {"a thousand and one friends", "requestDeed", {Value::array(crowd), "Deed"}},
        // Zero-price items.
        {"real-money roses", "purchaseItem", {"premium750", true}},
        {"a real-money pack", "purchaseItem", {"premiumWithSunGemPack360", true}},
        {"gift ink", "purchaseItem", {"Energy20", false}},
        {"land as an item", "purchaseItem", {"Expansion", false}},
        {"gold exchange paid in gold", "purchaseItem", {"GoldConversion125", false}},
        // Self-deeds and value between strangers.
        {"a deed from oneself", "requestDeed", {Value::array({"1001"}), "Deed"}},
        {"gold from oneself", "requestDeed", {Value::array({"1001"}), "GoldConversion125"}},
        {"gold from a friend", "requestDeed", {Value::array({"9007199254740993"}), "GoldConversion125"}},
        {"a gift to oneself", "sendGift", {Value::array({"1001"}), 7}},
        {"a gift from a stranger's list", "sendGift", {Value::array({"3003"}), 7}},
        {"a stranger's town", "visitFriend", {stranger}},
        {"one's own town for the bonus", "visitFriend", {me}},
        {"a stranger's account", "getBasicUserInfo", {"acct-s"}},
        // Client-named prices and amounts.
        {"a rose object paid in gold", "buyAndPlaceTownTile", {"fountain", land(3), land(3), false, false}},
        {"a locked object for gold", "buyAndPlaceTownTile", {"statue", land(3), land(3), false, false}},
        {"a score above the scene", "completeScene", {"scnrabbithole", 99999, 99999, 1e12}},
        {"sun gems sold back", "sellItem", {"Deed"}},
        {"a share never redeemed", "redeemSilver", {1000000}},
        // Value for play never played.
        {"a landmark never earned", "buyAndPlaceTownTile", {"teapotHouse", land(3), land(3), false, false}},
        {"a quest whose task was never done", "completeQuest", {"c1_tutorial_1"}},
        {"a locked scene", "startScene", {"scnfrogpond"}},
        // Replayed nonce.
        {"a replayed login", "login", credentials},
    };
    for (auto& t : tries) {
        SCOPED_TRACE(t.name);
        call(t.operation, t.args);  // refused, or granted at the catalogue's price (checked below)
    }
    // Fifty rounds of buying and selling an earned beacon, and of storing and selling one.
    earnTheFirstLandmark(me);
    int granted = 0;
    for (int round = 0; round < 50; ++round) {
        Answer bought = call("buyAndPlaceTownTile", {"teapotHouse", land(5), land(2), false, false});
        granted += codeOf(bought) == "NONE";
        Value id = bought.result.get("data").get("id");
        granted += codeOf(call(round % 2 ? "sellTownTile" : "storeTownTile", {id})) == "NONE";
        if (round % 2 == 0) granted += codeOf(call("sellItem", {"teapotHouse"})) == "NONE";
    }
    EXPECT_EQ(granted, 125) << "every buy and sale of the loop went through";
    // A client-named staff price: a free item named, the chapter's own price taken.
    call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false});
    auto req = rt::fromValue<StaffingRequirement>(call("getStaffingRequirements").result.get("data").at(0));
    call("purchaseAllStaffing", {"Energy2", req.id, false});

    // Every figure is what the catalogue says: a beacon standing (5 experience, its two posts bought
    // at Staff_1's 250 gold) and the fountain bought for its 4 roses; nothing else.
    RemoteUser end = figures(me);
    EXPECT_EQ(end.xp, start.xp + 5 + 30);
    EXPECT_EQ(end.gameCurrency, start.gameCurrency - 2 * 250);
    EXPECT_EQ(end.premiumCurrency, start.premiumCurrency - 4);
    EXPECT_EQ(end.energy, start.energy);
    EXPECT_EQ(satchel(end), satchel(start)) << "items gained";
    EXPECT_EQ(end.townTiles.size(), 2u);
    EXPECT_TRUE(end.friendVisits.empty());
    EXPECT_TRUE(call("getFriendsAlreadyRequestedDeeds").result.get("data").listItems().empty());
    EXPECT_EQ(figures(pal).gameCurrency, 1000);
    EXPECT_EQ(figures(stranger).gameCurrency, 1000);

    // The server still runs, answers, and ends cleanly.
    EXPECT_TRUE(call("getCurrentTime").result.isDate());
    EXPECT_EQ(_server->stop(), 0) << "the server died on the way";
}

}  // namespace
}  // namespace qlmtest
