/*
 * Tests buying, using and selling items, redeeming real-money purchases, the daily sale and the
 * server clock. Most tests set the player's figures, make a purchase or use an item, then read the
 * figures back. Refusals are checked against a byte snapshot from stateOf, taken after the set-up
 * calls so that they do not count as changes. In some tables each row starts from fresh figures,
 * while in the redemption test the rows add up.
 */
#include <gtest/gtest.h>

#include <set>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using rt::Value;

class StoreOperationsTest : public GameServerFixture {};

TEST_F(StoreOperationsTest, AnItemIsSoldOnlyInTheCurrencyTheCataloguePricesIt) {
    link();
    double me = signIn();
    // The second, third and fourth values are ink, gold and roses: here 20, 5000 and 500.
    call("updateUser", {0, 20, 5000, 500, false, false});
    // The flag picks the currency: true pays in roses, false in gold. The purse is well filled,
    // and the expected NO_SUCH_ITEM differs from the INSUFFICIENT_MONEY given to a player who
    // cannot pay.
    struct Case {
        const char* name;
        const char* item;
        bool roses;
    } refused[] = {
        {"real-money roses", "premium63", true},
        {"a pack sold for real money", "premiumWithSunGemPack63", true},
        {"gift-only ink for roses", "Energy20", true},
        {"gift-only ink for gold", "Energy2", false},
        {"a gold item for roses", "multiplierHint", true},
        {"a rose pack for gold", "pack_multiplier_5", false},
        {"land", "Expansion", false},
        {"no such item", "nothing", true},
    };
    rt::Bytes before = stateOf(me);
    for (auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(call("purchaseItem", {c.item, c.roses})), "NO_SUCH_ITEM");
        EXPECT_EQ(stateOf(me), before);
    }
    // What the catalogue prices is sold there: a rose pack for roses, a gold item for gold.
    ASSERT_EQ(codeOf(call("purchaseItem", {"pack_multiplier_5", true})), "NONE");
    ASSERT_EQ(codeOf(call("purchaseItem", {"multiplierHint", false})), "NONE");
    RemoteUser after = figures(me);
    EXPECT_EQ(after.premiumCurrency, 500 - 6);
    EXPECT_EQ(after.gameCurrency, 5000 - 300);
    // Five come from the rose pack and one from the single purchase, and both are counted under
    // the same item id.
    EXPECT_EQ(held(after, "multiplierHint"), 6);
}

TEST_F(StoreOperationsTest, InkBoughtWithRosesIsCreditedOnceAsInk) {
    link();
    double me = signIn();
    call("updateUser", {0, 20, 0, 100, false, false});
    Answer bought = call("purchaseItem", {"Energy22", true});
    ASSERT_EQ(codeOf(bought), "NONE");
    // 20 ink plus the 22 bought makes 42, still below the maximum of 50, so nothing is cut off.
    EXPECT_EQ(bought.result.get("energy").toNumber(), 42) << "the answer gives the ink";
    RemoteUser after = figures(me);
    EXPECT_EQ(after.energy, 42);
    EXPECT_EQ(after.premiumCurrency, 100 - 6);
    EXPECT_EQ(held(after, "Energy22"), 0) << "no bottle beside the ink";
}

TEST_F(StoreOperationsTest, InkIsSoldOnlyWhenAllOfItFitsBelowTheMaximum) {
    link();
    double me = signIn();
    // With a maximum of 50, 28 + 22 = 50 just fits, while 29 + 22 = 51 is refused whole and not
    // cut down. Energy200 would not fit even into an empty inkwell.
    const struct {
        const char* name;
        int ink;
        const char* item;
        const char* code;
        int inkAfter, rosesAfter;
    } cases[] = {
        {"fills the inkwell exactly", 28, "Energy22", "NONE", 50, 100 - 6},
        {"one page too many", 29, "Energy22", "NO_SUCH_ITEM", 29, 100},
        {"a large pack at 45", 45, "Energy48", "NO_SUCH_ITEM", 45, 100},
        {"more than an inkwell holds", 0, "Energy200", "NO_SUCH_ITEM", 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ink and roses are set anew for each row, so the expected values do not depend on the
        // rows before.
        call("updateUser", {0, c.ink, 0, 100, false, false});
        EXPECT_EQ(codeOf(call("purchaseItem", {c.item, true})), c.code);
        RemoteUser after = figures(me);
        EXPECT_EQ(after.energy, c.inkAfter);
        EXPECT_EQ(after.premiumCurrency, c.rosesAfter) << "no roses for ink poured away";
    }
}

TEST_F(StoreOperationsTest, AnInkBottleRaisesTheInkToTheMaximumAndIsKeptAtFullInk) {
    link();
    double me = signIn();
    call("cheatGiveItems", {"Energy10", 2});
    call("updateUser", {0, 45, 0, 0, false, false});
    // Pouring differs from buying: 45 + 10 = 55 is cut to 50 and the bottle is still used up,
    // whereas a purchase that overflows is refused.
    Answer poured = call("consumeItem", {"Energy10"});
    ASSERT_EQ(codeOf(poured), "NONE");
    EXPECT_EQ(poured.result.get("energy").toNumber(), 50) << "45 + 10, at most 50";
    EXPECT_EQ(held(figures(me), "Energy10"), 1);
    // At 50 the bottle would add nothing, so the call is refused and the second bottle stays.
    EXPECT_EQ(codeOf(call("consumeItem", {"Energy10"})), "NO_SUCH_ITEM") << "a full inkwell takes no bottle";
    RemoteUser after = figures(me);
    EXPECT_EQ(after.energy, 50);
    EXPECT_EQ(held(after, "Energy10"), 1);
}

TEST_F(StoreOperationsTest, OnlyStoredTownObjectsAreSoldBack) {
    link();
    double me = signIn();
    // The deeds and the gold conversion are given first, so their refusal is not for want of
    // stock.
    call("cheatGiveItems", {"Deed", 3});
    call("cheatGiveItems", {"GoldConversion125", 1});
    rt::Bytes before = stateOf(me);
    for (const char* item : {"Deed", "GoldConversion125", "Energy10"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(codeOf(call("sellItem", {item})), "NO_SUCH_ITEM");
        EXPECT_EQ(stateOf(me), before);
    }
    // The cottage is given but not placed in the town, so it is in store and can be sold.
    call("cheatGiveItems", {"cottage", 1});
    Answer sold = call("sellItem", {"cottage"});
    ASSERT_EQ(codeOf(sold), "NONE");
    // 1000 is the starting gold and 60 the price paid for the cottage.
    EXPECT_EQ(figures(me).gameCurrency, 1000 + 60);
    EXPECT_EQ(sold.result.get("xp").toNumber(), 0) << "an object that brought no experience takes none";
}

TEST_F(StoreOperationsTest, APurchaseForRosesTakesTheSalePriceAndRefusesAPlayerWhoCannotPay) {
    link();
    double me = signIn();
    // The sale price stays set for the whole table. With 4 roses the purchase empties the purse
    // and brings 3800 gold; with 3 it is refused.
    control("setSale", {"GoldConversion7", 4});
    struct Case {
        const char* name;
        const char* item;
        int roses;
        const char* code;
        int rosesAfter, goldAfter, inkAfter, glasses;
    } cases[] = {
        {"the sale price, not the catalogue's 7", "GoldConversion7", 4, "NONE", 0, 1000 + 3800, 20, 0},
        {"short of the sale price", "GoldConversion7", 3, "INSUFFICIENT_MONEY", 3, 1000, 20, 0},
        {"short of the catalogue price", "Energy22", 5, "INSUFFICIENT_MONEY", 5, 1000, 20, 0},
        {"ink", "Energy22", 6, "NONE", 0, 1000, 42, 0},
        {"a power-up five-pack", "pack_magnifyingGlass_5", 8, "NONE", 0, 1000, 20, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        call("updateUser", {0, 20, 1000, c.roses, false, false});
        // Giving a negative quantity takes away what the player holds, so the count of glasses in
        // each row starts from zero.
        call("cheatGiveItems", {"magnifyingGlassHint", -held(figures(me), "magnifyingGlassHint")});
        rt::Bytes before = stateOf(me);
        EXPECT_EQ(codeOf(call("purchaseItem", {c.item, true})), c.code);
        RemoteUser after = figures(me);
        // A refused purchase must leave the whole state as it was, beyond the four figures
        // compared below.
        if (std::string(c.code) != "NONE") {
            EXPECT_EQ(stateOf(me), before) << "nothing changed";
        }
        EXPECT_EQ(after.premiumCurrency, c.rosesAfter);
        EXPECT_EQ(after.gameCurrency, c.goldAfter);
        EXPECT_EQ(after.energy, c.inkAfter);
        EXPECT_EQ(held(after, "magnifyingGlassHint"), c.glasses);
    }
}

TEST_F(StoreOperationsTest, AStorePurchaseIsRedeemedOnceForItsPlayerAndCreditedByItsKind) {
    link();
    // The other player signs in first, so that the later calls act as me.
    double other = signIn("acct-2");
    int otherRoses = figures(other).premiumCurrency;
    double me = signIn();
    call("updateUser", {0, 45, 1000, 10, false, false});
    // The rows build on each other, as nothing is reset between them. Roses go 10 + 30 = 40 and
    // later 40 + 63 = 103; ink goes 45 + 22 = 67, cut to 50; gold rises once, from 1000 to 4800.
    struct Case {
        const char* name;
        const char* item;
        int roses, gold, ink;
        // Lists the items that must be in store after the row. Ink bought by itself is poured at
        // once, while the bottle inside a pack is kept as an item.
        std::vector<std::pair<const char*, int>> held;
        size_t contents;
    } cases[] = {
        {"roses", "premium30", 40, 1000, 45, {}, 1},
        {"ink, never above the maximum", "Energy22", 40, 1000, 50, {}, 1},
        {"a pack of gold, a town object and a bottle",
         "DailySaleGardener",
         40,
         1000 + 3800,
         50,
         {{"cottage", 2}, {"Energy22", 1}},
         3},
        {"a pack of roses and sun gems", "premiumWithSunGemPack63", 40 + 63, 4800, 50, {{"Deed", 3}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The token is recorded for the other player but redeemed by me, so it must be refused and
        // credit neither of us.
        rt::Value stranger = control("recordPurchase", {other, c.item});
        EXPECT_EQ(codeOf(call("redeemToken2", {stranger})), "TOKEN_NOT_VALID") << "another player's token";
        rt::Value token = control("recordPurchase", {me, c.item});
        Answer redeemed = call("redeemToken2", {token});
        ASSERT_EQ(codeOf(redeemed), "NONE");
        // data2 lists what the purchase contained, one entry for each kind: gold, cottages and a
        // bottle make three.
        EXPECT_EQ(redeemed.result.get("data2").listItems().size(), c.contents);
        EXPECT_EQ(codeOf(call("redeemToken2", {token})), "TOKEN_NOT_VALID") << "once";
        RemoteUser after = figures(me);
        EXPECT_EQ(after.premiumCurrency, c.roses);
        EXPECT_EQ(after.gameCurrency, c.gold);
        EXPECT_EQ(after.energy, c.ink);
        for (auto [id, n] : c.held) EXPECT_EQ(held(after, id), n) << id;
    }
    EXPECT_EQ(figures(other).premiumCurrency, otherRoses) << "nothing for the stranger";
}

TEST_F(StoreOperationsTest, TheDailySaleIsASalePackSoldForRealMoneyOnly) {
    link();
    double me = signIn();
    // Gold and roses are plentiful, so that the refusals below are not for lack of money.
    call("updateUser", {0, 20, 100000, 500, false, false});
    Answer today = call("getDailySale");
    ASSERT_EQ(codeOf(today), "NONE");
    // Searching backwards from position 0 can match only at the start, so this tests that the name
    // begins with DailySale.
    EXPECT_EQ(today.result.get("data").toString().rfind("DailySale", 0), 0u);
    std::set<std::string> packs;
    // The set drops repeats: four numbers asked for must give exactly two different packs.
    for (int n : {0, 1, 2, 3}) packs.insert(call("getDailySale", {n}).result.get("data").toString());
    EXPECT_EQ(packs, (std::set<std::string>{"DailySaleExplorer", "DailySaleGardener"}))
        << "a development server shows the pack asked for";
    rt::Bytes before = stateOf(me);
    for (bool roses : {false, true}) {
        EXPECT_EQ(codeOf(call("purchaseItem", {"DailySaleExplorer", roses})), "NO_SUCH_ITEM");
        EXPECT_EQ(stateOf(me), before);
    }
}

TEST_F(StoreOperationsTest, TheServerTimeFollowsTheTestClock) {
    link();
    signIn();
    double start = call("getCurrentTime").result.asDate().ms;
    // 36 hours in milliseconds. The difference must be at least that, and the upper bound leaves
    // an hour for the real time that passes between the two readings.
    control("advanceClock", {36 * 3'600'000.0});
    double later = call("getCurrentTime").result.asDate().ms;
    EXPECT_GE(later - start, 36 * 3'600'000.0);
    EXPECT_LT(later - start, 37 * 3'600'000.0);
}

}  // namespace
}  // namespace qlmtest

namespace qlmtest {
namespace {

// A bottle raises the ink by its value up to the maximum and is kept while the inkwell is full.
TEST_F(StoreOperationsTest, ABottleRaisesTheInkToTheMostAndIsKeptAtFullInk) {
    link();
    double me = signIn();
    // Puts two bottles and 45 ink straight into the player's state, without the cheat and update
    // calls used elsewhere.
    control("seedTown", {me, Value::array({}), Value::array({}),
                         Value::array({Value::object({{"itemId", "Energy10"}, {"quantity", 2}})}),
                         Value::object({{"energy", 45}})});
    // Hides the fixture's held inside this test. It reads the state through the control and
    // returns the quantity of the first Energy10 entry, or 0 if there is none; entries without an
    // item are skipped.
    auto held = [&] {
        auto state = rt::fromValue<RemoteUser>(control("userState", {me}));
        for (auto& i : state.items)
            if (i.item && i.item->internalId == "Energy10") return i.quantity;
        return 0;
    };
    Answer used = call("consumeItem", {"Energy10"});
    ASSERT_EQ(codeOf(used), "NONE");
    EXPECT_EQ(used.result.get("energy").toInt(), 50);
    EXPECT_EQ(held(), 1);
    // Taken after the first bottle is poured, so the refused second call must leave both the full
    // ink and the remaining bottle untouched.
    rt::Bytes before = stateOf(me);
    EXPECT_NE(codeOf(call("consumeItem", {"Energy10"})), "NONE");
    EXPECT_EQ(stateOf(me), before);
}

}  // namespace
}  // namespace qlmtest
