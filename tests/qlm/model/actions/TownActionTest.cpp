// The town's actions against the fake game server: each one the server refuses (or whose call the
// link gives up on) leaves the player's model as the server has it, and a placement the town's
// placement rule refuses is judged in the town's world and never sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "com/tarnwick/iso/IsoLayer.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/actions/BuyTileAction.h"
#include "qlm/model/actions/FlipAndMoveTileAction.h"
#include "qlm/model/actions/MoveTileAction.h"
#include "qlm/model/actions/PlaceStoredTileAction.h"
#include "qlm/model/actions/SellTileAction.h"
#include "qlm/model/actions/StoreTileAction.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlm::model::actions {
namespace {

using qlmtest::FakeRemoteEndpoint;
using tarnwick::iso::IsoTile;
using tarnwick::iso::IsoTileInfo;
using tarnwick::iso::IsoWorld;

// Prepares a player whose town and storage are known exactly, and a text snapshot of them, so that
// the state before an action can be compared with the state after the server's answer.
class TownActionTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        // The tests act on these two objects, so they are described to the model before a player
        // is logged in.
        townObjects["lantern"] = {"lantern", "Lantern", "", "decoration", false, 100, 4, 0, 5, 10};
        townObjects["bench"] = {"bench", "Bench", "", "decoration", false, 60, 2, 0, 3, 6};
    }
    // A player with a lantern standing at (4,4) (record 7) and a bench in storage.
    void freshPlayer() {
        // Each row starts from a new login, so nothing an earlier action changed carries over.
        login(fixturePlayer(150, 1000, 20));
        persist::UserTownTile t;
        // The record number appears in the snapshot as "7@4,4", and the rows below rely on it.
        t.id = 7;
        t.x = 4;
        t.z = 4;
        persist::RemoteIsoTile iso;
        persist::RemoteItem item;
        item.internalId = "lantern";
        item.earnedCost = 100;
        iso.item = item;
        t.isoTile = iso;
        user().townTiles.push_back(t);
        // A single bench, so placing it uses up what is in storage.
        user().addUserItem("bench", 1);
        // Drops the answers and calls of the row before, so that sentCount speaks for one row
        // only.
        remote.clearScripts();
        remote.sent.clear();
    }
    UserManager& um() { return UserManager::instance(); }
    User& user() { return *UserManager::instance().user(); }
    // What of the player a town action can touch, in a form a failure message shows.
    std::string snapshot() {
        // Both lists are gathered first and sorted later, because putting something back after a
        // refusal may change its position without changing what the player has.
        std::vector<std::string> tiles, items;
        for (const auto& t : user().townTiles) {
            std::ostringstream s;
            // Number, place and an f for a flipped tile: the lantern turned at (5,5) would read
            // "7@5,5f".
            s << t.id << "@" << t.x << "," << t.z << (t.flipped ? "f" : "");
            tiles.push_back(s.str());
        }
        // An entry with a quantity of zero is still written, as x0, so an entry left behind empty
        // does not pass for one that was removed.
        for (const auto& e : user().items)
            if (e.item) items.push_back(e.item->internalId + "x" + std::to_string(e.quantity));
        std::sort(tiles.begin(), tiles.end());
        std::sort(items.begin(), items.end());
        std::ostringstream out;
        // The tiles follow directly after the word town, and the test of refused actions searches
        // for that exact text.
        out << "gold " << user().gameCurrency << ", roses " << user().premiumCurrency << ", xp " << user().xp
            << ", town";
        for (const auto& t : tiles) out << " " << t;
        out << ", stored";
        for (const auto& i : items) out << " " << i;
        return out.str();
    }
    // Describes an object by its footprint alone, for the placement rule to judge.
    static std::shared_ptr<IsoTileInfo> object(const std::string& id, int width, int depth) {
        return std::make_shared<IsoTileInfo>(std::string(tarnwick::iso::IsoTileTypes::OBJECT), id, width,
                                             depth, std::vector<std::string>{"decoration"});
    }
};

// Each action is run, fails at the named operation and is compared with the snapshot from before.
// Besides the player's figures, the answer given to the listener and the two pending flags must
// come out right.
TEST_F(TownActionTest, EachTownActionTheServerRefusesLeavesTheModelAsTheServerHasIt) {
    using Make = std::function<std::unique_ptr<PlayerAction>()>;
    struct Row {
        const char* name;
        // A maker and not an action, because run takes ownership of the action, and because it
        // must be built after the row's player has been logged in.
        Make make;
        // The operation that fails, and how.
        const char* operation;
        bool connectionLost;  // every attempt fails to connect: the link gives up
        // When false, the check for an immediate change is skipped; it does not claim that nothing
        // changed.
        bool changedAtOnce;
        // The town as the server keeps it, when it is not the town before the action.
        const char* townAfter = nullptr;
    } rows[] = {
        {"a purchase",
         [] {
             return std::make_unique<BuyTileAction>(TownTile{"lantern", 1, 1});
         },
         "buyAndPlaceTownTile", false, true},
        {"a purchase whose call is given up",
         [] {
             return std::make_unique<BuyTileAction>(TownTile{"lantern", 1, 1});
         },
         "buyAndPlaceTownTile", true, true},
        {"a placement from storage",
         [] {
             return std::make_unique<PlaceStoredTileAction>(TownTile{"bench", 2, 2});
         },
         "placeStoredTile", false, true},
        {"a move",
         [] {
             // The tile names the destination, and the last two numbers are where the lantern
             // stands now.
             return std::make_unique<MoveTileAction>(TownTile{"lantern", 6, 6}, 4, 4);
         },
         "moveTownTile", false, true},
        {"a flip whose move is refused",
         [] {
             // Old state first, new state second. The move is sent before the flip, so a refusal
             // here must undo both the place and the turn.
             return std::make_unique<FlipAndMoveTileAction>(TownTile{"lantern", 4, 4, false},
                                                            TownTile{"lantern", 5, 5, true});
         },
         "moveTownTile", false, true},
        {"a flip refused once its move is taken",
         [] {
             // Only the flip fails. The server has already taken the move, so the lantern stays at
             // (5,5) without the f: a return to (4,4) would leave the model differing from the
             // server.
             return std::make_unique<FlipAndMoveTileAction>(TownTile{"lantern", 4, 4, false},
                                                            TownTile{"lantern", 5, 5, true});
         },
         "flipTownTile", false, true, "7@5,5"},
        {"a store",
         [] {
             return std::make_unique<StoreTileAction>(TownTile{"lantern", 4, 4});
         },
         "storeTownTile", false, true},
        {"a store whose call is given up",
         [] {
             return std::make_unique<StoreTileAction>(TownTile{"lantern", 4, 4});
         },
         "storeTownTile", true, true},
        {"a sale",
         [] {
             // The one row not checked for an immediate change; a refusal must still leave the
             // lantern in the town and the gold as it was.
             return std::make_unique<SellTileAction>(TownTile{"lantern", 4, 4});
         },
         "sellTownTile", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshPlayer();
        std::string before = snapshot();
        std::string expected = before;
        if (row.townAfter) {
            // The search includes the word town, so the replacement hits the lantern's place in
            // the list and nothing else in the text.
            auto from = expected.find("town 7@4,4");
            ASSERT_NE(from, std::string::npos) << "fixture: the lantern is not at (4,4)";
            expected.replace(from, std::string("town 7@4,4").size(), std::string("town ") + row.townAfter);
        }
        // Two kinds of failure: no connection on any attempt, or a proper answer that says no.
        // Both are set to repeat, so another attempt meets the same result.
        if (row.connectionLost)
            remote.alwaysFail(row.operation, FakeRemoteEndpoint::connectionFault());
        else
            remote.always(row.operation, FakeRemoteEndpoint::envelope("TILE_NOT_FOUND"));
        // Starts empty, so a listener that was not called differs from one that was told false.
        std::optional<bool> heard;
        auto action = row.make();
        // Attached before run, since the action is moved away there.
        action->onAnswer([&](bool agreed) { heard = agreed; });
        // True means only that the action was started; the refusal arrives later, through the
        // listener.
        ASSERT_TRUE(um().run(std::move(action)));
        if (row.changedAtOnce) {
            EXPECT_NE(snapshot(), before) << "the change is made at once";
        }
        settle();
        // At least one, as a lost connection may be tried several times before the link gives up.
        EXPECT_GE(remote.sentCount(row.operation), 1u);
        EXPECT_EQ(heard, std::optional<bool>(false));
        EXPECT_EQ(snapshot(), expected);
        // A failed call has to clear its pending flag too, or the manager would go on reporting a
        // purchase or sale under way.
        EXPECT_FALSE(um().pendingBuyTileCalls());
        EXPECT_FALSE(um().pendingSellTileCalls());
    }
}

// The engine hands in its world with the object standing where the player put it: the town's own
// rule judges it there (the object not blocking itself), and what it refuses is never sent.
TEST_F(TownActionTest, APlacementTheRuleRefusesIsNeverSent) {
    // Static, and so shared by all worlds; it is set before the world is created.
    IsoWorld::EXPANSION_SIZE = 3;
    auto world = std::make_shared<IsoWorld>(20, 20);
    // The area extends downwards from its anchor: size 3 at (5,5) covers 3, 4 and 5 on both axes.
    // The footprints below are laid out from their anchors in the same way.
    world->addExpansion({5, 5}, 3);  // owned: x and z from 3 to 5
    auto* objects = world->getLayer(tarnwick::iso::IsoTileTypes::OBJECT);
    // The one lasting obstacle, on the corner of the owned land.
    objects->storeTile(std::make_shared<IsoTile>(5, 5, object("lamp", 1, 1)));
    // An object standing in the world, kept beside whatever stands at its anchor.
    auto standing = [&](int x, int z, int width, int depth, bool flipped = false) {
        // The object has the row's footprint and turn, whichever action is being judged.
        auto tile = std::make_shared<IsoTile>(x, z, object("lantern", width, depth), flipped);
        objects->storeTile(tile);
        return tile;
    };
    struct Row {
        const char* name;
        int x, z, width, depth;
        bool flipped;
        bool allowed;
        // Returns a TownAction, because judgeIn is needed below and the general player action is
        // not enough.
        std::function<std::unique_ptr<TownAction>(const TownTile&)> make;
        const char* operation;
    };
    auto buy = [](const TownTile& t) { return std::make_unique<BuyTileAction>(t); };
    auto place = [](const TownTile& t) { return std::make_unique<PlaceStoredTileAction>(t); };
    // The origin (4,4) is where the lantern's record stands.
    auto move = [](const TownTile& t) { return std::make_unique<MoveTileAction>(t, 4, 4); };
    auto flip = [](const TownTile& t) {
        // The old state gets the opposite turn, so the action always contains a flip as well as a
        // move.
        return std::make_unique<FlipAndMoveTileAction>(TownTile{t.objectId, 4, 4, !t.flipped}, t);
    };
    // Width 2 at (3,4) covers x 2 and 3, and 2 is not owned. A flip swaps the sides: 2 by 1 at
    // (5,3) covers z 2 and 3, which leaves the land, while at (5,4) it covers z 3 and 4 and stops
    // just short of the lamp.
    Row rows[] = {
        {"a purchase on unowned land", 8, 8, 1, 1, false, false, buy, "buyAndPlaceTownTile"},
        {"a purchase over the lamp", 5, 5, 1, 1, false, false, buy, "buyAndPlaceTownTile"},
        {"a purchase on free owned land", 3, 3, 1, 1, false, true, buy, "buyAndPlaceTownTile"},
        {"a placement from storage reaching unowned land", 3, 4, 2, 1, false, false, place,
         "placeStoredTile"},
        {"a placement from storage on free owned land", 4, 4, 2, 1, false, true, place, "placeStoredTile"},
        {"a move over the lamp", 5, 5, 1, 1, false, false, move, "moveTownTile"},
        {"a move to free owned land", 3, 5, 1, 1, false, true, move, "moveTownTile"},
        {"a flip that reaches unowned land", 5, 3, 2, 1, true, false, flip, "moveTownTile"},
        {"a flip beside the lamp", 5, 4, 2, 1, true, true, flip, "moveTownTile"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshPlayer();
        std::string before = snapshot();
        // The object is put into the world before the judgement, as the engine does, so an allowed
        // row also shows that it does not block itself.
        auto tile = standing(row.x, row.z, row.width, row.depth, row.flipped);
        auto action = row.make(TownTile{"lantern", row.x, row.z, row.flipped});
        // Has to come before run, which makes the decision and takes the action away.
        action->judgeIn(world, tile);
        EXPECT_EQ(um().run(std::move(action)), row.allowed);
        // Counted before settle, so the call must go out during run itself. For a flip this is the
        // move, the first of its two calls.
        EXPECT_EQ(remote.sentCount(row.operation), row.allowed ? 1u : 0u);
        if (!row.allowed) {
            EXPECT_EQ(snapshot(), before) << "a refused action changes nothing";
        }
        // Takes the object out again, so that the next row is judged against the lamp alone.
        objects->removeTile(*tile);
        // Lets a call that was sent get its answer before the next row logs in another player.
        settle();
    }
}

}  // namespace
}  // namespace qlm::model::actions
