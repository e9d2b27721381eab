// Town-object operations against the fake game server (one purchase or sale at a time, refusals
// put back), and the purchase, reward and gift bookkeeping.
#include <gtest/gtest.h>

#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/events/StatChangeEvent.h"
#include "qlm/events/UserEvent.h"
#include "qlm/model/UserManager.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlm::model {
namespace {

using qlmtest::FakeRemoteEndpoint;

// Each test starts with a logged-in player and a fake server. Operations change the player's
// record at once or wait in a queue; settle() then lets the scripted answers arrive. Checks before
// settle() show what was booked in advance, checks after it show what the answer confirmed or
// undid.
class TownAndPurchaseTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        // The figures the tests count with: the lantern costs 100 gold and brings 5 xp; the gazebo
        // costs 300 gold, brings 20 xp and takes 5 roses to skip its 60 s; the rosebush costs 3
        // roses; the tower costs 900 gold, or 7 roses while the player is below its level, and
        // needs 2 staff.
        townObjects["lantern"] = {"lantern", "Lantern", "", "decoration", false, 100, 4, 0, 5, 10};
        townObjects["gazebo"] = {"gazebo", "Gazebo", "", "building", false, 300, 6, 0, 20, 40, 60, 0, 5};
        townObjects["rosebush"] = {"rosebush", "Rose bush", "", "decoration", true, 3, 0, 0, 2, 8};
        townObjects["tower"] = {"tower", "Tower", "", "building", false, 900, 7, 5, 30, 90, 0, 2, 4};
        // The player starts with 150 xp, 1000 gold and 20 roses, the base of the sums below.
        login(fixturePlayer(150, 1000, 20));
        for (auto type : {events::DatabaseServiceErrorEvent::TILE_PURCHASE_ERROR,
                          events::DatabaseServiceErrorEvent::TILE_PLACEMENT_ERROR})
            subs.push_back(UserManager::instance().addEventListener(type, [this](rt::Event& e) {
                // The failed call's first argument is the object's id, so an entry in errors reads
                // as the error type, a space and the id.
                auto& err = dynamic_cast<events::DatabaseServiceErrorEvent&>(e);
                errors.push_back(err.type() + " " + err.operation->arg(0).toString());
            }));
        subs.push_back(UserManager::instance().addEventListener(events::UserEvent::SUCCESSFUL_BUY,
                                                                [this](rt::Event&) { ++bought; }));
    }
    // An accepted answer of the server: code "NONE" with the new tile record under "data". The id
    // given here is the one the player's tile has afterwards.
    static rt::Value placed(double id, const std::string& object, int x, int z, int premiumCost = 0,
                            int earnedCost = 0) {
        persist::UserTownTile t;
        t.id = id;
        t.x = x;
        t.z = z;
        persist::RemoteIsoTile iso;
        persist::RemoteItem item;
        item.internalId = object;
        item.premiumCost = premiumCost;
        item.earnedCost = earnedCost;
        iso.item = item;
        t.isoTile = iso;
        return FakeRemoteEndpoint::envelope("NONE", rt::toValue(t));
    }
    // Puts an object straight into the player's town, without a purchase or a call. The record
    // goes through the same conversion as a server answer. The two costs matter for sales: an
    // earnedCost of 99 brings 19 gold, a premiumCost of 3 brings 354 gold.
    void standing(double id, const std::string& object, int x, int z, int premiumCost = 0,
                  int earnedCost = 0) {
        user().townTiles.push_back(rt::fromValue<persist::UserTownTile>(
            placed(id, object, x, z, premiumCost, earnedCost).get("data")));
    }
    UserManager& um() { return UserManager::instance(); }
    // Dereferences the current user, so it may be called only after login(). It is fetched anew on
    // each call because login() replaces the player.
    User& user() { return *UserManager::instance().user(); }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> out;
        for (auto& s : remote.sent) out.push_back(s.name);
        return out;
    }

    std::vector<rt::Subscription> subs;
    std::vector<std::string> errors;
    int bought = 0;
};

// Only one purchase or sale is out at a time. The lantern is sent at once, while the gazebo and
// the sale wait in separate queues. When the lantern's answer arrives the sale goes first,
// although it was asked for last.
TEST_F(TownAndPurchaseTest, QuickPurchasesAreChargedOneAfterTheOtherAndASaleJumpsTheQueue) {
    standing(7, "bench", 9, 9, 0, 99);
    remote.answer("buyAndPlaceTownTile", placed(11, "lantern", 1, 1));
    remote.answer("buyAndPlaceTownTile", placed(12, "gazebo", 2, 2));
    um().onBuyAndPlaceTile({"lantern", 1, 1});
    um().onBuyAndPlaceTile({"gazebo", 2, 2});
    um().onSellTile({"bench", 9, 9});
    EXPECT_EQ(user().gameCurrency, 900) << "only the first purchase is charged before its answer";
    EXPECT_EQ(remote.sent.size(), 1u);
    EXPECT_EQ(um().buyQueueLength(), 1u);
    EXPECT_EQ(um().sellQueueLength(), 1u);

    settle();
    EXPECT_EQ(sentNames(),
              (std::vector<std::string>{"buyAndPlaceTownTile", "sellTownTile", "buyAndPlaceTownTile"}));
    // Comes to 619: the waiting gazebo is charged when it is sent, after the 19 gold of the sale
    // has come in.
    EXPECT_EQ(user().gameCurrency, 1000 - 100 + 19 - 300);
    // The sale's answer carries no xp figure here, so the sale leaves the xp alone and both
    // purchases add up to 175.
    EXPECT_EQ(user().xp, 150 + 5 + 20);
    EXPECT_EQ(bought, 2);
    ASSERT_EQ(user().townTiles.size(), 2u);
    // The bench with id 7 is gone, and the bought objects have the ids from the server's answers,
    // in the order of purchase.
    EXPECT_EQ(user().townTiles[0].id, 11);
    EXPECT_EQ(user().townTiles[1].id, 12);
    EXPECT_FALSE(um().pendingBuyTileCalls());
    EXPECT_FALSE(um().pendingSellTileCalls());
}

TEST_F(TownAndPurchaseTest, PricesByCurrencyLevelAndSale) {
    struct Case {
        const char* object;
        bool onSale;
        int gold, roses;
        bool rosesPay;
    } cases[] = {{"lantern", false, 900, 20, false},
                 {"rosebush", false, 1000, 17, true},
                 {"rosebush", true, 1000, 18, true},
                 {"tower", false, 1000, 13, true}};
    for (auto& c : cases) {
        // A new login gives each case the full 1000 gold and 20 roses, so no price depends on the
        // case before it.
        login(fixturePlayer(150, 1000, 20));
        remote.sent.clear();
        persist::RemoteItem sale;
        sale.internalId = "rosebush";
        // The empty list matters: the library is shared, and a sale left over from another case
        // would still apply. The sale price 2.7 is cut to 2 roses, which leaves 18.
        data::SalesItemsLibrary::instance().setSalesItems(c.onSale ? std::vector<data::SaleItem>{{sale, 2.7}}
                                                                   : std::vector<data::SaleItem>{});
        remote.answer("buyAndPlaceTownTile", placed(20, c.object, 3, 3));
        um().onBuyAndPlaceTile({c.object, 3, 3, true});
        EXPECT_EQ(user().gameCurrency, c.gold) << c.object;
        EXPECT_EQ(user().premiumCurrency, c.roses) << c.object << " on sale " << c.onSale;
        ASSERT_EQ(remote.sent.size(), 1u);
        // Argument 3 is the flip state passed in the tile. Argument 4 tells the server that roses
        // pay, which is also true for the tower: it has a gold price, but below its level it costs
        // 7 roses.
        EXPECT_EQ(remote.sent[0].args[3].toBool(), true);
        EXPECT_EQ(remote.sent[0].args[4].toBool(), c.rosesPay) << c.object;
        settle();
    }
}

// The price the shop showed is the price taken: a gold object on sale costs its sale price in gold;
// an object bought before its level still costs its locked price.
TEST_F(TownAndPurchaseTest, ASalePriceIsTakenInGoldTooButNotForALockedObject) {
    // 75.9 is cut to 75 gold, leaving 925. A sale price of 0 counts as no sale, so the lantern
    // costs its full 100. The tower's sale price of 2 is ignored while it is locked, and 7 roses
    // are taken.
    struct Case {
        const char* object;
        double sale;
        int gold, roses;
    } cases[] = {{"lantern", 75.9, 925, 20}, {"lantern", 0, 900, 20}, {"tower", 2, 1000, 13}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " at " + std::to_string(c.sale));
        login(fixturePlayer(150, 1000, 20));
        persist::RemoteItem sale;
        sale.internalId = c.object;
        data::SalesItemsLibrary::instance().setSalesItems(std::vector<data::SaleItem>{{sale, c.sale}});
        remote.answer("buyAndPlaceTownTile", placed(20, c.object, 3, 3));
        um().onBuyAndPlaceTile({c.object, 3, 3, false});
        EXPECT_EQ(user().gameCurrency, c.gold);
        EXPECT_EQ(user().premiumCurrency, c.roses);
        settle();
    }
}

TEST_F(TownAndPurchaseTest, ARefusedPurchaseIsRefundedAndTheQueueGoesOn) {
    // Answers are used up in the order they were scripted: the refusal meets the rosebush, the
    // acceptance the gazebo.
    remote.answer("buyAndPlaceTownTile", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
    remote.answer("buyAndPlaceTownTile", placed(12, "gazebo", 2, 2));
    um().onBuyAndPlaceTile({"rosebush", 1, 1});
    um().onBuyAndPlaceTile({"gazebo", 2, 2});
    EXPECT_EQ(user().premiumCurrency, 17);
    settle();
    EXPECT_EQ(user().premiumCurrency, 20) << "the roses come back";
    // The gazebo is charged after the refusal, 1000 - 300; a refused purchase must release the
    // queue or this one would never be sent.
    EXPECT_EQ(user().gameCurrency, 700);
    EXPECT_EQ(errors, std::vector<std::string>{"DatabaseServiceErrorEvent:TILE_PURCHASE_ERROR rosebush"});
    ASSERT_EQ(user().townTiles.size(), 1u);
    EXPECT_EQ(bought, 1);
}

TEST_F(TownAndPurchaseTest, APurchaseWhoseAnswerIsLostIsNotRefundedAndThePlayerIsReloaded) {
    // A lost answer differs from a refusal: the server may have carried out the purchase. The
    // client can therefore neither refund nor confirm it, and the purchase stays pending until the
    // player's record is loaded again.
    remote.alwaysFail("buyAndPlaceTownTile", FakeRemoteEndpoint::lostAnswerFault());
    um().onBuyAndPlaceTile({"rosebush", 1, 1});
    EXPECT_EQ(user().premiumCurrency, 17);
    settle();
    EXPECT_EQ(remote.sentCount("buyAndPlaceTownTile"), 4u) << "the call and its three re-sends";
    EXPECT_EQ(user().premiumCurrency, 17) << "the server may have kept the roses: nothing comes back";
    EXPECT_TRUE(errors.empty()) << "the town keeps the object until the player is reloaded";
    EXPECT_EQ(playerReloads, 0) << "after the error popup";
    ASSERT_EQ(linkPopups.count("error"), 1u);
    // The reload is tied to closing the popup, so the count changes here and not when the last
    // re-send fails.
    linkPopups.closeLast();
    EXPECT_EQ(playerReloads, 1);
    um().onBuyAndPlaceTile({"lantern", 2, 2});
    EXPECT_EQ(um().buyQueueLength(), 1u) << "waits behind the purchase whose answer was lost";

    // The reloaded player: what waited on the former record is dropped, and purchases go out again.
    login(fixturePlayer(150, 1000, 17));
    // The new login has to clear both the pending purchase and the queued lantern. If either
    // stayed, the purchase below would wait for an answer that cannot come any more.
    EXPECT_FALSE(um().pendingBuyTileCalls());
    EXPECT_EQ(um().buyQueueLength(), 0u);
    // Ends the lasting failure set by alwaysFail. The count of 1 below does not include the four
    // earlier sends.
    remote.clearScripts();
    um().onBuyAndPlaceTile({"lantern", 2, 2});
    EXPECT_EQ(remote.sentCount("buyAndPlaceTownTile"), 1u);
}

TEST_F(TownAndPurchaseTest, SellingWhereNothingStandsDoesNotStallTheQueues) {
    standing(7, "rosebush", 5, 5, 3, 0);
    remote.answer("buyAndPlaceTownTile", placed(11, "lantern", 1, 1));
    remote.answer("buyAndPlaceTownTile", placed(12, "gazebo", 2, 2));
    um().onBuyAndPlaceTile({"lantern", 1, 1});
    // Nothing stands at (30, 30), so this sale is dropped without a call when its turn comes, and
    // the queue moves on to the rosebush. Three calls go out for four requests.
    um().onSellTile({"ghost", 30, 30});
    um().onSellTile({"rosebush", 5, 5});
    um().onBuyAndPlaceTile({"gazebo", 2, 2});
    settle();
    EXPECT_EQ(sentNames(),
              (std::vector<std::string>{"buyAndPlaceTownTile", "sellTownTile", "buyAndPlaceTownTile"}));
    // Comes to 954: 354 gold for the rosebush, nothing for the ghost.
    EXPECT_EQ(user().gameCurrency, 1000 - 100 + 354 - 300);
    EXPECT_EQ(user().townTiles.size(), 2u);

    remote.sent.clear();
    // The same request with nothing else under way: it must not leave the sale marked as pending,
    // or later purchases and sales would wait behind it.
    um().onSellTile({"ghost", 30, 30});
    EXPECT_TRUE(remote.sent.empty());
    EXPECT_FALSE(um().pendingSellTileCalls());
}

TEST_F(TownAndPurchaseTest, RefusedMoveFlipAndStoreArePutBack) {
    standing(7, "lantern", 4, 4);
    int restored = 0;
    auto sub = um().addEventListener(events::UserEvent::TILE_RESTORED, [&](rt::Event& e) {
        // The event's data is the tile's id held as a double; any_cast throws for any other type,
        // even an int.
        EXPECT_EQ(std::any_cast<double>(e.data()), 7);
        ++restored;
    });
    // always() keeps the answer for all later calls of that name, so the second move further down
    // is refused as well.
    remote.always("moveTownTile", FakeRemoteEndpoint::envelope("TILE_NOT_FOUND"));
    remote.always("flipTownTile", FakeRemoteEndpoint::envelope("TILE_NOT_FOUND"));
    // The tile carries the new cell; the two numbers after it are the old one, which is where the
    // object returns on a refusal.
    um().onMoveTile({"lantern", 6, 6}, 4, 4);
    EXPECT_NE(um().getTownTileAt(6, 6), nullptr) << "moved at once";
    settle();
    EXPECT_NE(um().getTownTileAt(4, 4), nullptr) << "the server kept it where it was";

    // The first tile is the old state, the second the new one. Both the cell and the flip change
    // at once and both have to be undone, so the object is looked for at (4, 4) and unflipped.
    um().onFlipAndMoveTile({"lantern", 4, 4, false}, {"lantern", 5, 5, true});
    EXPECT_TRUE(um().getTownTileAt(5, 5)->flipped);
    settle();
    ASSERT_NE(um().getTownTileAt(4, 4), nullptr);
    EXPECT_FALSE(um().getTownTileAt(4, 4)->flipped);

    remote.always("storeTownTile", FakeRemoteEndpoint::envelope("TILE_NOT_FOUND"));
    // Storing touches two places: the object leaves the town and enters the inventory. A refusal
    // has to undo both, or the player would have the lantern twice or not at all.
    um().onStoreTile({"lantern", 4, 4});
    EXPECT_EQ(um().getTownTileAt(4, 4), nullptr);
    ASSERT_NE(user().getUserItemByName("lantern"), nullptr);
    settle();
    EXPECT_NE(um().getTownTileAt(4, 4), nullptr);
    EXPECT_EQ(user().getUserItemByName("lantern"), nullptr);
    // Counts changes rather than requests: one for the move, two for the combined move and flip,
    // one for the store.
    EXPECT_EQ(restored, 4) << "the town hears of every change put back";
}

TEST_F(TownAndPurchaseTest, AFlipGoesOutOnlyOnceItsMoveIsTaken) {
    standing(7, "lantern", 4, 4);
    um().onFlipAndMoveTile({"lantern", 4, 4, false}, {"lantern", 5, 5, true});
    // The flip waits for the move's answer even though the client shows both changes at once.
    ASSERT_EQ(remote.sent.size(), 1u) << "the server must not judge the flip at the old cell";
    EXPECT_EQ(remote.sent[0].name, "moveTownTile");
    settle();
    ASSERT_EQ(remote.sent.size(), 2u);
    EXPECT_EQ(remote.sent[1].name, "flipTownTile");
    // The flip names the tile by its id and gives the wanted state, not a toggle.
    EXPECT_EQ(remote.sent[1].args.at(0).toNumber(), 7);
    EXPECT_TRUE(remote.sent[1].args.at(1).toBool());
}

TEST_F(TownAndPurchaseTest, StoringAndPlacingFromStorage) {
    standing(7, "lantern", 4, 4);
    standing(8, "lantern", 5, 5);
    um().onStoreTile({"lantern", 4, 4});
    um().onStoreTile({"lantern", 5, 5});
    settle();
    ASSERT_EQ(user().items.size(), 1u) << "a second stored object raises the same entry";
    EXPECT_EQ(user().items[0].quantity, 2);
    EXPECT_EQ(user().items[0].item->type, "ISO");
    // The stored record had an earnedCost of 0, so the 100 comes from the catalogue entry and not
    // from the object that stood in the town.
    EXPECT_EQ(user().items[0].item->earnedCost, 100);

    remote.answer("placeStoredTile", placed(21, "lantern", 1, 1));
    // The last field is building. onPlaceStoredTile changes the caller's tile and clears it, since
    // a stored object does not have to be built again.
    TownTile first{"lantern", 1, 1, false, true};
    // The return value is the number still in storage after this placement: 2 becomes 1, then 0.
    EXPECT_EQ(um().onPlaceStoredTile(first), 1);
    EXPECT_FALSE(first.building);
    settle();
    EXPECT_EQ(user().townTiles.size(), 1u);

    // The refusal is scripted for 4 sends, as many as a call and its three re-sends take, so a
    // re-send cannot run into an acceptance.
    remote.answer("placeStoredTile", FakeRemoteEndpoint::envelope("CELL_TAKEN"), 4);
    TownTile last{"lantern", 2, 2};
    EXPECT_EQ(um().onPlaceStoredTile(last), 0);
    EXPECT_EQ(user().getUserItemByName("lantern"), nullptr) << "the last one leaves the inventory";
    settle();
    EXPECT_EQ(errors, std::vector<std::string>{"DatabaseServiceErrorEvent:TILE_PLACEMENT_ERROR lantern"});
    // The entry was removed with the last lantern, so putting it back means creating it again with
    // quantity 1, not just raising a number.
    ASSERT_NE(user().getUserItemByName("lantern"), nullptr) << "a failed placement goes back to storage";
    EXPECT_EQ(user().getUserItemByName("lantern")->quantity, 1);
    EXPECT_EQ(user().townTiles.size(), 1u);
}

TEST_F(TownAndPurchaseTest, CompletionsAndBoughtCompletions) {
    standing(7, "gazebo", 4, 4);
    // The server's answer to a bought completion is the whole tile record. Its completedDate is
    // what ends the building time in the player's copy.
    persist::UserTownTile done;
    done.id = 7;
    done.x = 4;
    done.z = 4;
    done.completedDate = rt::Date{5000};
    remote.answer("purchaseCompleteTownTile", FakeRemoteEndpoint::envelope("NONE", rt::toValue(done)));
    int maxBefore = user().maxAppeal;
    std::vector<bool> answers;
    // 400 is the new maximum appeal the town would reach. It is held back until the answer, and
    // the callback reports whether the server agreed.
    um().onTownTileBuildPurchased({"gazebo", 4, 4}, 400, [&](bool agreed) { answers.push_back(agreed); });
    EXPECT_EQ(user().maxAppeal, maxBefore) << "the appeal waits for the server";
    EXPECT_EQ(user().premiumCurrency, 20) << "the skip is paid only once the server agreed";
    settle();
    // The gazebo's skip price of 5 roses: 20 - 5 = 15.
    EXPECT_EQ(user().premiumCurrency, 15);
    EXPECT_EQ(user().maxAppeal, 400);
    ASSERT_TRUE(um().getTownTileAt(4, 4)->completedDate.has_value());

    standing(9, "tower", 8, 8);
    // The tower stands unfinished at (8, 8). This refusal and the next one must leave roses,
    // appeal and completion date as they were.
    remote.answer("purchaseCompleteTownTile", FakeRemoteEndpoint::envelope("INSUFFICIENT_FUNDS"), 4);
    um().onTownTileBuildPurchased({"tower", 8, 8}, 900, [&](bool agreed) { answers.push_back(agreed); });
    settle();
    EXPECT_EQ(user().premiumCurrency, 15) << "a refused skip costs nothing";
    EXPECT_EQ(user().maxAppeal, 400) << "a refused completion raises no appeal";
    EXPECT_FALSE(um().getTownTileAt(8, 8)->completedDate.has_value());

    remote.answer("completeTownTile", FakeRemoteEndpoint::envelope("NO_SUCH_ITEM"), 4);
    um().onTownTileComplete({"tower", 8, 8}, 950, [&](bool agreed) { answers.push_back(agreed); });
    settle();
    EXPECT_EQ(user().maxAppeal, 400);
    // One callback for each of the three requests, in order, refusals included.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));

    remote.sent.clear();
    // The lantern has neither build time nor staff, so no call is made and the appeal rises to 900
    // without waiting. The callback is optional.
    um().onTownTileComplete({"lantern", 1, 1}, 900);
    EXPECT_TRUE(remote.sent.empty()) << "no build time and no staff: nothing to tell";
    EXPECT_EQ(user().maxAppeal, 900);
    // The tower needs staff, so its record is looked up; with none at this cell a trace line is
    // written and no crash follows.
    um().onTownTileComplete({"tower", 30, 30}, 10);
    EXPECT_TRUE(tracedLine("[UserManager] Got null UserTownTile at (30,30)."));
}

TEST_F(TownAndPurchaseTest, ARefusedGoldExchangeIsTakenBack) {
    const data::Item* exchange = data::ItemLibrary::instance().getItemByName("GoldConversion7");
    ASSERT_NE(exchange, nullptr);
    remote.always("purchaseItem", FakeRemoteEndpoint::envelope("INSUFFICIENT_PREMIUM"));
    // Without a price argument the catalogue cost of 7 roses is taken for 3800 gold. Both sides
    // are booked before the answer and both are undone by the refusal.
    um().exchangeCurrency(*exchange);
    EXPECT_EQ(user().gameCurrency, 1000 + 3800);
    EXPECT_EQ(user().premiumCurrency, 13);
    settle();
    EXPECT_EQ(user().gameCurrency, 1000);
    EXPECT_EQ(user().premiumCurrency, 20);
}

// The list takes the price that its confirmation showed (a sale price from the sale list), and
// any error code of the answer, the link's own "UNKNOWN" too, puts gold and roses back.
TEST_F(TownAndPurchaseTest, AGoldExchangeTakesTheConfirmedPriceAndAnyErrorTakesItBack) {
    const data::Item* exchange = data::ItemLibrary::instance().getItemByName("GoldConversion7");
    ASSERT_NE(exchange, nullptr);
    struct Case {
        const char* name;
        const char* code;  // nullptr: accepted
        int price;
        int rosesAfter;
    };
    // A price of -1 stands for no confirmed price, so the catalogue's 7 roses apply: 20 - 7 = 13.
    // With the sale price 4, an accepted exchange leaves 16 and a refused one gives back the same
    // 4.
    const Case cases[] = {{"sale price, accepted", nullptr, 4, 16},
                          {"catalogue cost, accepted", nullptr, -1, 13},
                          {"sale price, refused", "INSUFFICIENT_MONEY", 4, 20},
                          {"the link's unknown error", "UNKNOWN", 4, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The balances are reset by hand because accepted cases keep their gold and would shift
        // the next case's sums.
        user().gameCurrency = 1000;
        user().premiumCurrency = 20;
        remote.always("purchaseItem",
                      c.code ? FakeRemoteEndpoint::envelope(c.code) : FakeRemoteEndpoint::envelope("NONE"));
        um().exchangeCurrency(*exchange, c.price);
        EXPECT_EQ(user().premiumCurrency, 20 - (c.price < 0 ? 7 : c.price)) << "booked at once";
        settle();
        EXPECT_EQ(user().premiumCurrency, c.rosesAfter);
        // The gold gained does not depend on the price: a sale makes the exchange cheaper, not
        // larger.
        EXPECT_EQ(user().gameCurrency, c.code ? 1000 : 1000 + 3800);
    }
}

TEST_F(TownAndPurchaseTest, UnredeemedPurchasesStopAtTheFirstFailure) {
    // Two paid purchases are open. They are redeemed one after the other, and the refusal of tok-1
    // ends the run before tok-2 is sent, so tok-2 remains for a later check.
    platform.purchases = {{"OK", "tok-1", "premium30"}, {"OK", "tok-2", "premium63"}};
    remote.answer("redeemToken2", FakeRemoteEndpoint::envelope("TOKEN_USED"));
    um().checkUnredeemedPurchases();
    settle();
    EXPECT_EQ(remote.sentCount("redeemToken2"), 1u) << "the first purchase only, refused once and for all";
    EXPECT_TRUE(tracedLine("[UserManager : Error] Abort redemption. Error code 'TOKEN_USED'."));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].kind, "rosesFailed");
    EXPECT_EQ(user().premiumCurrency, 20);

    remote.sent.clear();
    // The cancelled purchase is passed over without a call. tok-1 is sent again although it was
    // refused above: a refused token does not count as redeemed. Both are accepted now and give 20
    // + 30 + 63 = 113 roses.
    platform.purchases = {
        {"CANCELLED", "tok-0", "premium5"}, {"OK", "tok-1", "premium30"}, {"OK", "tok-2", "premium63"}};
    um().checkUnredeemedPurchases();
    settle();
    EXPECT_EQ(remote.sentCount("redeemToken2"), 2u);
    EXPECT_EQ(user().premiumCurrency, 20 + 30 + 63);

    // While the platform has not fetched its list, the check ends with a trace line.
    platform.purchasesFetched = false;
    um().checkUnredeemedPurchases();
    EXPECT_TRUE(tracedLine(
        "[UserManager] Problem checking unredeemed purchases: 'Unredeemed purchases not fetched yet.'."));
}

// A purchase recovered from the store and listed again by the platform is credited once, with no
// failure shown for the second copy.
TEST_F(TownAndPurchaseTest, ATokenRedeemedInThisRunIsNotSentAgain) {
    // An accepted redemption makes the client remember tok-5, so its second appearance in the list
    // below is skipped and tok-6 still gets its turn.
    um().redeemPurchase({"OK", "tok-5", "premium30"});
    settle();
    platform.purchases = {{"OK", "tok-5", "premium30"}, {"OK", "tok-6", "premium5"}};
    um().checkUnredeemedPurchases();
    settle();
    EXPECT_EQ(remote.sentCount("redeemToken2"), 2u) << "tok-5 once, tok-6 once";
    EXPECT_EQ(user().premiumCurrency, 20 + 30 + 5);
    for (auto& p : popups) EXPECT_NE(p.kind, "rosesFailed");
}

TEST_F(TownAndPurchaseTest, PackContentsByKind) {
    // One entry of a pack as the server lists it: an item id with its quantity.
    auto content = [](const std::string& id, int q) {
        persist::UserItem e;
        e.quantity = q;
        persist::RemoteItem item;
        item.internalId = id;
        e.item = item;
        return rt::toValue(e);
    };
    rt::Value answer = FakeRemoteEndpoint::envelope("NONE");
    // The contents travel under "data2". When they are present they decide what is credited, not
    // the product's own name.
    answer.set("data2", rt::Value::array({content("premium30", 2), content("GoldConversion7", 1),
                                          content("Energy10", 1), content("Deed", 3), content("gazebo", 1)}));
    remote.answer("redeemToken2", answer);
    um().redeemPurchase({"OK", "tok-9", "premiumWithSunGemPack63"});
    settle();
    // 20 + 2 * 30 = 80; the 63 in the product id adds nothing.
    EXPECT_EQ(user().premiumCurrency, 80);
    EXPECT_EQ(user().gameCurrency, 4800);
    EXPECT_EQ(user().energy(), 30) << "ink in a pack is ink only for a payer promotion";
    // The bottle goes into the inventory unopened, while roses and gold are added to the balances
    // straight away.
    EXPECT_EQ(user().getUserItemByName("Energy10")->quantity, 1);
    EXPECT_EQ(um().getDeedCount(), 3);
    // A town object from a pack is stored with type "ISO", like one put into storage from the
    // town.
    EXPECT_EQ(user().getUserItemByName("gazebo")->item->type, "ISO");
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().kind, "smallAtBottom");
}

TEST_F(TownAndPurchaseTest, RewardsGiftsAndSceneResults) {
    persist::ConsecutiveReward daily;
    daily.redeemCoins = 100;
    daily.redeemXp = 50;
    um().handleDailyReward(daily, true);
    EXPECT_EQ(user().gameCurrency, 1100);
    EXPECT_EQ(user().xp, 200);
    EXPECT_EQ(um().getDeedCount(), 1);

    // The second field depends on the kind: an amount written as text for "money", an item id for
    // "item", where the third field is the quantity.
    um().handleReward({"money", "25", 1});
    um().handleReward({"item", "swapperHint", 2});
    um().handleReward({"item", "gazebo", 1});
    EXPECT_EQ(user().gameCurrency, 1125);
    EXPECT_EQ(user().getUserItemByName("swapperHint")->quantity, 2);
    EXPECT_EQ(user().getUserItemByName("gazebo")->item->type, "ISO");

    persist::UserItem gift;
    // Two hints are held already; a gift's quantity replaces that number, so 7 remains and not 9.
    gift.quantity = 7;
    gift.item = user().getUserItemByName("swapperHint")->item;
    um().redeemAGift(gift);
    EXPECT_EQ(user().getUserItemByName("swapperHint")->quantity, 7) << "the server's total, not a sum";

    auto& mastery = user().getSceneMastery("scnrabbithole");
    // The scene result of 3000 lies below the best of 5000. The points keep the best while the sum
    // grows to 5000 + 3000 = 8000.
    mastery.points = 5000;
    mastery.sumPoints = 5000;
    um().onSceneComplete("scnrabbithole", 10, 20, 3000, 1);
    EXPECT_EQ(user().getSceneMastery("scnrabbithole").points, 5000);
    EXPECT_EQ(user().getSceneMastery("scnrabbithole").sumPoints, 8000);
    ASSERT_FALSE(questEvents.empty());
    auto* change = dynamic_cast<events::SceneMasteryChangeEvent*>(questEvents.back().get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->sceneName, "scnrabbithole");
    // The quest event carries the best points, not this round's 3000 and not the sum.
    EXPECT_EQ(change->newValue, 5000);

    const data::Item* ink = data::ItemLibrary::instance().getItemByName("Energy10");
    user().setEnergy(50);
    // A refused use returns false and shows a small popup instead of sending the item off.
    EXPECT_FALSE(um().consumeItem(*ink));
    EXPECT_EQ(popups.back().kind, "small");
}

TEST_F(TownAndPurchaseTest, UsingAndSellingItems) {
    const data::Item* ink = data::ItemLibrary::instance().getItemByName("Energy10");
    user().addUserItem("Energy10", 1);
    // Scripted for one call, so the second use further down gets the accepted answer.
    remote.answer("consumeItem", FakeRemoteEndpoint::envelope("NO_SUCH_ITEM"));
    EXPECT_TRUE(um().consumeItem(*ink));
    // The entry stays with quantity 0 while the answer is awaited, so a refusal can raise it
    // again. Only acceptance removes it, as the null check below shows.
    EXPECT_EQ(user().getUserItemByName("Energy10")->quantity, 0) << "taken at once";
    settle();
    ASSERT_NE(user().getUserItemByName("Energy10"), nullptr);
    EXPECT_EQ(user().getUserItemByName("Energy10")->quantity, 1) << "a refusal gives it back";

    rt::Value used = FakeRemoteEndpoint::envelope("NONE");
    used.set("energy", 40);
    remote.answer("consumeItem", used);
    EXPECT_TRUE(um().consumeItem(*ink));
    settle();
    EXPECT_EQ(user().energy(), 40) << "the server's ink";
    EXPECT_EQ(user().getUserItemByName("Energy10"), nullptr);

    int sold = 0;
    auto sub = um().addEventListener(events::UserEvent::ITEM_SOLD, [&](rt::Event&) { ++sold; });
    // Puts two rosebushes into storage without a purchase. Selling one brings the same 354 gold as
    // selling it from the town.
    um().rewardTiles("rosebush", 2);
    um().onSellItem("rosebush");
    settle();
    EXPECT_EQ(user().gameCurrency, 1000 + 354);
    EXPECT_EQ(user().getUserItemByName("rosebush")->quantity, 1);
    EXPECT_EQ(sold, 1);
}

// The server credits bought ink once and takes back the experience a sold object brought: the
// client shows the figures the answers carry.
TEST_F(TownAndPurchaseTest, InkBoughtAndObjectsSoldShowTheServersFigures) {
    const data::Item* ink = data::ItemLibrary::instance().getItemByName("Energy10");
    rt::Value bought = FakeRemoteEndpoint::envelope("NONE");
    bought.set("energy", 36);
    // This purchase is handed over as already answered, so the energy and the roses change without
    // settle().
    um().handleEnergyPurchase(*ink, bought);
    EXPECT_EQ(user().energy(), 36) << "the server's ink, not the ink plus the bottle's value again";
    EXPECT_EQ(user().premiumCurrency, 20 - ink->cost);
    um().handleEnergyPurchase(*ink);
    // 36 + 10 = 46: with no figure to go by, the bottle's value is added to the current ink.
    EXPECT_EQ(user().energy(), 46) << "without the server's figure, the ink plus the value";

    standing(7, "bench", 9, 9, 0, 99);
    rt::Value sold = FakeRemoteEndpoint::envelope("NONE");
    // The answer's xp replaces the player's 150; it is a total and not an amount to subtract.
    sold.set("xp", 120);
    remote.answer("sellTownTile", sold);
    um().onSellTile({"bench", 9, 9});
    settle();
    EXPECT_EQ(user().xp, 120);
    EXPECT_EQ(user().gameCurrency, 1000 + 19);

    // Objects sold from storage use another call, "sellItem", which has to take over the server's
    // xp in the same way.
    um().rewardTiles("rosebush", 1);
    rt::Value storedSold = FakeRemoteEndpoint::envelope("NONE");
    storedSold.set("xp", 100);
    remote.answer("sellItem", storedSold);
    um().onSellItem("rosebush");
    settle();
    EXPECT_EQ(user().xp, 100);
}

}  // namespace
}  // namespace qlm::model
