// The game root's start-up, login and scene road on the compiled content and the platform of
// quillmere-server, with the game server scripted in process: the asset-map rules, the version
// check, the game login's re-sends, a refused automatic login, a returning player's town behind the
// enter button, restart, and the scene road from the town (a quest's way to a scene, the realms
// map, the entry screen's close and the town's rebuild).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RootFixture.h"
#include "com/halcyra/platform/Events/PlatformRemoteEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/PlatformClient.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/analytics/Tracker.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/QLMConfig.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/events/UserEvent.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/NewVersionReleased.h"
#include "qlm/popups/NewspaperPopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/services/LocalSocialExtension.h"
#include "support/EventRecorder.h"

namespace qlmtest {
namespace {

namespace fs = std::filesystem;
using qlm::QLMStage;
using tarnwick::loading::GlobalLoader;

// Drives the game root frame by frame through the fixture and checks what the player, the scripted
// server, the stored state and the shared singletons show of it. A test seeds the storage and the
// configureRoot hook before startScripted, which builds the root, then scripts the server's
// answers on _fake and lets time run with frame, runFor or runUntil. Several table tests stop the
// old root and swap its storage for a row, so that one row's sign-in cannot steer the next. A
// screen that may come and go inside a wait is caught by a flag that stays set once it was seen. A
// wait ahead of a send count or an absence check gives a wrong extra step the time to show itself.
class GameRootEndToEnd : public RootFixture {
protected:
    // The parent directories are made first because ofstream creates a file but not the folders
    // above it. The content is of no interest: the test asks later just whether the file still
    // exists.
    void touchFile(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
};

// Two stored values decide what happens to the device cache: the cacheClearedOnFirstPlay flag and
// lastAssetMap. The cache goes when either is missing, as in "first run" and "no map remembered".
// A changed map keeps the cache and loads the old map next to the new one. An empty map name loads
// nothing and leaves the remembered name as it was.
TEST_F(GameRootEndToEnd, TheAssetMapRulesClearTheCacheAndRememberTheMapBeforeItLoads) {
    struct Row {
        const char* name;
        bool clearedBefore;
        std::optional<std::string> lastMap;
        std::string map;
        bool oldMapLoads;
        bool cacheCleared;
        std::optional<std::string> lastMapAfter;
    } rows[] = {
        {"first run", false, std::nullopt, "asset_map.json", false, true, "asset_map.json"},
        {"same map", true, "asset_map.json", "asset_map.json", false, false, "asset_map.json"},
        {"new map", true, "asset_map_7b6c53b176.json", "asset_map.json", true, false, "asset_map.json"},
        {"no map remembered", true, std::nullopt, "asset_map.json", false, true, "asset_map.json"},
        {"empty map", true, "asset_map.json", "", false, false, "asset_map.json"},
    };
    // Take the row "new map": storage holds asset_map_7b6c53b176.json and the server names
    // asset_map.json. After one frame lastAssetMap is already asset_map.json, both ASSET_MAP and
    // ASSET_MAP_OLD are queued, and the marker file is still on disk.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stopRoot();
        // The storage file is named after the row, so the rows share no stored flags. Seeding has
        // to be finished before startScripted, because the rules are applied in the first frame.
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string(row.name) + ".json"));
        if (row.clearedBefore) _storage->set("quillmereState", "cacheClearedOnFirstPlay", true);
        if (row.lastMap) _storage->set("quillmereState", "lastAssetMap", *row.lastMap);
        // The marker stands for the cached files: it lies inside the versioned cache directory, so
        // clearing the cache removes it. It must exist before the start, or the later check for
        // its absence would pass without proving anything.
        fs::path marker = _dir / "device-cache" / "quillmere" / "1.0.0" / "marker.txt";
        touchFile(marker);
        startScripted(row.map);
        frame();  // the settings' answer, nothing downloaded yet
        // A missing entry comes back as an empty optional, which is carried over as nullopt, so
        // "nothing stored" and "an empty name stored" would compare as different.
        auto last = _storage->get("quillmereState", "lastAssetMap");
        EXPECT_EQ(last ? std::optional<std::string>(last->get<std::string>()) : std::nullopt,
                  row.lastMapAfter);
        auto& loader = GlobalLoader::instance();
        // isAdded is asked rather than isLoaded, since after a single frame the maps are queued
        // but not yet downloaded. That is also what proves the name was remembered ahead of the
        // load.
        EXPECT_EQ(loader.isAdded("ASSET_MAP"), !row.map.empty());
        EXPECT_EQ(loader.isAdded("ASSET_MAP_OLD"), row.oldMapLoads);
        EXPECT_EQ(!fs::exists(marker), row.cacheCleared);
        // The flag is expected in all five rows: four start with it set, and the first run has to
        // set it itself, or the next start would clear the cache again.
        EXPECT_EQ(_storage->get("quillmereState", "cacheClearedOnFirstPlay"), nlohmann::json(true));
    }
}

// The second argument is the minimum version the scripted server asks for, and 9.0.0 lies above
// the client's own. The start has to end at the notice: no init group, no login prompt, and the
// loading screen out of the way.
TEST_F(GameRootEndToEnd, AClientOlderThanTheServersMinimumStopsAtTheUpdateNotice) {
    startScripted("asset_map.json", "9.0.0");
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::NewVersionReleased>() != nullptr; }))
        << "no update notice";
    // The checks below are about things that must not happen, so the root gets four more seconds
    // in which a start that had wrongly gone on would reach the strings or the prompt.
    runFor(4000);
    EXPECT_FALSE(_root->localizationLoaded()) << "the init group was requested";
    EXPECT_EQ(current<qlm::popups::FirstTimeSelectionPopup>(), nullptr);
    EXPECT_FALSE(QLMStage::loadingScreen()->display()->visible());
}

// One login send plus three re-sends makes four at most. With four errors the fourth send uses up
// the last error and the login error shows. With three errors the fourth send gets the player. An
// answer that arrives without an error code but holds no player is final and is not sent again, so
// the count stays at 1.
TEST_F(GameRootEndToEnd, TheGameLoginIsResentThreeTimesAndThenShowsTheLoginError) {
    struct Row {
        const char* name;
        int errors;
        bool record;
        size_t sends;
        bool signedIn;
    } rows[] = {
        {"four errors", 4, true, 4, false},
        {"three errors then the player", 3, true, 4, true},
        {"an answer without a player", 0, false, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string(row.name) + ".json"));
        startScripted();
        // Answers are used up in the order they are queued, so the errors must go in before the
        // closing answer. In the row "four errors" the player record stays in the queue unused,
        // which a fifth send would reveal by signing the player in.
        if (row.errors) _fake->answer("login", FakeRemoteEndpoint::envelope("DATABASE_ERROR"), row.errors);
        // The row without a record answers with the code NONE and the number 5 as its data: a
        // well-formed reply that cannot be read as a player.
        _fake->answer("login",
                      row.record ? player(false) : FakeRemoteEndpoint::envelope("NONE", rt::Value(5)));
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        // Either ending stops the wait, and its result is left unchecked on purpose: the
        // expectations below tell which of the two came about.
        runUntil([&] {
            return current<qlm::popups::LoadingErrorPopup>() != nullptr ||
                   qlm::model::UserManager::instance().user() != nullptr;
        });
        // Another half second lets a re-send beyond the limit go out before the sends are counted.
        runFor(500);
        EXPECT_EQ(_fake->sentCount("login"), row.sends);
        EXPECT_EQ(qlm::model::UserManager::instance().user() != nullptr, row.signedIn);
        auto* error = current<qlm::popups::LoadingErrorPopup>();
        EXPECT_EQ(error != nullptr, !row.signedIn);
        // The popup pointer is null in the row that signs in, so its title is read just where the
        // popup is there.
        if (error) {
            EXPECT_NE(error->titleTxt()->text().find("sign in"), std::string::npos)
                << error->titleTxt()->text();
        }
        // However many logins failed, one reload waits for the platform session's end.
        auto* platform = halcyra::platform::P2::instance().platform();
        ASSERT_NE(platform, nullptr);
        // The number of errors is used as a yes or no here: both 4 and 3 errors must leave exactly
        // one listener, and 0 errors none. A listener added per failed send would show up as 3 or
        // 4.
        EXPECT_EQ(platform->listenerCount(halcyra::platform::P2::PLATFORM_SESSION_EXPIRED),
                  row.errors ? 1 : 0);
    }
}

// The storage is made to look like an earlier sign-in by e-mail, so the root tries that login by
// itself before it asks the player. When the platform refuses it, the start falls back to the
// prompt.
TEST_F(GameRootEndToEnd, ARefusedAutomaticLoginOpensThePrompt) {
    _storage->set("quillmereState", "signedIn", "noFacebook");
    _storage->set("quillmereState", "email", "nobody@example.com");
    _storage->set("quillmereState", "guid", "00000000-0000-0000-0000-000000000000");
    startScripted();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }))
        << "the prompt never opened";
    // The root must not take this for a first login merely because the prompt is open: there was a
    // remembered path.
    EXPECT_FALSE(_root->firstLogin());
    // The game login comes after a successful platform login, so a refusal by the platform must
    // leave the game server without a login call.
    EXPECT_EQ(_fake->sentCount("login"), 0u);
    EXPECT_EQ(_storage->get("quillmereState", "signedIn"), nlohmann::json("noFacebook"))
        << "the remembered path is kept for the next start";
}

// The splash picture lies over the whole stage from the root's construction until the first screen
// of the start: the intro video, the town's loading screen of a remembered login, the first-login
// prompt after a failed video, or the connection-lost screen.
// A root whose construction throws part-way is no root: the game can build the next one.
TEST_F(GameRootEndToEnd, ARootWhoseConstructionThrowsLeavesNoRootBehind) {
    // The root reads its clock once while it builds; this clock fails that first reading.
    struct FailingClock : tarnwick::core::ManualFrameTicker {
        double nowMs() const override { throw std::runtime_error("the clock cannot be read"); }
    } failing;
    // The hook hands the root a pointer to the local clock, so the clock has to outlive the
    // attempt to build the root.
    configureRoot = [&](QLMStage::Environment& env) { env.ticker = &failing; };
    EXPECT_THROW(startScripted(), std::runtime_error);
    // The stage's registration is what a throw half-way could leave behind. If it stayed, exists()
    // would go on answering for a root that was never finished.
    EXPECT_FALSE(QLMStage::exists()) << "the half-built root stayed the game's root";
    // Without this reset the second start would be given the failing clock again and throw like
    // the first.
    configureRoot = nullptr;
    startScripted();
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }));
}

// Four ways out of the splash are tried, told apart by the bytes given as the intro video and by
// the stored login. The row with the remembered login comes last because it writes to the storage,
// which the rows share here; placed earlier, it would turn the rows after it into remembered
// logins too.
TEST_F(GameRootEndToEnd, TheSplashCoversTheStageUntilTheFirstScreen) {
    // The picture is one flat colour, so it can be stretched to the stage's size and still be
    // recognised by a single pixel.
    auto picture = rt::ImageCodec::encodePng(rt::Bitmap(64, 36, 0xFF3040A0));
    struct Row {
        const char* name;
        std::string video;
        bool remembered;
        bool loseConnection;
    } rows[] = {
        {"a newcomer: until the intro video shows", "QLMVIDEO 640 360 2000\n", false, false},
        {"a video that fails: until the first-login prompt", "not a video\n", false, false},
        {"a video that never starts: until the connection-lost screen", "QLMVIDEO", false, true},
        {"a remembered login: until the loader library is in", "QLMVIDEO 640 360 2000\n", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.remembered) {
            _storage->set("quillmereState", "signedIn", "noFacebook");
            _storage->set("quillmereState", "email", "nobody@example.com");
        }
        // The hook refers to this pass's row and picture, and is replaced on the next pass before
        // another root is built.
        configureRoot = [&](QLMStage::Environment& env) {
            env.splashPicture = picture;
            env.introVideo.assign(row.video.begin(), row.video.end());
        };
        startScripted();
        // The picture is fetched once and kept in a local, because the root's own answer turns
        // null when the splash goes, while its parent still has to be checked after that.
        auto splash = _root->splash();
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(_root->splashShown());
        // The splash hangs in the native overlay and not in one of the root's layers, which is how
        // it can cover the whole stage while the layers are still being built.
        EXPECT_EQ(splash->parent(), &stage.nativeOverlay());
        EXPECT_FLOAT_EQ(splash->width(), static_cast<float>(stage.stageWidth()));
        EXPECT_FLOAT_EQ(splash->height(), static_cast<float>(stage.stageHeight()));
        if (row.loseConnection) {
            // The connection-lost screen is made from the loader library, so the failure is
            // reported after the library has arrived. The half second that follows shows that the
            // library alone does not take the splash away when the video has not started.
            ASSERT_TRUE(runUntil([&] { return _root->loaderLibrary() != nullptr; }));
            runFor(500);
            ASSERT_TRUE(_root->splashShown()) << "the video stand-in was to keep the splash up";
            qlm::popups::ConnectionLostPopup::trackLoadingError();
        }
        ASSERT_TRUE(runUntil([&] { return !_root->splashShown(); })) << "the splash never went";
        EXPECT_EQ(_root->splash(), nullptr);
        // The root forgetting the picture is not enough: it must also have left the overlay, or it
        // would go on covering the game.
        EXPECT_EQ(splash->parent(), nullptr);
        if (row.remembered) {
            // A remembered login goes straight to the loading screen, so the intro video has no
            // place on the stage.
            EXPECT_FALSE(_root->videoOnStage());
        } else if (row.loseConnection) {
            // This case has to be asked before the one below: its video also begins with QLMVIDEO,
            // but it never starts, and the prefix test would wrongly expect it on the stage.
            EXPECT_TRUE(qlm::popups::ConnectionLostPopup::isInstantiated());
        } else if (row.video.rfind("QLMVIDEO", 0) == 0) {
            // rfind with position 0 looks for the word at the very start of the text, so it is a
            // plain prefix test: "QLMVIDEO 640 360 2000" passes and "not a video" does not.
            EXPECT_TRUE(_root->videoOnStage());
            // What the stand-in shows while the video plays is the splash picture, not black.
            auto backend = rt::SdlRenderBackend::headless();
            stage.render(*backend);
            EXPECT_EQ(backend->readPixels().getPixel(stage.stageWidth() / 2, stage.stageHeight() / 2),
                      0xFF3040A0u);
            // The backend ends with this branch, so the stage lets go of the painter it made for
            // it before later frames are drawn.
            stage.releasePainter();
        } else {
            EXPECT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }));
        }
        stopRoot();
    }
    // A picture that does not decode shows no splash, and the start goes on to the prompt.
    _storage->remove("quillmereState", "signedIn");
    configureRoot = [](QLMStage::Environment& env) { env.splashPicture = {1, 2, 3}; };
    startScripted();
    EXPECT_EQ(_root->splash(), nullptr);
    EXPECT_EQ(stage.nativeOverlay().numChildren(), 0);
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }));
}

// The three groups are looked up by name because the town needs them loaded before it can be
// entered; a group left out of the request would otherwise show up much later, as a missing part
// of the town.
TEST_F(GameRootEndToEnd, AReturningPlayerGetsTheTownBehindTheEnterButton) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    ASSERT_NE(_root->isoGame(), nullptr);
    EXPECT_NE(_root->isoGame()->isoEngine(), nullptr);
    ASSERT_NE(_root->isoHUD(), nullptr);
    EXPECT_EQ(_root->isoHUD()->asset()->parent(), _root->uiLayer());
    EXPECT_TRUE(_root->isoLayer()->visible());
    for (const char* group : {"ISO_CONFIG_XML", "SHOP_UI", "ISO_HUD"}) {
        SCOPED_TRACE(group);
        EXPECT_TRUE(GlobalLoader::instance().isLoaded(group)) << "its group was not requested";
    }
    EXPECT_EQ(_fake->sentCount("startScene"), 0u) << "a returning player has no first scene";
    // The loading screen's library is the program's own, loaded once.
    EXPECT_EQ(GlobalLoader::instance().getLoadingItem("LOADING_SCREEN"), nullptr);
    EXPECT_EQ(tarnwick::ui::UiLibraries::library("LOADING_SCREEN"), _root->loaderLibrary());
    RootFixture::shot("game_root_town");
}

// What the screens call of the root goes through the links it sets as it starts: once the town is
// up, every link is there, but for those whose absence the screens answer with their own default.
TEST_F(GameRootEndToEnd, OnceStartedTheRootHasSetEveryLinkTheScreensUse) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    const auto& screens = qlm::popups::ScreenNeighbours::instance().hooks;
    const auto& game = qlm::model::GameNeighbours::instance().hooks;
    const auto& purchases = qlm::popups::PurchaseRoot::instance();
    struct Link {
        const char* name;
        bool set;
    } links[] = {
        {"screens.showRealmsMap", bool(screens.showRealmsMap)},
        {"screens.version", bool(screens.version)},
        {"screens.showPurchaseList", bool(screens.showPurchaseList)},
        {"screens.cantAfford", bool(screens.cantAfford)},
        {"screens.sceneSaleConfirm", bool(screens.sceneSaleConfirm)},
        {"screens.powerupSaleConfirm", bool(screens.powerupSaleConfirm)},
        {"screens.outOfInk", bool(screens.outOfInk)},
        {"screens.freeRefill", bool(screens.freeRefill)},
        {"screens.platformSwitchReminder", bool(screens.platformSwitchReminder)},
        {"screens.leaderboard", bool(screens.leaderboard)},
        {"screens.shareChapterComplete", bool(screens.shareChapterComplete)},
        {"screens.townCatalogue", bool(screens.townCatalogue)},
        {"screens.townObjectIcon", bool(screens.townObjectIcon)},
        {"screens.tutorialActive", bool(screens.tutorialActive)},
        {"game.announceOnRoot", bool(game.announceOnRoot)},
        {"game.questDispatch", bool(game.questDispatch)},
        {"game.showSceneUnlocked", bool(game.showSceneUnlocked)},
        {"game.showRealmsMap", bool(game.showRealmsMap)},
        {"game.playSound", bool(game.playSound)},
        {"game.showSmallPopup", bool(game.showSmallPopup)},
        {"game.showRosesPurchased", bool(game.showRosesPurchased)},
        {"game.townObject", bool(game.townObject)},
        {"game.platform", bool(game.platform)},
        {"purchases.setPurchasePopupShowing", bool(purchases.setPurchasePopupShowing)},
        {"purchases.showRealmsMap", bool(purchases.showRealmsMap)},
        {"purchases.isRealmsMap", bool(purchases.isRealmsMap)},
        {"purchases.dispatchOnRoot", bool(purchases.dispatchOnRoot)},
    };
    for (const auto& link : links) EXPECT_TRUE(link.set) << link.name << " is not set";
    // The town HUD's links left unset read the root; a purchase left unset goes to the platform.
    auto& town = qlm::iso::IsoHUDNeighbours::instance();
    // These five are asked through the neighbours' own functions, not through their hooks, so the
    // check covers the default path: with no link set, the answer must be the root's very own
    // object.
    EXPECT_EQ(town.engine(), _root->isoGame()->isoEngine().get());
    EXPECT_TRUE(town.hud() == _root->isoHUD());
    // Both sides are compared as EventDispatcher pointers, since that is the type in which the
    // neighbours hand out the root.
    EXPECT_EQ(town.root(), static_cast<rt::EventDispatcher*>(_root.get()));
    EXPECT_EQ(town.questEngine(), _root->questEngine());
    EXPECT_NE(town.loadingScreen(), nullptr);
    EXPECT_FALSE(town.sceneRunning());
    // The catalogue is the town's, in its order.
    ASSERT_TRUE(screens.townCatalogue);
    auto catalogue = screens.townCatalogue();
    ASSERT_FALSE(catalogue.empty());
    // At least one object must not be premium, which shows that the flag is filled in from the
    // town's data and not set alike for the whole list.
    EXPECT_TRUE(std::any_of(catalogue.begin(), catalogue.end(), [](const auto& o) { return !o.premium; }));
}

// A restart has to put the root back to where it stood before the login. It is done twice in a
// row, because the second one meets a root without a town, a user or a scene, and must end in the
// same state.
TEST_F(GameRootEndToEnd, RestartEmptiesTheLayersAndKeepsTheLoadingScreenBelowThePopups) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto& juggler = tarnwick::ui::StageContext::juggler();
    bool fired = false;
    // The delayed call is planted before the first restart. It must be dropped with everything
    // else, as a call left over from the old session would act on objects that are gone.
    juggler.delayCall([&] { fired = true; }, 1.0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first restart" : "second restart");
        _root->restart();
        runFor(100);
        for (auto* layer : {static_cast<rt::DisplayObjectContainer*>(_root->isoLayer()),
                            static_cast<rt::DisplayObjectContainer*>(_root->hogLayer()), _root->uiLayer(),
                            static_cast<rt::DisplayObjectContainer*>(_root->popupLayer())})
            EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_EQ(_root->questEngine(), nullptr);
        EXPECT_EQ(_root->hogController(), nullptr);
        EXPECT_EQ(_root->isoGame(), nullptr);
        EXPECT_EQ(_root->isoHUD(), nullptr);
        EXPECT_EQ(qlm::model::UserManager::instance().user(), nullptr);
        // Both counters are compared with a fixed 2 after either restart: they must be set anew
        // and neither carry on from the last session nor add up.
        EXPECT_EQ(_root->initCounter(), 2);
        EXPECT_EQ(_root->startInHogCount(), 2);
        auto cover = QLMStage::loadingScreen()->display();
        // The parent is asserted first because an index is meaningful just for a child of that
        // container. After that, the loading screen's index plus one must be the popup layer's: it
        // lies directly beneath the popups, with no layer in between.
        ASSERT_EQ(cover->parent(), _root->display().get());
        EXPECT_EQ(_root->display()->getChildIndex(cover.get()) + 1,
                  _root->display()->getChildIndex(_root->popupLayer()));
    }
    // With the two waits of 100 ms in the loop this makes 1700 ms since the call was planted, well
    // past its delay of one second.
    runFor(1500);
    EXPECT_FALSE(fired) << "a delayed call outlived the restart";
}

// A quest leads straight to the scene's entry screen, and closing that screen has to bring the
// town back. The recorder listens from before the scene is entered, so the two town events are
// caught in their order and an extra one would raise the count.
TEST_F(GameRootEndToEnd, AQuestsWayToASceneSkipsTheMapAndTheEntryScreensCloseRebuildsTheTown) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownPastTheTutorialsQuest());
    rt::test::EventRecorder events;
    events.listen(*_root, QLMStage::ISO_REACTIVATE);
    events.listen(*_root, QLMStage::ISO_ASSETS_RELOADED);
    bool mapShown = false;
    int watched = 0;
    // The map is looked for in every frame, because the helper below runs many frames of its own:
    // a map that opened and closed in between would be gone by the time it returns.
    auto mapWatch = stage.addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) {
        ++watched;
        mapShown = mapShown || current<qlm::popups::RealmsMapPopup>() != nullptr;
    });
    ASSERT_NO_FATAL_FAILURE(questWayToTheScene());
    // If the listener had never run, mapShown would be false for the wrong reason. This makes sure
    // the watch was really at work.
    ASSERT_GT(watched, 0) << "fixture: the map's watch saw no frame";
    EXPECT_FALSE(mapShown);
    EXPECT_FALSE(_root->isoLayer()->visible());
    ASSERT_NE(_root->hogController(), nullptr);
    EXPECT_FALSE(_root->hogController()->hudContainer()->visible()) << "the scene HUD waits for play";
    // A name the scene HUD and the town HUD's frame might both answer: the scene HUD's comes first.
    auto* hud = dynamic_cast<qlm::hog::HiddenObjectHUD*>(_root->hogController()->hud());
    ASSERT_NE(hud, nullptr) << "the root gave the scene another HUD";
    ASSERT_NE(hud->homeButton(), nullptr);
    // getButton finds a button by name across the HUDs, and the scene's must win while a scene is
    // up. An unknown name gives null, not an error.
    EXPECT_EQ(_root->getButton("homeBtn"), hud->homeButton()->asset().get());
    EXPECT_EQ(_root->getButton("no_such_button"), nullptr);
    RootFixture::shot("game_root_entry");

    runFor(600);
    ASSERT_NO_FATAL_FAILURE(tapTheStripsClose());
    // Three things have to hold together: the scene's controller is gone, the town layer is
    // visible again and the loading is over. Any one of them alone can come true while the rebuild
    // is still under way.
    ASSERT_TRUE(runUntil([&] {
        return _root->hogController() == nullptr && _root->isoLayer()->visible() &&
               !QLMStage::loadingScreen()->isLoading();
    })) << "the town was not rebuilt: controller "
        << (_root->hogController() != nullptr) << " town shown " << _root->isoLayer()->visible()
        << " loading " << QLMStage::loadingScreen()->isLoading();
    EXPECT_EQ(QLMStage::hogEntryScreen(), nullptr);
    ASSERT_EQ(events.lines().size(), 2u);
    // A recorded line begins with the event's type and a space. Including the space in the prefix
    // keeps a longer type that merely starts the same way from matching. The order counts: the
    // town is reactivated first and its assets are reported reloaded after that.
    EXPECT_EQ(events.lines()[0].rfind(std::string(QLMStage::ISO_REACTIVATE) + " ", 0), 0u);
    EXPECT_EQ(events.lines()[1].rfind(std::string(QLMStage::ISO_ASSETS_RELOADED) + " ", 0), 0u);
    EXPECT_NE(_root->isoHUD(), nullptr);

    // Without a scene the realms map opens.
    qlm::popups::events::QuestDetailsSelectEvent toMap(
        qlm::popups::events::QuestDetailsSelectEvent::TASK_GOTO_MAP, "q2", true);
    // The event is handed over directly and not dispatched, with the quest "q2" and the task to go
    // to the map. The popup has a limit of 200 to become current; on failure the message names the
    // popup in its place and the length of the queue.
    _root->showRealmsMap(&toMap);
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::RealmsMapPopup>() != nullptr; }, 200))
        << "current popup: "
        << (qlm::ui::QLMPopupManager::instance().currentPopup()
                ? typeid(*qlm::ui::QLMPopupManager::instance().currentPopup()).name()
                : "none")
        << ", queued " << qlm::ui::QLMPopupManager::instance().numPopups();
}

}  // namespace
}  // namespace qlmtest

namespace qlmtest {
namespace {

// A replay throws away the scene's controller and builds a new one, but goes directly into play.
// Running it twice shows that a scene which was itself a replay can be replayed as well.
TEST_F(GameRootEndToEnd, AReplayLoadsTheSceneAgainWithoutTheEntryScreenTwice) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
    ASSERT_NO_FATAL_FAILURE(tapPlayOnTheEntryScreen());
    ASSERT_TRUE(runUntil([&] {
        return _root->hogController() && _root->hogController()->hog() &&
               _root->hogController()->hudContainer()->visible();
    })) << "play did not start with the scene HUD";
    for (int replay = 1; replay <= 2; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay));
        // The old controller's address is kept for comparison only and must not be used after the
        // replay, when the object may be gone.
        auto* before = _root->hogController();
        winTheScene();
        ASSERT_TRUE(runUntil([&] { return current<qlm::hog::HOGResultsScreen>() != nullptr; }));
        auto* results = current<qlm::hog::HOGResultsScreen>();
        // The results are revealed over time and the replay button is needed after that. The
        // outcome of this wait is not checked; the assertion on the button catches a screen that
        // did not get that far.
        runUntil([&] { return results->revealed(); }, 2000);
        ASSERT_NE(results->replayButton(), nullptr);
        tapCentreOf(*results->replayButton()->asset());
        bool entryShown = false;
        // The new start is recognised by a controller that differs from the old one, has its
        // scene, and is no longer loading. The entry screen is watched on the way, since it could
        // have shown briefly and closed again.
        ASSERT_TRUE(runUntil([&] {
            entryShown = entryShown || current<qlm::hog::HOGEntryScreen>() != nullptr;
            auto* c = _root->hogController();
            return c && c != before && c->hog() && !QLMStage::loadingScreen()->isLoading();
        })) << "the scene did not start again";
        EXPECT_FALSE(entryShown);
        // A replay starts in play at once, so unlike on the first way in, where the HUD waits
        // behind the entry screen, it must be visible here.
        EXPECT_TRUE(_root->hogController()->hudContainer()->visible());
        EXPECT_FALSE(_root->isoLayer()->visible());
    }
}

}  // namespace
}  // namespace qlmtest

namespace qlmtest {
namespace {

// What decides is the fault's code: a fault the server sent back means it was reached, and an
// event without a fault says nothing about the connection. The row that opens the screen stands
// last, because nothing in the loop closes it and the rows after it would find it open.
TEST_F(GameRootEndToEnd, OnlyAPlatformMessageThatCouldNotBeSentWaitsOnTheConnectionLostScreen) {
    startScripted();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }))
        << "the prompt never opened";
    struct Row {
        const char* name;
        std::optional<std::string> code;
        bool shown;
    } rows[] = {
        {"a fault the server answered", std::string("Server.Processing"), false},
        {"an event without a fault", std::nullopt, false},
        {"a message that could not be sent", std::string(rt::Fault::CLIENT_ERROR_MESSAGE_SEND), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* client = halcyra::platform::P2::instance().platform();
        ASSERT_NE(client, nullptr);
        // The token identifies the message that failed. The same object goes into the event and
        // into the check below, so the screen must be waiting for this very message and not just
        // for some message.
        auto token = std::make_shared<rt::AsyncToken>("keepAlive", std::vector<rt::Value>{}, "m-1");
        std::optional<rt::Fault> fault;
        if (row.code) {
            fault = rt::Fault{};
            fault->faultCode = *row.code;
        }
        halcyra::platform::PlatformRemoteEvent event(
            halcyra::platform::PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, fault, 0,
            halcyra::platform::makeHandler([](const rt::Value&) {}), token, token);
        client->dispatchEvent(event);
        runFor(100);
        EXPECT_EQ(qlm::popups::ConnectionLostPopup::isInstantiated(), row.shown);
        if (row.shown) {
            EXPECT_TRUE(qlm::popups::ConnectionLostPopup::isTrackingPlatform(token));
        }
    }
}

// One call on the way to the town fails once with a connection fault. The connection-lost screen
// sends it again, and the loading goes on from there instead of starting over.
TEST_F(GameRootEndToEnd, AGameCallThatCannotReachTheServerWaitsOnTheConnectionLostScreenAndTheRoadGoesOn) {
    startScripted();
    _fake->always("login", player(true, {"q_ch1_intro"}));
    // The fault is scripted for a single send, so the re-send gets the fake's regular answer. This
    // gives the two sends counted at the end: one lost, one answered.
    _fake->fail("messageCenterInitialize", FakeRemoteEndpoint::connectionFault(), 1);
    ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
    bool shown = false;
    // The screen opens and closes again before the enter button appears, so it is noted while the
    // frames run; asked afterwards it would be gone.
    ASSERT_TRUE(runUntil([&] {
        shown = shown || qlm::popups::ConnectionLostPopup::isInstantiated();
        return QLMStage::loadingScreen()->enterButtonVisible();
    })) << "the town never came after the re-send";
    EXPECT_TRUE(shown) << "the failed call never reached the connection-lost screen";
    runFor(500);
    EXPECT_FALSE(qlm::popups::ConnectionLostPopup::isInstantiated()) << "the screen outlived the answer";
    EXPECT_EQ(_fake->sentCount("messageCenterInitialize"), 2u);
    // One send of this call shows that the re-send repeated just the lost message and not the
    // chain of calls around it.
    EXPECT_EQ(_fake->sentCount("getStaffingRequirements"), 1u);
}

// The start's first call fails in the first frame, before the root announces its loader library:
// the connection-lost screen, made from that library, shows all the same (the library is read with
// the root), and the re-send's answer lets the start go on to the first-login prompt.
TEST_F(GameRootEndToEnd, AGameCallLostInTheFirstFrameWaitsOnTheConnectionLostScreen) {
    startScripted();
    // The failure has to be scripted between the start and the first frame, because the settings
    // are asked for in that frame.
    _fake->fail("getSettings", FakeRemoteEndpoint::connectionFault(), 1);
    ASSERT_NO_THROW(frame()) << "the first frame ended the client";
    EXPECT_TRUE(qlm::popups::ConnectionLostPopup::isInstantiated());
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }))
        << "the start did not go on after the re-send";
    EXPECT_FALSE(qlm::popups::ConnectionLostPopup::isInstantiated()) << "the screen outlived the answer";
    EXPECT_EQ(_fake->sentCount("getSettings"), 2u);
}

// No root is started: the function works on the value it is given. The text must be a number from
// end to end, so "12abc" is refused and not read as 12. 99999999999 would fit the int64_t of the
// result, so a lower limit applies. Negative, absent and empty input give no request.
TEST_F(GameRootEndToEnd, ASocialRequestIsReadFromTheStartParameters) {
    struct Row {
        const char* name;
        rt::Value parameters;
        std::optional<int64_t> request;
    } rows[] = {
        {"digits", rt::Value::object({{"socreq", "4711"}}), 4711},
        {"a number", rt::Value::object({{"socreq", 12}}), 12},
        {"not a number", rt::Value::object({{"socreq", "12abc"}}), std::nullopt},
        {"negative", rt::Value::object({{"socreq", -3}}), std::nullopt},
        {"too large", rt::Value::object({{"socreq", "99999999999"}}), std::nullopt},
        {"absent", rt::Value::object({{"accessToken", "x"}}), std::nullopt},
        {"no parameters", rt::Value(), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QLMStage::socialRequestNumber(row.parameters), row.request);
    }
}

// Counts what an analytics tracker is given.
class CountingTracker : public tarnwick::analytics::Tracker {
public:
    // Both arguments are ignored: whatever reaches the tracker counts as one, so a silenced player
    // must leave the number unchanged.
    void track(tarnwick::analytics::AnalyticsEvent&, bool) override { ++events; }
    int events = 0;
};

// The game login needs both the strings and the platform login, and whichever arrives second has
// to send it. The two blocks force the two orders. The second also shows that the fake starts its
// counts anew with each start: it expects 0 sends although the first block made one.
TEST_F(GameRootEndToEnd, TheTwoChainsMeetInEitherOrderAndTheGameLoginGoesOnce) {
    {
        SCOPED_TRACE("the strings before the platform: a first start");
        startScripted();
        _fake->always("login", player(true, {"q_ch1_intro"}));
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }));
        EXPECT_TRUE(_root->localizationLoaded()) << "the prompt opened before the strings";
        runFor(600);
        tapCentreOf(*current<qlm::popups::FirstTimeSelectionPopup>()->playBtn()->asset());
        ASSERT_TRUE(runUntil([&] { return qlm::model::UserManager::instance().user() != nullptr; }));
        // If the chain that arrives later sent a login of its own, it would go out in this second
        // and make the count 2.
        runFor(1000);
        EXPECT_EQ(_fake->sentCount("login"), 1u);
    }
    {
        SCOPED_TRACE("the platform before the strings: the stored device signs in while the settings wait");
        stopRoot();
        // The first block's sign-in is read back from the stored file. It lets the platform login
        // go ahead without a prompt, which is the only way it can overtake the strings.
        _storage = std::make_unique<rt::LocalStorage>(_dir / "storage.json");
        // The hold must be in place before the start, or the settings would be answered in the
        // first frames and the strings could come first.
        holdGameAnswers = true;
        startScripted();
        _fake->always("login", player(true, {"q_ch1_intro"}));
        // finishLoginOnLocLoad turns true when the platform login is done and the strings are not:
        // it is the note that the game login is still owed. Once the strings are in, the login is
        // sent and the note is cleared, which is checked at the end.
        ASSERT_TRUE(runUntil([&] { return _root->finishLoginOnLocLoad(); }))
            << "the platform login never came ahead of the strings";
        EXPECT_FALSE(_root->localizationLoaded());
        EXPECT_EQ(_fake->sentCount("login"), 0u) << "the game login went before the strings";
        holdGameAnswers = false;
        ASSERT_TRUE(runUntil([&] { return qlm::model::UserManager::instance().user() != nullptr; }));
        runFor(1000);
        EXPECT_EQ(_fake->sentCount("login"), 1u);
        EXPECT_FALSE(_root->finishLoginOnLocLoad());
    }
}

// Cancelling is not an error and leaves nothing behind: no stored sign-in, no open session and no
// game login. The first prompt and one after each of two cancels make three.
TEST_F(GameRootEndToEnd, ASocialLoginCancelledTwiceShowsThePromptThreeTimes) {
    rt::LocalSocialExtension social(deviceCalls);
    configureRoot = [&](QLMStage::Environment& env) { env.social = &social; };
    startScripted();
    std::vector<const qlm::popups::FirstTimeSelectionPopup*> prompts;
    // Waits for a prompt that is another object than the last one seen. The same popup is met
    // again frame after frame, so a pointer is added just when it differs from the last, and the
    // wait ends when the list has grown by one.
    auto nextPrompt = [&] {
        size_t before = prompts.size();
        return runUntil([&] {
            auto* p = current<qlm::popups::FirstTimeSelectionPopup>();
            if (p && (prompts.empty() || prompts.back() != p)) prompts.push_back(p);
            return prompts.size() > before;
        });
    };
    ASSERT_TRUE(nextPrompt()) << "the prompt never opened";
    for (int cancel = 1; cancel <= 2; ++cancel) {
        SCOPED_TRACE("cancel " + std::to_string(cancel));
        // The outcome is set for one login and has to be set before the tap that starts it, so it
        // is repeated in each round.
        social.scriptNextLogin(rt::SocialExtension::LoginOutcome::Cancel);
        runFor(600);
        tapCentreOf(*current<qlm::popups::FirstTimeSelectionPopup>()->facebookBtn()->asset());
        ASSERT_TRUE(nextPrompt()) << "the prompt did not come back";
    }
    EXPECT_EQ(prompts.size(), 3u);
    EXPECT_FALSE(_storage->get("quillmereState", "signedIn").has_value());
    EXPECT_FALSE(social.isSessionOpen());
    EXPECT_EQ(_fake->sentCount("login"), 0u);
}

// Being on the list is known from the player's record, so events from before the login may still
// be sent. The count is taken at the moment the login is announced and compared with the count
// once the town is ready.
TEST_F(GameRootEndToEnd, APlayerOnTheBlackListSendsNoAnalyticsAfterTheLogin) {
    struct Row {
        const char* name;
        std::string socialId;
        bool silent;
    } rows[] = {
        {"on the list", QLMStage::ANALYTICS_BLACKLIST.front(), true},
        {"not on the list", "100000000000000001", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string(row.name) + ".json"));
        startScripted();
        ASSERT_FALSE(qlm::QLMConfig::DEBUG_MODE) << "fixture: the platform's address names a debug host";
        rt::Value record = player(true, {"q_ch1_intro"});
        // The id is written into the record before the record is scripted as the answer, so the
        // login brings it along.
        record.get("data").set("socialId", row.socialId);
        _fake->always("login", record);
        auto tracker = std::make_shared<CountingTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        // -1 cannot be a count, so it tells "the login was never announced" apart from "announced
        // with 0 events so far".
        int atLogin = -1;
        auto sub =
            _root->addEventListener(QLMStage::PLATFORM_LOGIN, [&](rt::Event&) { atLogin = tracker->events; });
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        // Waiting for the enter button lets the whole loading after the login run, which is where
        // a player not on the list produces the events the second row needs.
        ASSERT_TRUE(runUntil([&] { return QLMStage::loadingScreen()->enterButtonVisible(); }));
        ASSERT_GE(atLogin, 0) << "the login was never announced";
        if (row.silent)
            EXPECT_EQ(tracker->events, atLogin) << "events reached the tracker after the login";
        else
            EXPECT_GT(tracker->events, atLogin);
    }
}

// The rows mute one kind at a time, so a mix-up of soundMuted and musicMuted would fail in both of
// the first two.
TEST_F(GameRootEndToEnd, TheStoredMutesTakeEffectAtTheLogin) {
    struct Row {
        const char* name;
        bool sfx, music;
    } rows[] = {{"sound effects", true, false}, {"music", false, true}, {"neither", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stopRoot();
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string(row.name) + ".json"));
        startScripted();
        rt::Value record = player(true, {"q_ch1_intro"});
        record.get("data").set("soundMuted", row.sfx);
        record.get("data").set("musicMuted", row.music);
        _fake->always("login", record);
        std::optional<std::pair<bool, bool>> atLogin;
        // The mutes are read inside the listener and not after the wait: they must already hold
        // when the login is announced, or the sounds started by it would be heard.
        auto sub = _root->addEventListener(QLMStage::PLATFORM_LOGIN, [&](rt::Event&) {
            auto& sounds = tarnwick::sound::SoundManager::instance();
            atLogin = {sounds.isMuted(tarnwick::sound::SoundTypes::SFX),
                       sounds.isMuted(tarnwick::sound::SoundTypes::MUSIC)};
        });
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_TRUE(runUntil([&] { return atLogin.has_value(); })) << "the login was never announced";
        EXPECT_EQ(atLogin->first, row.sfx);
        EXPECT_EQ(atLogin->second, row.music);
    }
}

// The counts after one restart are the measure for those after the second. A listener added at a
// restart without removing the old one would go from 1 to 2 and show up at once.
TEST_F(GameRootEndToEnd, TwoRestartsLeaveOneListenerOfEachKind) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto& p2 = halcyra::platform::P2::instance();
    // The order of the result is fixed: places 0 to 3 are the root's login and account events, 4
    // is the platform's fault event and 5 to 7 are the loader's. The first four are also checked
    // to be exactly 1; the others just have to stay the same.
    auto counts = [&] {
        std::vector<int> out;
        for (auto type : {QLMStage::PLATFORM_LOGIN, QLMStage::FACEBOOK_LOGIN, QLMStage::FACEBOOK_LOGIN_UPSELL,
                          QLMStage::ACCOUNT_SETTINGS})
            out.push_back(_root->listenerCount(type));
        out.push_back(
            p2.platform()->listenerCount(halcyra::platform::PlatformRemoteEvent::PLATFORM_REMOTE_FAULT));
        for (auto type : {tarnwick::loading::AssetManagerEvent::LOADING_COMPLETE, GlobalLoader::COMPLETE,
                          GlobalLoader::PROGRESS})
            out.push_back(GlobalLoader::instance().listenerCount(type));
        return out;
    };
    _root->restart();
    runFor(100);
    auto once = counts();
    EXPECT_EQ(once[0], 1) << "the loading screen hears the login once";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(once[static_cast<size_t>(i)], 1);
    _root->restart();
    runFor(100);
    EXPECT_EQ(counts(), once) << "a restart left a listener behind";
}

// In the town a level-up shows directly. In a scene it is merely noted in a flag and shown when
// the town is back, so several level-ups in one scene end in a single popup.
TEST_F(GameRootEndToEnd, ALevelUpShowsItsPopupInTheTownAndWaitsForTheTownWhenInAScene) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto& users = qlm::model::UserManager::instance();
    // The popup on show and those waiting in the queue are counted together, so a popup that was
    // queued over the scene would not go unnoticed. With no current popup the cast gives null and
    // adds nothing.
    auto levelUps = [] {
        int n = 0;
        auto& popups = qlm::ui::QLMPopupManager::instance();
        if (dynamic_cast<qlm::popups::LevelUpPopup*>(popups.currentPopup().get())) ++n;
        for (const auto& p : popups.popupQueue())
            if (dynamic_cast<qlm::popups::LevelUpPopup*>(p.get())) ++n;
        return n;
    };
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    runFor(100);
    EXPECT_EQ(levelUps(), 1) << "in the town the popup shows at once";
    // The first popup has to be gone before the second half, or it would be counted again there.
    qlm::ui::QLMPopupManager::instance().closeAllPopups(true);
    runFor(600);
    ASSERT_EQ(levelUps(), 0) << "fixture: the level-up popup did not close";

    ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    runFor(100);
    EXPECT_EQ(levelUps(), 0) << "a popup over the scene";
    EXPECT_TRUE(_root->levelUpInIso());
    runFor(600);
    ASSERT_NO_FATAL_FAILURE(tapTheStripsClose());
    ASSERT_TRUE(runUntil([&] { return _root->hogController() == nullptr && levelUps() > 0; }))
        << "the level-up never showed on the town";
    // The wait above ends with the first popup; this extra time would let a second one join the
    // queue before the count.
    runFor(200);
    EXPECT_EQ(levelUps(), 1) << "two level-ups in a scene give one popup";
    EXPECT_FALSE(_root->levelUpInIso());
}

// Whether a build is for debugging is read from the platform's host name. Console and statistics
// follow it, but the version line and the build stamp are written even where the console is
// disabled, as the first row shows.
TEST_F(GameRootEndToEnd, TheConsoleAndTheStatisticsAreForDebugHostsOnly) {
    struct Row {
        const char* name;
        std::string platformHost;
        bool debug;
    } rows[] = {
        {"the local server", "", false},
        {"a development host", "platform-dev.quillmere.test:9", true},
        {"a QA host", "platform-qa.quillmere.test:9", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stopRoot();
        configureRoot = [&](QLMStage::Environment& env) {
            // An empty host in the table leaves the fixture's own address in place, which is the
            // local server of the first row.
            if (!row.platformHost.empty()) env.platformHost = row.platformHost;
        };
        startScripted();
        EXPECT_EQ(qlm::QLMConfig::DEBUG_MODE, row.debug);
        auto& console = tarnwick::debug::Console::instance();
        EXPECT_EQ(console.enabled(), row.debug);
        EXPECT_EQ(stage.showStats(), row.debug);
        EXPECT_NE(console.outputText().find("Quillmere - " + std::string(qlm::QLMConfig::VERSION)),
                  std::string::npos)
            << console.outputText();
        EXPECT_NE(console.outputText().find("Last Changed Rev"), std::string::npos) << "no build stamp";
    }
    stopRoot();
    // DEBUG_MODE is static and was left true by the last row. It is put back by hand, as later
    // tests in the same process, such as the analytics one, depend on it being false.
    qlm::QLMConfig::DEBUG_MODE = false;
    stage.setShowStats(false);
}

// The newspaper and the purchase lists do not know the root's class; they reach it through
// PurchaseRoot. Each call made there is checked by its effect on the root itself.
TEST_F(GameRootEndToEnd, TheRootAnswersWhatTheNewspaperAndTheCurrencyListsAskOfIt) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto* screen = dynamic_cast<qlm::LibraryLoadingScreen*>(QLMStage::loadingScreen());
    ASSERT_NE(screen, nullptr) << "fixture: the loader library has no loading screen";
    EXPECT_NE(dynamic_cast<qlm::popups::NewspaperPopup*>(screen->screen().newspaper()), nullptr)
        << "the loading screen shows the plain panel, not the newspaper";

    auto& purchases = qlm::popups::PurchaseRoot::instance();
    // The flag is switched on and off again, so a link that could only set it would fail at the
    // second check.
    purchases.purchasePopupShowing(true);
    EXPECT_TRUE(_root->purchasePopupShowing());
    purchases.purchasePopupShowing(false);
    EXPECT_FALSE(_root->purchasePopupShowing());
    int heard = 0;
    auto sub = _root->addEventListener(QLMStage::PURCHASE_EVENT, [&](rt::Event&) { ++heard; });
    rt::Event bought{std::string(QLMStage::PURCHASE_EVENT)};
    purchases.dispatch(bought);
    EXPECT_EQ(heard, 1);
    purchases.showRealmsMap();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::RealmsMapPopup>() != nullptr; }, 200));
    // Calling an empty std::function throws, so the link is checked before it is used on the next
    // line.
    ASSERT_TRUE(purchases.isRealmsMap);
    EXPECT_TRUE(purchases.isRealmsMap(*current<qlm::popups::RealmsMapPopup>()));
}

}  // namespace
}  // namespace qlmtest
