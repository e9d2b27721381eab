// A session of the player model against the local game server: login, town purchases served one
// at a time with refusals refunded, a refused gold exchange taken back, and a purchase redemption
// chain whose first link fails.
#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/services/FacebookService.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlmtest {
namespace {

using namespace qlm;

// Runs the player model against a live game server, with the content files, town objects and
// platform client supplied by the fixture. SetUp fills the shared singletons before a test logs
// in, and logIn() must come first in a test, since user() dereferences the player it installs. A
// test then acts through the user manager, reads the client's figures at once to see what is
// charged or credited ahead of the answer, polls until idle() holds and reads them again. The
// control calls give the server's own view, so both sides can be compared.
class ModelSessionTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        persist::registerRecordAliases();
        // The first entry is spelled std::pair because the bare braces after it give the compiler
        // no type to deduce; they take theirs from it.
        for (auto [id, file] : {std::pair{"LEVEL_XML", "levels.xml"},
                                {"ITEMS_XML", "items.xml"},
                                {"PACKS_XML", "packs.xml"},
                                {"HOG_SCENE_XML", "scenes.xml"}}) {
            auto doc = std::make_shared<pugi::xml_document>();
            // A failed ASSERT leaves SetUp at once, so no later step dereferences a document that
            // did not load; gtest then skips the test body but still runs TearDown.
            ASSERT_TRUE(doc->load_file((sourceDir() + "/content/xml/" + file).c_str())) << file;
            docs[id] = doc;
        }
        // LEVEL_XML is handed to no library below, so this provider is the one way to it here. An
        // id outside the map gives a null document.
        tarnwick::loading::LoadedXml::setProvider(
            [this](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
                auto it = docs.find(id);
                return it == docs.end() ? nullptr : it->second;
            });
        data::ItemLibrary::instance().loadItemXml(*docs["ITEMS_XML"]);
        data::ItemLibrary::instance().loadPackXml(*docs["PACKS_XML"]);
        data::SceneLibrary::instance().loadSceneXml(*docs["HOG_SCENE_XML"]);
        // The fixture's town objects, levels counted from 0.
        objects["cottage"] = {"cottage", "COTTAGE", "", "object", false, 300, 0, 0, 15, 20};
        objects["statue"] = {"statue", "STATUE", "", "object", false, 200, 6, 5, 10, 10};
        // The lookup reads the map on each call and returns a copy, so a test that changes a price
        // in objects affects later lookups but not infos already handed out.
        model::GameNeighbours::instance().hooks.townObject =
            [this](const std::string& id) -> std::optional<data::TownObjectInfo> {
            auto it = objects.find(id);
            if (it == objects.end()) return std::nullopt;
            return it->second;
        };
        services::FacebookService::instance().setPlatformClient(&platform);
        model::UserManager::instance().setTicker(&ticker);
        model::UserManager::instance().init();
        link();
    }
    void TearDown() override {
        // The provider captures this fixture, so it is taken out before the fixture and its
        // documents are destroyed.
        tarnwick::loading::LoadedXml::setProvider(nullptr);
        GameServerFixture::TearDown();
    }
    // Signs in with a session key and nonce the server has just issued and installs the returned
    // player as the current one. A second call replaces that player with the server's present
    // state. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    double logIn() {
        rt::Value session = control("issueSession", {"acct-7", "10215566778899001234", "Mira Quill"});
        Answer answer = call("login", {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"});
        EXPECT_EQ(services::DatabaseService::errorCodeOf(answer.result), "NONE");
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(answer.result.get("data"))));
        return user().userId;
    }
    // Looked up afresh on each use, so it follows the replacement a second logIn() makes; a
    // reference kept across that call would not.
    model::User& user() { return *model::UserManager::instance().user(); }
    model::UserManager& um() { return model::UserManager::instance(); }
    // Both counts must be 0: a call waiting for its re-send is still unfinished business, and a
    // poll that looked at pending calls alone could end too early.
    bool idle() {
        auto& db = services::DatabaseService::instance();
        return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
    }

    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
    std::map<std::string, data::TownObjectInfo> objects;
    FakePlatform platform;
};

TEST_F(ModelSessionTest, TownPurchasesOneAtATimeWithARefusalRefunded) {
    logIn();
    EXPECT_EQ(user().socialId, "10215566778899001234") << "the social id crosses the wire as text";
    int gold = user().gameCurrency;
    // Whole cottages at 300 each. The check for 3 below holds for a purse of 900 to 1199, so four
    // purchases are exactly one too many.
    int affordable = gold / 300;
    ASSERT_GE(affordable, 1);
    // One more than the purse holds: the last one is refused by the server.
    ASSERT_EQ(affordable, 3);
    // The cottage takes the 2 x 2 cells of the starting land up to its anchor.
    for (auto [x, z] : {std::pair{2, 2}, {4, 2}, {2, 4}, {4, 4}})
        um().onBuyAndPlaceTile({"cottage", land(x), land(z)});
    EXPECT_EQ(user().gameCurrency, gold - 300) << "each is charged only when the one before has its answer";
    ASSERT_TRUE(pollUntil([&] { return idle() && !um().pendingBuyTileCalls(); }));
    // The cells (2,2), (4,2) and (2,4) are filled; the fourth purchase, at (4,4), is the refused
    // one and leaves its cell free for the next step.
    EXPECT_EQ(static_cast<int>(user().townTiles.size()), affordable);
    EXPECT_EQ(user().gameCurrency, gold - 300 * affordable) << "the refused purchase gave its price back";
    rt::Value state = control("userState", {user().userId});
    EXPECT_EQ(state.get("gameCurrency").toNumber(), user().gameCurrency) << state.toDebugString();

    // A sale queued behind a purchase goes before the next purchase.
    objects["cottage"].cost = 0;
    um().onBuyAndPlaceTile({"cottage", land(4), land(4)});
    um().onBuyAndPlaceTile({"cottage", land(6), land(6)});
    um().onSellTile({"cottage", land(2), land(2)});
    ASSERT_TRUE(
        pollUntil([&] { return idle() && !um().pendingBuyTileCalls() && !um().pendingSellTileCalls(); }));
    EXPECT_EQ(um().getTownTileAt(land(2), land(2)), nullptr);
    // At a cost of 0 the two new cottages leave the client's purse alone, so the 60 comes from the
    // sale and nothing else.
    EXPECT_EQ(user().gameCurrency, gold - 300 * affordable + 60);
}

TEST_F(ModelSessionTest, APurchaseWhoseAnswerIsLostIsChargedOnce) {
    double me = logIn();
    bool reloadAsked = false;
    auto& db = services::DatabaseService::instance();
    services::DatabaseService::Hooks hooks;
    hooks.platform = [] { return std::string("FACEBOOK"); };
    hooks.hasPlayer = [this] { return um().user() != nullptr; };
    hooks.reloadPlayer = [&] { reloadAsked = true; };
    db.setHooks(hooks);
    // Counts the purchase requests that reached the server, re-sends included, over the whole
    // test. It has its own HTTP client, so asking does not go through the game's calls or their
    // retries. The loop is bounded; if the body is still empty after it, the JSON parse throws and
    // the test fails.
    auto arrivals = [&] {
        rt::HttpClient plain;
        rt::HttpRequest req;
        req.url = _server->baseUrl() + "/control/calls";
        std::string body;
        plain.send(req, [&](const rt::HttpResponse& r) { body = r.text(); });
        for (int i = 0; i < 20000 && body.empty(); ++i) {
            plain.wait(5);
            plain.poll();
        }
        int n = 0;
        for (auto& c : nlohmann::json::parse(body)) n += c["operation"] == "buyAndPlaceTownTile";
        return n;
    };
    // Counts the purchases the server carried out, also over the whole test; the gap between this
    // and arrivals() is the number of repeats it recognised.
    auto actedOn = [&] {
        int n = 0;
        for (auto& c : control("receivedCalls").listItems())
            n += c.get("operation").toString() == "buyAndPlaceTownTile";
        return n;
    };
    // Compares the server's record with whoever is the current player when it is called, so it
    // also serves after the second login.
    auto expectTheServersFigures = [&] {
        rt::Value state = control("userState", {me});
        EXPECT_EQ(state.get("gameCurrency").toNumber(), user().gameCurrency) << state.toDebugString();
        EXPECT_EQ(state.get("premiumCurrency").toNumber(), user().premiumCurrency);
        EXPECT_EQ(state.get("xp").toNumber(), user().xp);
        EXPECT_EQ(state.get("townTiles").size(), user().townTiles.size());
    };
    int gold = user().gameCurrency;

    // The answer is lost three times; the third re-send gets the answer the server kept.
    setFault("buyAndPlaceTownTile=lose*3");
    um().onBuyAndPlaceTile({"cottage", land(2), land(2)});
    ASSERT_TRUE(pollUntil([&] { return idle() && !um().pendingBuyTileCalls(); }));
    EXPECT_EQ(arrivals(), 4) << "the call and three re-sends reached the server";
    EXPECT_EQ(actedOn(), 1) << "and it acted once";
    EXPECT_EQ(user().gameCurrency, gold - 300);
    EXPECT_EQ(user().townTiles.size(), 1u);
    expectTheServersFigures();
    EXPECT_TRUE(popups.shown.empty());
    EXPECT_FALSE(reloadAsked);

    // Lost for good: charged once, nothing given back, and the player comes again from the server.
    setFault("buyAndPlaceTownTile=lose");
    // Without a count the fault swallows every answer to this operation. Other operations are not
    // named in it, which is why the login further down still works.
    um().onBuyAndPlaceTile({"cottage", land(4), land(2)});
    ASSERT_TRUE(pollUntil([&] { return idle() && popups.count("error") == 1; }));
    // Both counters run on from the first purchase: 4 + 4 arrivals, 1 + 1 acted on.
    EXPECT_EQ(arrivals(), 8);
    EXPECT_EQ(actedOn(), 2);
    EXPECT_EQ(user().gameCurrency, gold - 600) << "no refund of what the server kept";
    popups.closeLast();
    // The reload is expected once the error popup has been closed. The hook only sets a flag, so
    // the test does the reload itself by logging in again.
    ASSERT_TRUE(reloadAsked);
    logIn();
    EXPECT_EQ(user().gameCurrency, gold - 600);
    EXPECT_EQ(user().townTiles.size(), 2u);
    expectTheServersFigures();
}

TEST_F(ModelSessionTest, ARefusedGoldExchangeAndARedemptionChainThatStops) {
    double me = logIn();
    int roses = user().premiumCurrency, gold = user().gameCurrency;
    const data::Item* exchange = nullptr;
    // Picks an exchange that costs more roses than the player has, so that the server must refuse
    // it. The item is fetched again by its id so that the pointer does not depend on the list
    // being looped over.
    for (auto& item : data::ItemLibrary::instance().getItemsThatMatchProperty("type", "COI"))
        if (item.cost > roses) exchange = data::ItemLibrary::instance().getItemByName(item.internalId);
    ASSERT_NE(exchange, nullptr);
    um().exchangeCurrency(*exchange);
    // The gold is credited before any answer has been polled, even though the roses do not cover
    // the price; the refusal then has to undo both sides.
    EXPECT_EQ(user().gameCurrency, gold + exchange->valueAsInt());
    ASSERT_TRUE(pollUntil([&] { return idle(); }));
    EXPECT_EQ(user().gameCurrency, gold);
    EXPECT_EQ(user().premiumCurrency, roses);

    rt::Value token = control("recordPurchase", {me, "premiumWithSunGemPack63"});
    // The forged token stands before a genuine one the server has recorded, so the unchanged roses
    // show that the second link was not redeemed after the first failed.
    platform.purchases = {{"OK", "forged-token", "premium30"},
                          {"OK", token.toString(), "premiumWithSunGemPack63"}};
    um().checkUnredeemedPurchases();
    ASSERT_TRUE(pollUntil([&] { return idle(); }));
    EXPECT_EQ(user().premiumCurrency, roses) << "after a failed link the chain stops";

    // With the forged entry gone the genuine token heads the list. It can still be redeemed
    // because the stopped chain did not use it up, and it brings its 63 roses.
    platform.purchases.erase(platform.purchases.begin());
    um().checkUnredeemedPurchases();
    ASSERT_TRUE(pollUntil([&] { return idle(); }));
    EXPECT_EQ(user().premiumCurrency, roses + 63);
    EXPECT_EQ(um().getDeedCount(), 3);
}

}  // namespace
}  // namespace qlmtest
