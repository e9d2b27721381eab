// The realm map and scene screens against the local game server: a fixture player buys a locked
// scene on the map, starts a scene from the entry screen, buys a power-up pack, and replays from the
// results screen; after each step the player's figures agree with the server's. With the server's
// fault injection: a refusal for lack of ink, and a purchase whose answer is lost on the way back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <span>

#include "GameServerFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/UserManagerPlayerStats.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/InkAndConfirmationPopups.h"
#include "qlm/popups/OutOfInkPopup.h"
#include "qlm/popups/PowerupSaleConfirmPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SceneSaleConfirmPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/SkipBuildTimerPopup.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/anim/Library.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/ModelFixture.h"
#include "support/PartedClocks.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using namespace qlm;
using popups::PurchaseList;
using popups::ScreenNeighbours;
using popups::events::SceneSelectEvent;
using ui::GenericSmallPopup;
using ui::QLMPopupManager;

// Binary mode keeps the zip archives byte for byte. A file that cannot be opened gives an empty
// string and no error here; the failure then shows where the text is parsed.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drops the callback it is given, so the map never receives a thumbnail and its buttons are tapped
// without one.
class NoThumbnails : public popups::components::ThumbnailSource {
public:
    void request(Arrived) override {}
    void release() override {}
};

// Joins two copies of one player: the server's, read with control("userState"), and the client's
// in UserManager. A test acts on the client through taps, waits with settleWithServer(), then
// compares both copies. Much of the client side is process-wide state, so TearDown detaches what
// points into this object.
class RealmScreensEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the rest would run with a half-made fixture.
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        fs::path built = fs::path(binaryDir()) / "content";
        // The skip leaves SetUp at once, but TearDown still runs. It finds `stats` null and passes
        // over the cleanup of things not yet made.
        if (!fs::exists(built / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
        auto map = nlohmann::json::parse(readFile(built / "asset_map.json"));
        // Finds the compiled file behind a logical asset name. A name that is not in the map makes
        // at() throw, which fails the test instead of reading a wrong file.
        auto file = [&](const std::string& logical) {
            return readFile(built / map.at(logical).get<std::string>());
        };
        persist::registerRecordAliases();
        for (auto [id, name] : {std::pair{"LEVEL_XML", "xml/levels.xml"},
                                {"ITEMS_XML", "xml/items.xml"},
                                {"PACKS_XML", "xml/packs.xml"},
                                {"HOG_SCENE_XML", "xml/scenes.xml"},
                                {"SHARE_TEXT_XML", "xml/shares.xml"},
                                {"STRINGS", "xml/en-us/strings.xml"}}) {
            // The documents are shared because the provider below hands them out by id and the
            // lines after it read them again; `docs` keeps them alive for the whole test.
            auto doc = std::make_shared<pugi::xml_document>();
            std::string text = file(name);
            // load_buffer copies the text, so the local string may go at the end of this pass. An
            // empty or malformed file stops SetUp here, which is why the dereferences of docs[...]
            // below need no check.
            ASSERT_TRUE(doc->load_buffer(text.data(), text.size())) << name;
            docs[id] = doc;
        }
        // An unknown id gets a null document. The lambda holds `this`, so the provider must be
        // removed before the fixture goes away.
        tarnwick::loading::LoadedXml::setProvider(
            [this](const std::string& id) -> tarnwick::loading::LoadedXml::Document {
                auto it = docs.find(id);
                return it == docs.end() ? nullptr : it->second;
            });
        data::ItemLibrary::instance().loadItemXml(*docs["ITEMS_XML"]);
        data::ItemLibrary::instance().loadPackXml(*docs["PACKS_XML"]);
        data::SceneLibrary::instance().loadSceneXml(*docs["HOG_SCENE_XML"]);
        tarnwick::utils::Localization::instance().loadXML(docs["STRINGS"]->document_element());
        model::UserManager::instance().setTicker(&ticker);
        model::UserManager::instance().init();

        // The deleter does nothing because the ticker belongs to the fixture; an ordinary
        // shared_ptr would delete an object it does not own.
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(&ticker, [](tarnwick::core::FrameTicker*) {}));
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        for (auto [key, path] : {std::pair{"POPUPS", "art/ui/Popups_atf.zip"},
                                 std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"HOG_GUI", "art/ui/HogGui_atf.zip"}}) {
            std::string bytes = file(path);
            tarnwick::ui::UiLibraries::setLibrary(
                key, rt::anim::Library::fromBytes(
                         std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        }
        // The popup layer has to hang on the stage: confirm() checks for a stage, and taps are
        // aimed at where an object shows on it.
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
        popups::components::MapContent::setThumbnailSourceFactory(
            [] { return std::make_unique<NoThumbnails>(); });
        auto& hooks = ScreenNeighbours::instance().hooks;
        hooks.showPurchaseList = [this](PurchaseList list, std::shared_ptr<ui::QLMPopup> from) {
            lists.push_back(list);
            // The popup that asked for the list is held here, so that it outlives the call and
            // TearDown can dispose of it.
            if (from) parked.push_back(from);
        };
        hooks.sceneSaleConfirm = [this](const data::Scene& s) {
            return keep(std::make_shared<GenericSmallPopup>("sale", s.display));
        };
        hooks.powerupSaleConfirm = [this](const data::Item& p) {
            return keep(std::make_shared<GenericSmallPopup>("pack", p.display));
        };
        hooks.cantAfford = [this](const std::string& item, bool, int, int) {
            return keep(std::make_shared<GenericSmallPopup>("cantAfford", item));
        };
        link();
        me = signIn("acct-9", "10215566778899001234", "Mira Quill");
        // The client's model is built from the server's own record, so both sides start from the
        // same figures and a later difference comes from a step of the test.
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me}))));
        // Made last on purpose: a non-null `stats` tells TearDown that SetUp came this far.
        stats = std::make_unique<model::UserManagerPlayerStats>();
        ui::PlayerStats::setCurrent(stats.get());
    }
    // Takes things down in dependency order: popups first, while stage, juggler and stats still
    // exist, then the stage's children, then the global pointers.
    void TearDown() override {
        if (stats) {
            QLMPopupManager::instance().dispose();
            for (auto& p : kept) p->dispose();
            for (auto& p : parked) {
                p->dontDispose = false;
                p->dispose();
            }
            stage.removeChildren(0, -1, true);
            // The current-stats pointer is cleared before the object is destroyed, so nothing can
            // reach it through PlayerStats in between.
            ui::PlayerStats::setCurrent(nullptr);
            stats.reset();
            tarnwick::ui::StageContext::juggler().purge();
            tarnwick::ui::StageContext::setStage(nullptr);
            tarnwick::core::FrameTicker::setCurrent(nullptr);
            popups::components::MapContent::setThumbnailSourceFactory(nullptr);
        }
        // Outside the block above because the provider is set before `stats` exists; a SetUp that
        // stopped halfway may already have installed it.
        tarnwick::loading::LoadedXml::setProvider(nullptr);
        GameServerFixture::TearDown();
    }

    // Order matters: confirm() presses the newest entry. The list also keeps the popups alive
    // until TearDown.
    std::shared_ptr<GenericSmallPopup> keep(std::shared_ptr<GenericSmallPopup> p) {
        kept.push_back(p);
        return p;
    }
    // Moves the client's time in steps of 10 ms without sleeping: the ticker counts in
    // milliseconds, the stage in seconds. run(500) makes 50 steps, and run(25) makes 3, thus 30
    // ms. Long runs put the client's clock ahead of real time.
    void run(double ms) {
        for (double t = 0; t < ms; t += 10) {
            ticker.advance(10);
            stage.advanceFrame(0.01, nullptr);
        }
    }
    // Both counts are needed. After a lost answer no call may be pending while a retry is still
    // scheduled, and looking at the pending calls alone would end the wait too early.
    bool idle() {
        auto& db = services::DatabaseService::instance();
        return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
    }
    // A timeout is a fatal failure, but it leaves only this helper; the calling test goes on to
    // its next line.
    void settleWithServer() {
        ASSERT_TRUE(pollUntil([&] { return idle(); }));
    }
    // Closes the last small popup with its main button.
    void confirm() {
        // Needs a popup made by one of the SetUp hooks beforehand. The stage check tells a popup
        // that was made but never shown from a button that does not work.
        auto& p = kept.back();
        ASSERT_NE(p->asset()->stage(), nullptr) << "fixture: the popup is not shown";
        tap(*p->continueBtn()->asset());
    }
    // Taps the object where it shows on the stage, as a player would, and lets half a second pass.
    void tap(const rt::DisplayObject& object) {
        taps.tapCentreOf(object);
        run(500);
    }
    // Looked up anew on each call, since setUser() can replace the model; do not keep the
    // reference across a reload.
    model::User& user() { return *model::UserManager::instance().user(); }
    // Asks the server for the player afresh and compares it with the client's model. Call it after
    // settleWithServer(), or a call still under way makes the two differ.
    void expectTheServersFigures(const char* step) {
        SCOPED_TRACE(step);
        // The answer goes through the same conversion as the client's model did in SetUp, so like
        // is compared with like.
        auto server =
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me})));
        EXPECT_EQ(server.premiumCurrency, user().premiumCurrency);
        EXPECT_EQ(server.gameCurrency, user().gameCurrency);
        // Ink alone has a tolerance, taken from how far run() has parted the two clocks. The other
        // figures must match exactly.
        EXPECT_LE(std::abs(server.energy() - user().energy()), clocks.inkApart())
            << "server " << server.energy() << ", client " << user().energy() << ", clocks "
            << clocks.partedMs() / 1000 << " s apart";
        EXPECT_EQ(server.boughtScenes, user().boughtScenes);
        for (auto id : {"multiplierHint", "swapperHint", "magnifyingGlassHint"}) {
            auto* a = server.getUserItemByName(id);
            auto* b = user().getUserItemByName(id);
            // A missing item counts as 0, so one side without the entry agrees with the other
            // holding an entry of quantity 0.
            EXPECT_EQ(a ? a->quantity : 0, b ? b->quantity : 0) << id;
        }
    }

    // The order of these members counts: `touch` is built on the stage, and `taps` on both, so the
    // stage must be declared first and is destroyed last.
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage, nullptr, 0.01};
    rt::test::StageTaps taps{stage, touch, [this] { run(10); }};
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
    std::unique_ptr<model::UserManagerPlayerStats> stats;
    std::vector<std::shared_ptr<GenericSmallPopup>> kept;
    std::vector<std::shared_ptr<ui::QLMPopup>> parked;
    std::vector<PurchaseList> lists;
    FakePlatform platform;
    double me = 0;
    PartedClocks clocks{ticker};
};

TEST_F(RealmScreensEndToEndTest, BuyStartPurchaseAndReplayAgreeWithTheServer) {
    QLMConstants::NUM_CHAPTERS = 10;
    // A baseline: if this fails, the two sides differed before any purchase.
    expectTheServersFigures("at login");
    // Buy the second scene of chapter 1, locked at appeal 0.
    const data::Scene& teaParty = *data::SceneLibrary::instance().getSceneById("scnteaparty");
    // Roses bought on the platform first, redeemed through the server.
    services::FacebookService::instance().setPlatformClient(&platform);
    // The token comes from the server, and the fake platform then reports it as a completed
    // purchase, so the redemption names one that the server has on record.
    rt::Value token = control("recordPurchase", {me, "premium30"});
    platform.purchases = {{"OK", token.toString(), "premium30"}};
    model::UserManager::instance().checkUnredeemedPurchases();
    settleWithServer();
    // Guards against a change of prices in the sample content, which would otherwise look like a
    // broken purchase.
    ASSERT_GE(user().premiumCurrency, teaParty.premiumCost) << "fixture: the player cannot pay the scene";
    expectTheServersFigures("after the roses");
    auto map = std::make_shared<popups::RealmsMapPopup>();
    QLMPopupManager::instance().showPopup(map);
    run(500);
    auto* button = map->content()->getButton("scnteaparty");
    // The scene must still be locked, as it is the tap on a locked button that brings up the sale
    // question confirmed next.
    ASSERT_TRUE(button && button->locked());
    tap(*button->asset());
    confirm();
    settleWithServer();
    // Checked after the server has answered, so it shows the result of the purchase and not the
    // state during the call.
    EXPECT_FALSE(button->locked());
    expectTheServersFigures("after buyScene");
    map->close();
    run(1000);

    // Start it from the entry screen.
    SceneSelectEvent select(SceneSelectEvent::SELECT_SCENE, teaParty, "FIND");
    auto entry = std::make_shared<hog::HOGEntryScreen>(select);
    bool played = false;
    auto sub = entry->addEventListener(hog::HOGEntryScreen::ON_PLAY, [&](rt::Event&) { played = true; });
    QLMPopupManager::instance().showPopup(entry);
    run(500);
    tap(*entry->playButton()->asset());
    settleWithServer();
    run(1500);
    EXPECT_TRUE(played);
    expectTheServersFigures("after startScene");

    // A rose pack from the results screen, then a replay.
    auto results = std::make_shared<hog::HOGResultsScreen>(
        select, hog::HOGResultsScreen::Play{1000, 10, 10, 0, 0, 1000}, nullptr, nullptr);
    bool replayed = false;
    auto sub2 =
        results->addEventListener(hog::HOGResultsScreen::ON_REPLAY, [&](rt::Event&) { replayed = true; });
    QLMPopupManager::instance().showPopup(results);
    // 1400 steps of simulated time for the results to be revealed; the buttons are used once
    // revealed() holds.
    run(14000);
    ASSERT_TRUE(results->revealed());
    ASSERT_TRUE(results->buyButton(1));
    tap(*results->buyButton(1)->asset());
    confirm();
    settleWithServer();
    expectTheServersFigures("after purchaseItem");
    tap(*results->replayButton()->asset());
    settleWithServer();
    run(100);
    EXPECT_TRUE(replayed);
    expectTheServersFigures("after the replay");
}

TEST_F(RealmScreensEndToEndTest, ARefusalForInkAndALostAnswer) {
    const data::Scene& rabbit = *data::SceneLibrary::instance().getSceneById("scnrabbithole");
    SceneSelectEvent select(SceneSelectEvent::SELECT_SCENE, rabbit, "FIND");
    // The server refuses for lack of ink: the ink list opens and nothing is taken.
    control("injectStatus", {"startScene", "INSUFFICIENT_ENERGY", 1});
    auto results = std::make_shared<hog::HOGResultsScreen>(
        select, hog::HOGResultsScreen::Play{1000, 10, 10, 0, 0, 1000}, nullptr, nullptr);
    QLMPopupManager::instance().showPopup(results);
    run(14000);
    // Read after the long run and right before the tap, so that a change of ink during those 14
    // seconds is not taken for an effect of the refused start.
    int ink = user().energy();
    tap(*results->replayButton()->asset());
    settleWithServer();
    run(100);
    EXPECT_EQ(user().energy(), ink);
    expectTheServersFigures("after a refused start");

    // The answer of a pack purchase is lost: the re-send is answered from the server's journal,
    // charged and credited once on both sides.
    auto entry = std::make_shared<hog::HOGEntryScreen>(select);
    QLMPopupManager::instance().showPopup(entry);
    run(500);
    setFault("purchaseItem=lose*1");
    tap(*entry->buyButton(0).asset());
    confirm();
    // Waits through the re-send as well, because idle() counts scheduled retries. A double charge
    // or credit would then show in the currencies or the item quantities.
    settleWithServer();
    expectTheServersFigures("after a lost purchase answer");
}

// The store's own popups in the hooks, as the root installs them: a bottle poured from the
// out-of-ink popup, a five-pack, a locked scene bought and one refused, and a building's timer
// skipped through its question, each leaving the server and the model equal.
TEST_F(RealmScreensEndToEndTest, TheStoresInkAndRosePopupsAgreeWithTheServer) {
    QLMConstants::NUM_CHAPTERS = 10;
    // From here the screens open the real popups as their overlay(), so this test fetches those
    // and does not use confirm() or `kept`.
    popups::InkAndConfirmationPopups::install(ScreenNeighbours::instance().hooks);
    tarnwick::ui::UiLibraries::setLibrary("SHOP_UI", [&] {
        namespace fs = std::filesystem;
        fs::path built = fs::path(binaryDir()) / "content";
        auto map = nlohmann::json::parse(readFile(built / "asset_map.json"));
        std::string bytes = readFile(built / map.at("art/ui/ShopUI_atf.zip").get<std::string>());
        return rt::anim::Library::fromBytes(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }());
    // The calls below go straight to the server and bypass the client's model, which has to be
    // replaced before the two are compared.
    auto reload = [&] {
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me}))));
    };
    // The fountain is placed now, so that it is still building by the server's clock.
    call("updateUser", {user().xp, 5, 5000, 100, false, false});
    // Fatal on refusal, since the skip at the end of the test needs this tile.
    ASSERT_EQ(codeOf(call("buyAndPlaceTownTile", {"fountain", land(3), land(3), false, false})), "NONE");
    // One bottle: it makes the out-of-ink popup open in its Refill mode, and once poured the
    // client has no such entry and the server holds 0.
    control("seedTown", {me, rt::Value::array(), rt::Value::array(),
                         rt::Value::array({rt::Value::object({{"itemId", "Energy10"}, {"quantity", 1}})})});
    reload();
    expectTheServersFigures("after the seed");

    // Out of ink with a bottle: poured, then the ink is the server's.
    const data::Scene& rabbit = *data::SceneLibrary::instance().getSceneById("scnrabbithole");
    auto entry = std::make_shared<hog::HOGEntryScreen>(
        SceneSelectEvent(SceneSelectEvent::SELECT_SCENE, rabbit, "FIND"));
    QLMPopupManager::instance().showPopup(entry);
    run(500);
    tap(*entry->playButton()->asset());
    // The cast gives null for no overlay or for another kind of popup, so the check below also
    // proves that the right question opened.
    auto ink = std::dynamic_pointer_cast<popups::OutOfInkPopup>(entry->overlay());
    ASSERT_NE(ink, nullptr);
    ASSERT_EQ(ink->mode(), popups::OutOfInkPopup::Mode::Refill);
    tap(*ink->mainBtn()->asset());
    run(1200);
    settleWithServer();
    EXPECT_EQ(user().energy(), 15);
    EXPECT_EQ(user().getUserItemByName("Energy10"), nullptr);
    expectTheServersFigures("after the bottle");
    EXPECT_EQ(held(figures(me), "Energy10"), 0);

    // A five-pack through its rose question.
    tap(*entry->buyButton(0).asset());
    auto pack = std::dynamic_pointer_cast<popups::PowerupSaleConfirmPopup>(entry->overlay());
    ASSERT_NE(pack, nullptr);
    tap(*pack->buyBtn()->asset());
    settleWithServer();
    EXPECT_EQ(held(figures(me), "multiplierHint"), 5);
    expectTheServersFigures("after the five-pack");
    entry->close();
    run(1000);

    // A locked scene bought on the map, and one the server refuses.
    auto map = std::make_shared<popups::RealmsMapPopup>();
    QLMPopupManager::instance().showPopup(map);
    run(500);
    // Serves both the accepted and the refused purchase, so it does not judge the outcome. A
    // failed ASSERT leaves only the lambda.
    auto buyOnMap = [&](const char* sceneId) {
        auto* button = map->content()->getButton(sceneId);
        ASSERT_TRUE(button && button->locked()) << sceneId;
        tap(*button->asset());
        auto question = std::dynamic_pointer_cast<popups::SceneSaleConfirmPopup>(map->overlay());
        ASSERT_NE(question, nullptr);
        tap(*question->buyBtn()->asset());
        settleWithServer();
        run(1000);
    };
    buyOnMap("scnteaparty");
    EXPECT_FALSE(map->content()->getButton("scnteaparty")->locked());
    expectTheServersFigures("after buyScene");
    // Taken after the first purchase, so that its price is not counted against the refused one.
    int roses = user().premiumCurrency;
    control("injectStatus", {"buyScene", "INSUFFICIENT_MONEY", 0});
    buyOnMap("scnqueensgarden");
    // Lifted once the refused purchase has settled, so that the injected status cannot reach a
    // later step.
    control("clearInjected");
    EXPECT_TRUE(map->content()->getButton("scnqueensgarden")->locked());
    EXPECT_EQ(user().premiumCurrency, roses);
    expectTheServersFigures("after a refused buyScene");
    map->close();
    run(1000);

    // The build timer's skip, its opener's side: the question for a player who can pay, then the
    // completion that the player-state manager reports.
    data::TownObjectInfo fountain;
    fountain.id = "fountain";
    fountain.display = "Fountain";
    fountain.premium = true;
    fountain.cost = 4;
    fountain.secondsToBuild = 600;
    fountain.skipCost = 3;
    fountain.appeal = 40;
    // The record is captured by value, so the hook does not depend on the local variable. Other
    // ids give nullopt.
    model::GameNeighbours::instance().hooks.townObject = [fountain](const std::string& id) {
        return id == "fountain" ? std::optional(fountain) : std::nullopt;
    };
    ASSERT_GE(user().premiumCurrency, fountain.skipCost) << "fixture: the player cannot pay the skip";
    auto skip = std::make_shared<popups::SkipBuildTimerPopup>(fountain);
    bool announced = false;
    // Plays the part of the popup's opener: closing it with another choice than OK returns early,
    // leaving `announced` false and the tile unfinished.
    auto skipSub = skip->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [&](rt::Event&) {
        if (skip->choice() != std::optional<std::string>(popups::SkipBuildTimerPopup::OK)) return;
        announced = true;
        // Names the same object and place as the buyAndPlaceTownTile call above, so the completion
        // meets the tile the server already has; 40 is the fountain's appeal.
        model::UserManager::instance().onTownTileBuildPurchased({"fountain", land(3), land(3), false, true},
                                                                40);
    });
    QLMPopupManager::instance().showPopup(skip);
    run(500);
    // Read again just before the tap; with 20 roses here and a skipCost of 3, the check below
    // expects 17.
    roses = user().premiumCurrency;
    tap(*skip->buyBtn()->asset());
    settleWithServer();
    EXPECT_TRUE(announced);
    EXPECT_EQ(user().premiumCurrency, roses - 3);
    ASSERT_NE(user().townTiles.size(), 0u);
    auto* tile = model::UserManager::instance().getTownTileAt(land(3), land(3));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->completedDate.has_value()) << "the server's completion date is kept";
    expectTheServersFigures("after the build skip");
    // The hook is global, so it is emptied for the tests that follow.
    model::GameNeighbours::instance().hooks.townObject = nullptr;
}

}  // namespace
}  // namespace qlmtest
