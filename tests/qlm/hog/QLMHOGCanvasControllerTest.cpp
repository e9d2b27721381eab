// One play through the scene-play controller, headless: the sample scene's assets queued by the
// controller and downloaded from quillmere-server, the view, model, find mode and game it builds,
// taps through the runtime's touch driver at each listed object's opaque pixels, a HUD double that
// lands each find when told, a root double that records its loading screen, penalty popup and
// results screen, the game-server link on the fake endpoint, and the quest bus of the fixture.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundObject.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/model/UserManager.h"
#include "qlm/quest/QuestBusEvents.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/display/Image.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/net/HttpClient.h"
#include "support/CompiledContent.h"
#include "support/HogFakes.h"
#include "support/ModelFixture.h"
#include "support/SceneContent.h"
#include "support/TouchDriver.h"

namespace qlm::hog {
namespace {

// The quests hear the play in their own event.
using qlm::quest::HiddenObjectGameEvent;
using tarnwick::loading::GlobalLoader;

// Stands in for the game's root: it notes the loading calls as text in the order they come, counts
// penalties, and keeps what the results screen was given. The controller receives it by reference,
// and the fixture keeps one root for all the controllers of a test, so a test that plays twice
// must reset what it counts.
class RecordingRoot : public IScenePlayRoot {
public:
    std::vector<std::string> calls;
    bool tutorial = false;
    int penalties = 0;
    std::vector<SceneResults> results;
    std::function<void()> replay, closeResults;

    void setLoadingProgress(double f) override {
        // std::to_string writes six decimals and three characters are kept, so 0 reads "progress
        // 0.0" and 0.25 would read "progress 0.2": cut off, not rounded.
        calls.push_back("progress " + std::to_string(f).substr(0, 3));
    }
    void startLoadingScreen(const std::string& target, const std::string& id) override {
        calls.push_back("loading " + target + " " + id);
    }
    void endLoadingScreen() override { calls.push_back("endLoading"); }
    void showPopupLayer() override { calls.push_back("popupLayer"); }
    bool tutorialActive() const override { return tutorial; }
    void showMisclickPenalty() override { ++penalties; }
    void showResults(const SceneResults& r, std::function<void()> onReplay,
                     std::function<void()> onClose) override {
        results.push_back(r);
        // The callbacks are stored, not run, so that a test decides when the player closes the
        // results or asks for a replay.
        replay = std::move(onReplay);
        closeResults = std::move(onClose);
    }
};

// Passes the game's display calls on to the fake display, whose landAll() a test uses to land the
// finds, and writes the controller's own calls into the fixture's log. Sharing that log with the
// controller's events lets a test check the last thing that happened whichever side it came from.
// The log is held by reference and has to outlive the HUD.
class RecordingHud : public IScenePlayHUD {
public:
    explicit RecordingHud(std::vector<std::string>& log) : _log(log) {}
    qlmtest::FakeObjectDisplay inner;
    std::shared_ptr<rt::Sprite> view = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> top = std::make_shared<rt::Sprite>();

    void initializeDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& g, int n) override {
        inner.initializeDisplay(g, n);
    }
    void updateDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& g, int c,
                       const tarnwick::hog::GroupSet& k) override {
        inner.updateDisplay(g, c, k);
    }
    void handleObjectFound(tarnwick::hog::HiddenObject* o, tarnwick::hog::HiddenObjectGroup* n) override {
        inner.handleObjectFound(o, n);
    }
    void updateComboStatus(double r, int c) override { inner.updateComboStatus(r, c); }
    void reset() override {}
    rt::EventDispatcher& events() override { return inner.events(); }
    void dispose() override { _log.push_back("hud disposed"); }
    std::shared_ptr<rt::DisplayObject> displayObject() const override { return view; }
    void setTitle(const std::string& t) override { _log.push_back("title " + t); }
    void setSlotTextsVisible(bool v) override { _log.push_back(v ? "slots shown" : "slots hidden"); }
    void resumeAllTimers() override { _log.push_back("resume"); }
    // A raw pointer to a sprite this HUD owns; the results handed to the root carry the same
    // pointer, which is valid as long as the HUD lives.
    rt::DisplayObject* topStrip() const override { return top.get(); }

private:
    std::vector<std::string>& _log;
};

class RecordingTracker : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> tracked;
    std::vector<std::string> userProperties;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        // Each event becomes "action label", for example "Hog Complete scnrabbithole", so tests
        // can search the list with plain strings.
        tracked.push_back(tarnwick::core::propToText(e["action"]) + " " +
                          tarnwick::core::propToText(e["label"]));
    }
    void setUserProperty(const tarnwick::core::Props& p) override {
        for (auto& [k, v] : p) userProperties.push_back(k + " " + tarnwick::core::propToText(v));
    }
};

// The whole controller runs here against doubles at its edges: root, HUD, tracker and remote
// endpoint. The ticker drives the controller's time, while the touch driver feeds taps to the real
// stage, so a test that needs both to move has to advance both.
class QLMHOGCanvasControllerTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        login(fixturePlayer());
        pugi::xml_document strings;
        strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        tracker = std::make_shared<RecordingTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        tarnwick::sound::SoundManager::instance().setEngine(&audio, &ticker);
        served = std::make_unique<qlmtest::ServedContent>();
        // The scene's assets come from this server, so set-up stops here with the server's own
        // error text instead of failing later in a load that cannot finish.
        ASSERT_TRUE(served->error().empty()) << served->error();
        stage = std::make_unique<rt::Stage>(1024, 640);
        tarnwick::ui::StageContext::setStage(stage.get());
        driver = std::make_unique<rt::test::TouchDriver>(*stage, nullptr, 0.1);
        const data::Scene* record = data::SceneLibrary::instance().getSceneByName("scnrabbithole");
        ASSERT_TRUE(record);
        // The selection holds a copy of the scene record, so a test can change its fields without
        // touching the library.
        selection.scene = *record;
        controller = makeController();
    }
    void TearDown() override {
        // The controller goes first, while the stage, the touch driver and the content server it
        // has been working with still exist.
        controller.reset();
        tarnwick::ui::StageContext::setStage(nullptr);
        driver.reset();
        stage.reset();
        served.reset();
        // The sound manager outlives the test, but the audio engine is a member of this fixture,
        // so the manager has to let go of it before the fixture is destroyed.
        tarnwick::sound::SoundManager::instance().setEngine(nullptr, &ticker);
        ModelFixture::TearDown();
    }
    // Builds a controller whose HUD factory logs the mode it was asked for and remembers the HUD.
    // Tests call it again for a second play; those controllers share the root, log and ticker, so
    // entries from an earlier one remain unless cleared.
    std::unique_ptr<QLMHOGCanvasController> makeController() {
        auto c = std::make_unique<QLMHOGCanvasController>(
            root,
            [this](QLMHOGCanvasController&, const std::string& mode) {
                log.push_back("hud " + mode);
                auto h = std::make_unique<RecordingHud>(log);
                // A plain pointer is kept because ownership leaves with the return value; it can
                // be used only while the controller keeps that HUD, and the next HUD made replaces
                // it.
                hud = h.get();
                // The fixed seed makes the random choices repeat from run to run.
                return h;
            },
            &ticker, tarnwick::hog::seededRandomSource(2024));
        subs += c->addEventListener(QLMHOGCanvasController::HOG_CLOSED,
                                    [this](rt::Event&) { log.push_back("hogClosed"); });
        subs += c->addEventListener(QLMHOGCanvasController::ON_REPLAY,
                                    [this](rt::Event&) { log.push_back("replay"); });
        return c;
    }
    // Loads the sample scene through the controller until its play has started.
    void startPlay() {
        // The controller's picture must be on the stage before a tap can reach it through the
        // touch driver.
        stage->addChild(controller->asset());
        controller->loadScene(selection);
        // A failed assertion in a helper leaves just the helper, so the calling test still goes on
        // to its next line.
        ASSERT_TRUE(qlmtest::pumpLoader([&] { return controller->hog() != nullptr; }))
            << "the play did not start";
    }
    // Finds a stage point where a tap really takes the named object. It walks the object's
    // rectangle in the atlas, skips transparent pixels, and moves the rest into picture
    // coordinates by subtracting the frame's offset. With a frame at (-100, -50), pixel (3, 4)
    // becomes (103.5, 54.5); the added half aims at the pixel's centre.
    std::optional<rt::Point> tapPointOf(const std::string& name) const {
        auto* view = controller->sceneView();
        const auto& t = view->getHiddenObjectViewByName(name)->texture();
        rt::Rect r = t->region();
        const auto& pixels = view->atlasPixels();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                // The region's corner is added because alpha is read from the whole atlas, whereas
                // x and y count from the object's own corner.
                if (pixels->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) == 0) continue;
                rt::Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
                // An opaque pixel can still lie under another object, so the picture's own hit
                // test must name this one before the point is accepted.
                if (view->hitTestPicture(p) == name) return view->container()->localToGlobal(p);
            }
        return std::nullopt;
    }
    // A stage point over the picture that no object takes.
    rt::Point missPoint() const {
        // Tries a grid of points 10 apart and takes the first that hits nothing. If every point
        // hit an object, the result would be the stage's origin.
        auto* view = controller->sceneView();
        for (float y = 5; y < 600; y += 10)
            for (float x = 5; x < 900; x += 10)
                if (!view->hitTestPicture({x, y})) return view->container()->localToGlobal({x, y});
        return {};
    }
    // Taps the first listed object; the last find sound played.
    std::string findOne() {
        // Tapping the first active object goes through touch, hit test and game as a player's tap
        // would. The find is not landed here; a caller that needs the landing calls landAll()
        // itself. The texts returned instead of a sound key make a failed comparison explain
        // itself.
        auto active = controller->hog()->gameMode()->scene()->activeObjects();
        if (active.empty()) return "nothing listed";
        auto at = tapPointOf(active.front()->textureName());
        if (!at) return "no pixel of " + active.front()->textureName();
        driver->tap(*at);
        driver->frame();
        const auto& playing = tarnwick::sound::SoundManager::instance().playing();
        // The newest sound is taken to be the last in the list, so a find that also started
        // another sound afterwards would report that one.
        return playing.empty() ? "silence" : playing.back()->key();
    }
    void playToTheEnd() {
        // A play of the sample scene takes 12 finds; the limit of 40 keeps the loop from running
        // forever if the results never come.
        for (int taps = 0; root.results.empty() && taps < 40; ++taps) {
            ASSERT_NE(findOne(), "nothing listed");
            // Landing each find at once matters because the play ends on the last landing, not on
            // the last tap.
            hud->inner.landAll();
        }
        ASSERT_EQ(root.results.size(), 1u);
    }
    // Renders each "completeScene" call as its arguments joined by spaces: scene, experience,
    // gold, score. A play worth 300 gold and 10000 points reads "scnrabbithole 150 300 10000".
    std::vector<std::string> sentCompletions() const {
        std::vector<std::string> out;
        for (const auto& s : remote.sent)
            if (s.name == "completeScene") {
                std::string line;
                for (const auto& a : s.args) line += (line.empty() ? "" : " ") + a.toString();
                out.push_back(line);
            }
        return out;
    }
    void setPoints(const std::string& scene, double points) {
        // Writes straight into the player's local model, without a server call, so nothing is
        // added to the calls that sentCompletions() reads.
        model::UserManager::instance().user()->getSceneMastery(scene).sumPoints = points;
    }

    rt::AudioEngine audio;
    std::unique_ptr<qlmtest::ServedContent> served;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<rt::test::TouchDriver> driver;
    std::shared_ptr<RecordingTracker> tracker;
    RecordingRoot root;
    RecordingHud* hud = nullptr;
    std::vector<std::string> log;
    SceneSelection selection;
    rt::SubscriptionBag subs;
    std::unique_ptr<QLMHOGCanvasController> controller;
};

TEST_F(QLMHOGCanvasControllerTest, LoadingShowsTheScenesLoadingScreenAndStartsThePlay) {
    startPlay();
    // The full list is compared, so this also checks that the loading screen has not been ended by
    // the time the play starts.
    EXPECT_EQ(root.calls, (std::vector<std::string>{"progress 0.0", "loading hog scnrabbithole"}));
    EXPECT_EQ(log.front(), "hud FIND");
    EXPECT_EQ(log[1], "title " + selection.scene.display);
    ASSERT_EQ(questEvents.size(), 1u);
    auto* started = dynamic_cast<HiddenObjectGameEvent*>(questEvents[0].get());
    ASSERT_NE(started, nullptr) << "the quests cannot read the start";
    EXPECT_EQ(started->type(), HiddenObjectGameEvent::GAME_STARTED);
    EXPECT_EQ(started->sceneName, "scnrabbithole");
    EXPECT_EQ(hud->inner.calls.front(), "init 6 6");
    EXPECT_EQ(controller->sceneView()->sizeObject.y, 25);
    EXPECT_EQ(controller->sceneView()->sizeObject.height, 100);
}

// A find is worth 1300 times the combo count, so three in a row give 1300 + 2600 + 3900 = 7800,
// while the base score leaves the combo out: 3 * 1300 = 3900. No find has landed here, so points
// count from the tap.
TEST_F(QLMHOGCanvasControllerTest, FindsWithCombosOneToThreeScoreAndSoundByTheirCount) {
    startPlay();
    EXPECT_EQ(findOne(), "HOG_FIND_1_SFX");
    EXPECT_EQ(findOne(), "HOG_FIND_2_SFX");
    EXPECT_EQ(findOne(), "HOG_FIND_3_SFX");
    EXPECT_EQ(controller->sceneScore(), 7800);
    EXPECT_EQ(controller->baseScore(), 3900);
    struct Case {
        int combo;
        const char* sound;
    };
    // The sounds climb with the combo up to the twelfth and stay there: a combo of 15 plays the
    // same one as 12.
    for (const auto& c :
         {Case{1, "HOG_FIND_1_SFX"}, Case{12, "HOG_FIND_12_SFX"}, Case{15, "HOG_FIND_12_SFX"}}) {
        SCOPED_TRACE(c.combo);
        EXPECT_EQ(QLMHOGCanvasController::findSound(c.combo), c.sound);
    }
}

TEST_F(QLMHOGCanvasControllerTest, TheLastLandingEndsThePlayWithTheServerCallQuestAndResults) {
    startPlay();
    playToTheEnd();
    int score = controller->sceneScore();
    // Total mastery 0: gold 300 and the levels the play gains, experience half of it, sent first.
    int levels = selection.scene.getCurrentLevel(score);
    int gold = 300 + levels;
    // This is checked before settle(), so the call goes out as the play ends and does not wait for
    // the results screen to be closed.
    EXPECT_EQ(sentCompletions(),
              (std::vector<std::string>{"scnrabbithole " + std::to_string(gold / 2) + " " +
                                        std::to_string(gold) + " " + std::to_string(score)}));
    const auto& r = root.results[0];
    EXPECT_EQ(r.selection.scene.internalID, "scnrabbithole");
    EXPECT_EQ(r.gameMode, "FIND");
    // Twelve finds at 1300 make a base of 15600; whatever the combos added on top is reported as
    // the bonus.
    EXPECT_EQ(r.baseScore, 12 * 1300);
    EXPECT_EQ(r.experience, gold / 2);
    EXPECT_EQ(r.gold, gold);
    EXPECT_EQ(r.bonusScore, score - 12 * 1300);
    EXPECT_EQ(r.pointsBefore, 0);
    EXPECT_EQ(r.levelRose, levels > 0);
    EXPECT_EQ(r.pointsBeforeAgain, 0);
    EXPECT_EQ(r.pointsAfter, score);
    EXPECT_EQ(r.sceneView, controller->sceneView());
    EXPECT_EQ(r.topStrip, hud->top.get());
    ASSERT_EQ(questEvents.size(), 2u);
    auto* done = dynamic_cast<HiddenObjectGameEvent*>(questEvents[1].get());
    ASSERT_NE(done, nullptr) << "the quests cannot read the completion";
    EXPECT_EQ(done->type(), HiddenObjectGameEvent::GAME_COMPLETE);
    EXPECT_EQ(done->gameMode, "FIND");
    EXPECT_EQ(done->sceneName, "scnrabbithole");
    EXPECT_NE(std::find(tracker->tracked.begin(), tracker->tracked.end(), "Hog Complete scnrabbithole"),
              tracker->tracked.end());

    auto* user = model::UserManager::instance().user();
    // The balance is read after the completion was sent but before its reply is handled. That it
    // still lacks the gold shows the model changes on the reply, not on sending.
    int before = user->gameCurrency;
    settle();
    EXPECT_EQ(user->gameCurrency, before + gold);
    EXPECT_EQ(user->getSceneMastery("scnrabbithole").sumPoints, score);
    EXPECT_NE(std::find(tracker->userProperties.begin(), tracker->userProperties.end(),
                        "Number of Crowns " + std::to_string(levels)),
              tracker->userProperties.end());

    root.closeResults();
    EXPECT_EQ(log.back(), "hogClosed");
    root.replay();
    EXPECT_EQ(log.back(), "replay");
}

TEST_F(QLMHOGCanvasControllerTest, ARefusedCompletionLeavesThePlayersModelAsItWas) {
    startPlay();
    // The refusal has to be in place before cheatWin(), which sends the completion.
    remote.always("completeScene", qlmtest::FakeRemoteEndpoint::status("UNKNOWN"));
    auto* user = model::UserManager::instance().user();
    int gold = user->gameCurrency;
    controller->cheatWin(20000);
    settle();
    EXPECT_EQ(user->gameCurrency, gold);
    EXPECT_EQ(user->getSceneMastery("scnrabbithole").sumPoints, 0);
    EXPECT_TRUE(tracker->userProperties.empty());
}

TEST_F(QLMHOGCanvasControllerTest, GoldIsThreeHundredAtNoMasteryAndNoLevelGained) {
    startPlay();
    // 10000 points do not reach the scene's first level, so gold stays at 300 and experience is
    // half of that, 150.
    controller->cheatWin(10000);
    EXPECT_EQ(sentCompletions(), (std::vector<std::string>{"scnrabbithole 150 300 10000"}));
}

TEST_F(QLMHOGCanvasControllerTest, GoldCountsTheTotalMasteryAndTheLevelsThePlayGains) {
    // Level 1 on the scene and six levels elsewhere: total mastery 7; the play takes it to level 3.
    setPoints("scnrabbithole", 20000);
    setPoints("scnteaparty", 200000);     // level 4
    setPoints("scnqueensgarden", 50000);  // level 2
    ASSERT_EQ(model::UserManager::instance().user()->getTotalMastery(), 7);
    startPlay();
    controller->cheatWin(80000);
    // 300 + 7 for the total mastery before the play + 2 for the rise from level 1 to level 3 = 309
    // gold; half of it in whole numbers is 154.
    EXPECT_EQ(sentCompletions(), (std::vector<std::string>{"scnrabbithole 154 309 80000"}));
    ASSERT_EQ(root.results.size(), 1u);
    EXPECT_TRUE(root.results[0].levelRose);
    EXPECT_EQ(root.results[0].pointsBefore, 20000);
    // The play's score is added to the points already held: 20000 + 80000 = 100000.
    EXPECT_EQ(root.results[0].pointsAfter, 100000);
    // A win forced by the command reports half its score as the base, here 80000 / 2.
    EXPECT_EQ(root.results[0].baseScore, 40000);
}

TEST_F(QLMHOGCanvasControllerTest, CompleteMasteryIsTrackedOnlyWhenThePlayCrossesTheFifthThreshold) {
    struct Case {
        double before;
        bool tracked;
    };
    // Both plays add 20000. From 390000 the total reaches 410000 and passes the fifth threshold
    // during the play; from 400000 the threshold was already met, so nothing is tracked again.
    for (const auto& c : {Case{390000, true}, Case{400000, false}}) {
        SCOPED_TRACE(c.before);
        tracker->tracked.clear();
        setPoints("scnrabbithole", c.before);
        controller = makeController();
        startPlay();
        controller->cheatWin(20000);
        bool found = std::find(tracker->tracked.begin(), tracker->tracked.end(),
                               "Complete Mastery " + selection.scene.display) != tracker->tracked.end();
        EXPECT_EQ(found, c.tracked);
        // Assigning a new controller builds it before the old one is destroyed, so the old play is
        // ended explicitly before the next round makes its own.
        controller->dispose();
    }
}

TEST_F(QLMHOGCanvasControllerTest, WinCommandClampsTheScoreAndNeedsItsArgument) {
    startPlay();
    auto& console = tarnwick::debug::Console::instance();
    ASSERT_TRUE(console.hasCommand("win"));
    controller->cheatWin(1e9);
    // The score is capped at seven digits, and the base is half of the capped value rounded down:
    // 9999999 / 2 = 4999999.
    EXPECT_EQ(controller->sceneScore(), 9999999);
    EXPECT_EQ(controller->baseScore(), 4999999);
    controller->dispose();
    // The console is shared by the whole process, so a command left behind would outlive the
    // controller it belongs to.
    EXPECT_FALSE(console.hasCommand("win"));
}

TEST_F(QLMHOGCanvasControllerTest, LeavingEarlySendsThreeZerosThenClosesWithoutQuestEvent) {
    startPlay();
    // One find has scored by now, which shows that the zeros sent below are deliberate and not
    // just an empty score.
    findOne();
    rt::Event close{std::string(IScenePlayHUD::CLOSE)};
    hud->events().dispatchEvent(close);
    EXPECT_EQ(sentCompletions(), (std::vector<std::string>{"scnrabbithole 0 0 0"}));
    EXPECT_EQ(log.back(), "hogClosed");
    ASSERT_EQ(questEvents.size(), 1u) << "only the start";
    EXPECT_TRUE(root.results.empty());
}

TEST_F(QLMHOGCanvasControllerTest, DisposingIsSafeInEveryStateAndClosingBeforePlaySendsNothing) {
    controller->dispose();  // made, nothing loaded
    controller = makeController();
    stage->addChild(controller->asset());
    controller->loadScene(selection);
    // Disposing in the middle of a load also takes the controller's picture off the stage and
    // drops it, as the next two checks show.
    controller->dispose();  // loading
    EXPECT_EQ(controller->asset(), nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
    controller = makeController();
    startPlay();
    controller->dispose();  // playing; a second call does nothing
    controller->dispose();
    // The last controller was disposed during play without the HUD's close event, and that sends
    // no completion either; the zeros belong to the player leaving.
    EXPECT_EQ(sentCompletions(), std::vector<std::string>{});
    EXPECT_NE(std::find(log.begin(), log.end(), "hud disposed"), log.end());
}

TEST_F(QLMHOGCanvasControllerTest, AKeyTheManifestLacksClosesTheSceneOnTheNextFrame) {
    selection.scene.internalID = "scnnowhere";
    controller->loadScene(selection);
    // The close is put off to the next frame, so a caller of loadScene() gets control back before
    // it hears the event.
    EXPECT_TRUE(log.empty()) << "not at once";
    ticker.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"hogClosed"}));
    // A second frame shows that the close is raised once and does not repeat.
    ticker.frame();
    EXPECT_EQ(log.size(), 1u);
    // Disposed before the frame: nothing is raised.
    log.clear();
    controller = makeController();
    controller->loadScene(selection);
    controller->dispose();
    ticker.frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(QLMHOGCanvasControllerTest, MisclickLimitOpensThePenaltyOutsideTheTutorialOnly) {
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial);
        root.tutorial = tutorial;
        // The root is shared by both rounds, so its count starts again for each.
        root.penalties = 0;
        controller = makeController();
        startPlay();
        // Five misses 100 ms apart reach the limit and open the penalty exactly once; during the
        // tutorial the same taps open none.
        for (int i = 0; i < 5; ++i) {
            driver->tap(missPoint());
            ticker.advance(100);
            driver->frame();
        }
        EXPECT_EQ(root.penalties, tutorial ? 0 : 1);
        if (!tutorial) {
            const auto& playing = tarnwick::sound::SoundManager::instance().playing();
            ASSERT_FALSE(playing.empty());
            EXPECT_EQ(playing.back()->key(), "PENALTY_CLICK");
        }
        controller->dispose();
    }
}

TEST_F(QLMHOGCanvasControllerTest, HidingThePlayHidesThePictureAndTheSlotTexts) {
    startPlay();
    controller->hideScene();
    // The picture is checked on the view itself, the slot texts through the HUD's log, since
    // hiding has to reach both.
    EXPECT_FALSE(controller->sceneView()->asset()->visible());
    EXPECT_EQ(log.back(), "slots hidden");
    controller->showScene();
    EXPECT_TRUE(controller->sceneView()->asset()->visible());
    EXPECT_EQ(log.back(), "slots shown");
}

}  // namespace
}  // namespace qlm::hog
