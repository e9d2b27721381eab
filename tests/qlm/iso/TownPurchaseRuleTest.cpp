/*
 * Checks the rule that decides whether placing copies of a town object ends after the current one.
 * Two tests drive it together with the user model and a fake server, buying lanterns until the
 * rule says stop; the last calls it directly with a table of purses and prices. The rule is asked
 * before the current copy is paid for, so the purse has to cover that copy and one more.
 */
#include "qlm/iso/TownPurchaseRule.h"

#include <gtest/gtest.h>

#include "qlm/persist/UserTownTile.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlm::iso {
namespace {

using qlmtest::FakeRemoteEndpoint;

class TownPurchaseRuleTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        // The price of 100 also stands in the lantern member below. The two must agree, or the
        // balances expected at the end no longer follow from the number of copies.
        townObjects["lantern"] = {"lantern", "Lantern", "", "decoration", false, 100, 4, 0, 5, 10};
    }
    // The server's answer to the purchase of a lantern.
    void answerPurchases(int n) {
        for (int i = 0; i < n; ++i) {
            persist::UserTownTile t;
            t.id = 100 + i;
            persist::RemoteIsoTile iso;
            persist::RemoteItem item;
            item.internalId = "lantern";
            iso.item = item;
            t.isoTile = iso;
            remote.answer("buyAndPlaceTownTile", FakeRemoteEndpoint::envelope("NONE", rt::toValue(t)));
        }
    }
    // Confirms copy after copy as fast as the player can, the rule asked after each, as the canvas
    // does on each placed copy; answers come only when `answered` says so. The copies placed.
    int placeRepeatedly(bool answerEach) {
        int copies = 0;
        // The cap of 20 ends the loop if the rule never does.
        while (copies < 20) {
            ++copies;
            // Asked before the purchase but acted on after it, so the copy that ends the run is
            // still bought.
            bool ends = TownPurchaseRule::endsAfterCopy(lantern);
            model::UserManager::instance().onBuyAndPlaceTile({"lantern", copies, 1});
            if (answerEach) settle();
            if (ends) break;
        }
        settle();
        return copies;
    }

    QLMIsoObjectTileInfo lantern{"object", "lantern", "Lantern", "", 1, 100,           false,
                                 10,       5,         0,         1,  1, {"decoration"}};
};

TEST_F(TownPurchaseRuleTest, AnsweredPurchasesEndWhenAnotherCopyIsBeyondThePurse) {
    // 250 covers two lanterns, so the first copy goes on and leaves 150; that is short of 200, so
    // the second is the last and leaves 50.
    login(fixturePlayer(150, 250, 20));
    answerPurchases(5);
    EXPECT_EQ(placeRepeatedly(true), 2);
    EXPECT_EQ(model::UserManager::instance().user()->gameCurrency, 50);
}

TEST_F(TownPurchaseRuleTest, QuickConfirmsCountThePurchasesQueuedBehindAPendingCall) {
    // No answer arrives during the loop. At the fourth copy 300 of the 450 is already spoken for,
    // and the remaining 150 is below 200. Ignoring the queued copies would let the run go on past
    // what the purse can pay.
    login(fixturePlayer(150, 450, 20));
    answerPurchases(20);
    int copies = placeRepeatedly(false);
    EXPECT_EQ(copies, 4) << "the queued copies are part of the test";
    EXPECT_EQ(remote.sentCount("buyAndPlaceTownTile"), 4u);
    EXPECT_EQ(model::UserManager::instance().user()->gameCurrency, 50);
}

// Queued prices come off the purse of their own currency first: 300 gold less 101 is 199, one
// short of two at 100. The player is at level 3, so an object of level 9 is priced at its locked
// cost in roses: 4 needs 8, whatever gold there is.
TEST_F(TownPurchaseRuleTest, EachCurrencyIsTestedWithTwiceItsPrice) {
    const struct {
        const char* name;
        bool premium;
        int fileLevel, cost, lockedCost, gold, roses;
        model::UserManager::QueuedPrice queued;
        bool ends;
    } cases[] = {
        {"gold, enough for two", false, 1, 100, 0, 200, 0, {}, false},
        {"gold, short of two", false, 1, 100, 0, 199, 0, {}, true},
        {"gold, queued gold counts", false, 1, 100, 0, 300, 0, {101, 0}, true},
        {"gold, queued roses do not", false, 1, 100, 0, 300, 0, {0, 50}, false},
        {"roses", true, 1, 5, 0, 0, 10, {}, false},
        {"roses, queued roses count", true, 1, 5, 0, 0, 10, {0, 1}, true},
        {"locked by level: roses", false, 9, 100, 4, 1000, 7, {}, true},
        {"locked by level: enough roses", false, 9, 100, 4, 0, 8, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLMIsoObjectTileInfo info("object", "x", "X", "", c.fileLevel, c.cost, c.premium, 0, 0, 0, 1, 1, {},
                                  0, "", c.lockedCost);
        EXPECT_EQ(TownPurchaseRule::endsAfterCopy(info, 3, c.gold, c.roses, c.queued), c.ends);
    }
}

}  // namespace
}  // namespace qlm::iso
