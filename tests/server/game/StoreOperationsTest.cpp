#include <gtest/gtest.h>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using rt::Value;

class StoreOperationsTest : public GameServerFixture {};

TEST_F(StoreOperationsTest, AnItemIsSoldOnlyInTheCurrencyTheCataloguePricesIt) {
    link();
    double me = signIn();
    call("updateUser", {0, 20, 5000, 500, false, false});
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
    EXPECT_EQ(held(after, "multiplierHint"), 6);
}

TEST_F(StoreOperationsTest, InkBoughtWithRosesIsCreditedOnceAsInk) {
    link();
    double me = signIn();
    call("updateUser", {0, 20, 0, 100, false, false});
    Answer bought = call("purchaseItem", {"Energy22", true});
    ASSERT_EQ(codeOf(bought), "NONE");
    EXPECT_EQ(bought.result.get("energy").toNumber(), 42) << "the answer gives the ink";
    RemoteUser after = figures(me);
    EXPECT_EQ(after.energy, 42);
    EXPECT_EQ(after.premiumCurrency, 100 - 6);
    EXPECT_EQ(held(after, "Energy22"), 0) << "no bottle beside the ink";
    // Never above the maximum.
    call("purchaseItem", {"Energy22", true});
    EXPECT_EQ(figures(me).energy, 50);
}

TEST_F(StoreOperationsTest, OnlyStoredTownObjectsAreSoldBack) {
    link();
    double me = signIn();
    call("cheatGiveItems", {"Deed", 3});
    call("cheatGiveItems", {"GoldConversion125", 1});
    rt::Bytes before = stateOf(me);
    for (const char* item : {"Deed", "GoldConversion125", "Energy10"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(codeOf(call("sellItem", {item})), "NO_SUCH_ITEM");
        EXPECT_EQ(stateOf(me), before);
    }
    call("cheatGiveItems", {"cottage", 1});
    Answer sold = call("sellItem", {"cottage"});
    ASSERT_EQ(codeOf(sold), "NONE");
    EXPECT_EQ(figures(me).gameCurrency, 1000 + 60);
    EXPECT_EQ(sold.result.get("xp").toNumber(), 0) << "an object that brought no experience takes none";
}

}  // namespace
}  // namespace qlmtest
