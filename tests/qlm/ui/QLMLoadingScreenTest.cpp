// The loading screen on the compiled loader library: the bar measured from the share loaded at the
// start, the two panels, the enter button of the first town load, the scene panel's texts, tips and
// reveal, the login step and the reload. Headless, on the stage's juggler and a manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/ProgressBar.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMHOGLoadingScreen.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/device/Random.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/io/FileUrl.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qlm::ui::QLMHOGLoadingScreen;
using qlm::ui::QLMLoadingScreen;
using tarnwick::loading::GlobalLoader;

// A newspaper that records what the screen asks of it.
class RecordingNewspaper : public QLMLoadingScreen::Newspaper {
public:
    // The list belongs to the fixture and is held by reference, so the calls can still be read
    // after the screen has destroyed its newspaper.
    explicit RecordingNewspaper(std::vector<std::string>& calls) : _calls(calls) {}
    void setVisible(bool visible) override {
        _visible = visible;
        _calls.push_back(visible ? "show" : "hide");
    }
    bool visible() const override { return _visible; }
    void setLoadingState() override { _calls.push_back("loadingState"); }
    void setLoadRatio(double ratio) override {
        // Keeps four characters of the six-decimal text, which cuts and does not round: 0.625
        // becomes "0.62" and 0.999 becomes "0.99". Expected strings must be built the same way.
        _calls.push_back("ratio " + std::to_string(ratio).substr(0, 4));
    }
    void enableRewards() override { _calls.push_back("enableRewards"); }
    void onLogin() override { _calls.push_back("onLogin"); }
    void setupLocalizedComponents() override { _calls.push_back("localized"); }
    void dispose() override {}

private:
    std::vector<std::string>& _calls;
    bool _visible = true;
};

class QLMLoadingScreenTest : public qlmtest::FreshState {
protected:
    // A skip or a failed assertion returns from here at once, and GoogleTest still runs TearDown,
    // which therefore has to cope with a fixture that has no screen and no library.
    void SetUp() override {
        FreshState::SetUp();
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        rt::Random::shared().reseed(7);
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::core::FrameTicker::setCurrent(ticker);
        library = qlmtest::compiledLibrary("art/ui/LoadingScreen_atf.zip");
        ASSERT_TRUE(library && library->isMovie("LoadingScreen"))
            << "fixture: the loader library lacks its cover";
        scenes.load_string(qlmtest::compiledFile("xml/scenes.xml").c_str());
        // The factory is static and captures this fixture, so TearDown has to clear it before the
        // fixture dies. It must be set before make, because the screen is given its newspaper from
        // here.
        QLMLoadingScreen::setNewspaperFactory([this](std::shared_ptr<rt::DisplayObject>) {
            return std::make_unique<RecordingNewspaper>(newspaper);
        });
    }
    void TearDown() override {
        // The screen goes first, while the stage, the ticker and the recorded lists are all in
        // place. Left to the destructor it would outlive the newspaper list, which is declared
        // after it and so destroyed before it.
        screen.reset();
        QLMLoadingScreen::setNewspaperFactory(nullptr);
        qlm::hog::ScreenParticles::setSource(nullptr);
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        tarnwick::ui::StageContext::setStage(nullptr);
        FreshState::TearDown();
    }

    // Fresh singletons and settings for the next row of a table, on the same stage and clock.
    void fresh() {
        // Only the base class is torn down and set up again, so the art library, the scenes
        // document and the newspaper factory stay. The stage and ticker are installed again
        // because they are global settings. The events and newspaper lists are not cleared, so a
        // later row should look at their last entry or clear them itself.
        screen.reset();
        FreshState::TearDown();
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::core::FrameTicker::setCurrent(ticker);
        rt::Random::shared().reseed(7);
    }
    // Not part of SetUp, because some tests need a screen that exists before its strings do. The
    // scene list is loaded here too, so without this call the scene titles are missing as well.
    void loadStrings(const char* locale = "en-us") {
        strings.load_string(qlmtest::compiledFile(std::string("xml/") + locale + "/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        qlm::data::SceneLibrary::instance().loadSceneXml(scenes);
    }
    std::string l10n(const std::string& key) {
        return tarnwick::utils::Localization::instance().getString(key);
    }

    // The root stands for the dispatcher that announces the platform login, and the version
    // decides whether waiting downloads count as a cache miss. The listeners are added after
    // construction, so the events list holds only what the screen sends from then on.
    void make(std::string version = "FACEBOOK") {
        auto movie = library->createMovie("LoadingScreen");
        screen = std::make_unique<QLMLoadingScreen>(movie,
                                                    QLMLoadingScreen::Neighbours{&root, std::move(version)});
        stage.addChild(screen->asset());
        subs += screen->addEventListener(QLMLoadingScreen::LOAD_SCREEN_OPENED,
                                         [this](rt::Event&) { events.push_back("opened"); });
        subs += screen->addEventListener(QLMLoadingScreen::LOAD_SCREEN_CLOSED,
                                         [this](rt::Event&) { events.push_back("closed"); });
    }

    // Fills the asset loader: `loaded` items loaded from files, then `pending` items waiting, from
    // the network or from files.
    void queue(int loaded, int pending, bool pendingOverNetwork) {
        // Sets up the share the screen measures at its start: queue(1, 3, false) leaves one of
        // four items finished, a start fraction of 0.25. The items to be loaded must finish before
        // the prefix changes, since the waiting ones may need a different one.
        auto& loader = GlobalLoader::instance();
        std::string files = rt::FileUrl::fromPath(temp.path()) + "/";
        loader.setPathPrefix(files);
        for (int i = 0; i < loaded; ++i) {
            std::ofstream(temp.path() / ("done" + std::to_string(i) + ".json")) << "{}";
            loader.addAssetInfo("DONE" + std::to_string(i), "done" + std::to_string(i) + ".json", "Json");
            loader.add("DONE" + std::to_string(i));
        }
        if (loaded > 0) {
            loader.start();
            // The number of polls is bounded so that a file that never arrives fails the next
            // check instead of hanging the run.
            for (int i = 0; i < 500 && !allLoaded(); ++i) loader.poll();
            ASSERT_TRUE(allLoaded()) << "fixture: the loaded items did not load";
        }
        // The loader is stopped before the waiting items are added; if it ran on, they could
        // finish and change the share.
        loader.stop();
        loader.setPathPrefix(pendingOverNetwork ? "http://127.0.0.1:9/" : files);
        for (int i = 0; i < pending; ++i) {
            if (!pendingOverNetwork)
                std::ofstream(temp.path() / ("wait" + std::to_string(i) + ".json")) << "{}";
            loader.addAssetInfo("WAIT" + std::to_string(i), "wait" + std::to_string(i) + ".json", "Json");
            loader.add("WAIT" + std::to_string(i));
        }
    }
    // An empty queue counts as loaded. An item in a state other than Finished does not, so a
    // failed load is never taken for a finished one.
    static bool allLoaded() {
        for (const auto* item : GlobalLoader::instance().queue().items())
            if (item->status != rt::BatchLoader::Status::Finished) return false;
        return true;
    }
    void seconds(double s) {
        // Adding 0.5 rounds to whole steps of 10 ms; without it 0.29 * 100, which is slightly
        // below 29 in floating point, would give 28 steps. Ticker and stage move by the same
        // amount in each step, so times read from the clock agree with the animations.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            ticker->advance(10);
            stage.advanceFrame(0.01, nullptr);
        }
    }
    std::string barText() const { return screen->bar()->progressText()->text(); }
    bool partVisible(const char* name) const { return screen->child(name)->visible(); }

    rt::Stage stage{1024, 768};
    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    rt::EventDispatcher root;
    std::shared_ptr<rt::anim::Library> library;
    pugi::xml_document scenes, strings;
    qlmtest::TempFolder temp;
    std::unique_ptr<QLMLoadingScreen> screen;
    std::vector<std::string> events, newspaper;
    // Declared last and so destroyed first, while the events list that its handlers write to still
    // exists.
    rt::SubscriptionBag subs;
};

TEST_F(QLMLoadingScreenTest, TheBarIsMeasuredFromTheShareLoadedAtTheStart) {
    struct Case {
        const char* name;
        int loaded, pending;
        std::vector<std::pair<double, const char*>> progress;  // value sent, text shown after it
    };
    // The text is the part of the remaining way, (value - start) / (1 - start), cut to whole
    // percent. Starting at 0.25, a value of 0.625 gives 0.375 / 0.75, so 50%; from 0, a value of
    // 0.999 gives 99%, not 100%. A value below the start, such as 0.3 after a start at 0.5, leaves
    // the text alone. The pairs of a row build on each other, so their order matters.
    const Case cases[] = {
        {"half loaded", 2, 2, {{0.75, "50%"}, {0.3, "50%"}, {1, "100%"}}},
        {"a quarter loaded", 1, 3, {{0.25, "0%"}, {0.625, "50%"}, {0.2, "50%"}, {1, "100%"}}},
        {"nothing loaded", 0, 4, {{0.5, "50%"}, {0.999, "99%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        queue(c.loaded, c.pending, false);
        make();
        screen->start();
        EXPECT_DOUBLE_EQ(screen->startFraction(), double(c.loaded) / (c.loaded + c.pending));
        for (auto [value, text] : c.progress) {
            screen->setProgress(value);
            EXPECT_EQ(barText(), text) << "after " << value;
            // The newspaper receives the raw value even where the bar ignores it for being below
            // the start.
            EXPECT_EQ(newspaper.back(), "ratio " + std::to_string(value).substr(0, 4))
                << "the page gets it unchanged";
        }
        screen.reset();
    }
}

TEST_F(QLMLoadingScreenTest, WithNothingLeftToFetchTheBarRunsFromEmptyToFullInOneSecond) {
    struct Case {
        const char* name;
        int loaded;
    };
    // Three of three loaded would be a share of 1 and leave no way to measure, so the start
    // fraction is 0 here, as it is for an empty queue. The bar then fills by time alone, with no
    // setProgress call.
    for (const Case& c : {Case{"every item loaded", 3}, Case{"no item at all", 0}}) {
        SCOPED_TRACE(c.name);
        fresh();
        queue(c.loaded, 0, false);
        make();
        screen->start();
        EXPECT_EQ(screen->startFraction(), 0);
        seconds(0.5);
        EXPECT_NEAR(screen->bar()->progress(), 0.5, 0.02);
        seconds(0.6);
        EXPECT_EQ(barText(), "100%");
        screen.reset();
    }
}

TEST_F(QLMLoadingScreenTest, AStartKeepsThePreviousFillUntilAValueAtOrAboveItsStartFraction) {
    // One of two items is loaded, so the start is 0.5 and a progress of 0.9 shows 0.4 / 0.5, which
    // is 80%.
    queue(1, 1, false);
    make();
    screen->start();
    screen->setProgress(0.9);
    ASSERT_EQ(barText(), "80%");
    // The waiting item loads; two more wait.
    auto& loader = GlobalLoader::instance();
    loader.resumeLoad();
    loader.start();
    for (int i = 0; i < 500 && !allLoaded(); ++i) loader.poll();
    ASSERT_TRUE(allLoaded()) << "fixture: the waiting items did not load";
    loader.stop();
    // Both new ids point at a file that queue already wrote. With two items finished and two
    // waiting, the next start measures 0.5 again.
    for (const char* id : {"MORE0", "MORE1"}) {
        loader.addAssetInfo(id, "wait0.json", "Json");
        loader.add(id);
    }
    screen->setProgress(0);
    screen->start("hog", "scnrabbithole");
    ASSERT_DOUBLE_EQ(screen->startFraction(), 0.5);
    // The new start does not empty the bar, and 0 lies below 0.5, so the old 80% stays. The value
    // 0.5 equals the start and is accepted, which brings the bar to 0%.
    screen->setProgress(0);
    EXPECT_EQ(barText(), "80%");
    screen->setProgress(0.5);
    EXPECT_EQ(barText(), "0%");
}

TEST_F(QLMLoadingScreenTest, TheFirstTownLoadShowsTheNewspaperAndWaitsForEnter) {
    loadStrings();
    make();
    screen->loadTipXML();
    screen->start();
    EXPECT_TRUE(screen->isInitialLoad());
    EXPECT_TRUE(screen->isLoading());
    EXPECT_TRUE(screen->newspaper()->visible());
    EXPECT_FALSE(screen->hogPanel()->visible());
    EXPECT_FALSE(screen->enterButtonVisible());
    EXPECT_FALSE(screen->enterLabel()->visible());
    EXPECT_TRUE(partVisible("LoadingBar"));
    EXPECT_EQ(events, std::vector<std::string>{"opened"});

    // The end of loading only swaps the bar for the enter button and its label. The closed event
    // waits for the press, so code that relies on it must not expect it from signalLoadComplete
    // here.
    screen->signalLoadComplete();
    EXPECT_TRUE(screen->enterButtonVisible());
    EXPECT_TRUE(screen->enterLabel()->visible());
    EXPECT_FALSE(partVisible("LoadingBar"));
    EXPECT_TRUE(screen->asset()->visible()) << "the screen waits for the player";
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_NE(std::find(newspaper.begin(), newspaper.end(), "enableRewards"), newspaper.end());

    // Only the clock moves, not the stage. Loading was complete at 0 seconds, so a load time of
    // 2.5 shows that it is measured up to the press.
    ticker->advance(2500);
    screen->enterButton()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(screen->asset()->visible());
    EXPECT_FALSE(screen->isLoading());
    EXPECT_DOUBLE_EQ(screen->lastLoadTime(), 2.5);
    // The press is heard once.
    screen->enterButton()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(QLMLoadingScreenTest, AClosedScreenNoLongerOffersItsEnterButton) {
    loadStrings();
    make();
    screen->loadTipXML();
    // Both passes use the same screen. The second start also shows that a repeated town load with
    // no scene in between still waits for the enter button.
    for (bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "entered" : "ended by the game");
        screen->start();
        screen->signalLoadComplete();
        ASSERT_TRUE(screen->enterButtonVisible());
        if (byEnter)
            screen->enterButton()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
        else
            screen->endLoadingScreen();
        EXPECT_FALSE(screen->asset()->visible());
        EXPECT_FALSE(screen->enterButtonVisible()) << "the closed screen still says its button is offered";
    }
}

TEST_F(QLMLoadingScreenTest, AfterASceneEveryLoadShowsThatScenesPanelAndClosesAtOnce) {
    loadStrings();
    make();
    screen->loadTipXML();
    // One scene load is enough to end the initial state, and later town loads then close without a
    // press until reload is called.
    screen->start("hog", "scnrabbithole");
    EXPECT_FALSE(screen->isInitialLoad());
    EXPECT_FALSE(screen->newspaper()->visible());
    ASSERT_TRUE(screen->hogPanel()->visible());
    EXPECT_EQ(screen->hogPanel()->header()->text(), "The Rabbit Hole");
    // The excerpt key is the prefix followed by the scene id in capitals. The check for an empty
    // text comes on top, because two empty strings would also be equal.
    EXPECT_EQ(screen->hogPanel()->body()->text(), l10n("HOG_EXCERPT_SCNRABBITHOLE"));
    EXPECT_FALSE(screen->hogPanel()->body()->text().empty());
    const auto& hogTips = screen->hogTips();
    // The tip is picked from a list, so the test asks only whether it belongs to the scene tips
    // and not which one it is.
    EXPECT_NE(std::find(hogTips.begin(), hogTips.end(), screen->hogPanel()->tip()->text()), hogTips.end());
    EXPECT_EQ(screen->hogPanel()->tipHeader()->text(), l10n("LOADING_SCREEN_TIP_HEADER"));

    // Closing sends its event before the call returns; no enter button shows at any time.
    bool closedInside = false;
    subs += screen->addEventListener(QLMLoadingScreen::LOAD_SCREEN_CLOSED, [&](rt::Event&) {
        closedInside = true;
        // Looked at inside the handler, because a button that showed only during the closing would
        // be gone once the call had returned.
        EXPECT_FALSE(screen->enterButtonVisible());
    });
    screen->signalLoadComplete();
    EXPECT_TRUE(closedInside);
    EXPECT_FALSE(screen->enterButtonVisible());
    EXPECT_FALSE(screen->isLoading());

    // The town after that scene: the scene's title and excerpt with a town tip.
    events.clear();
    // A start without arguments is a town load. It takes title and excerpt from the remembered
    // scene and only the tip from the town list, which is why the last scene id has to survive the
    // closing.
    screen->start();
    EXPECT_FALSE(screen->isInitialLoad());
    EXPECT_EQ(screen->hogPanel()->header()->text(), "The Rabbit Hole");
    const auto& isoTips = screen->isoTips();
    EXPECT_NE(std::find(isoTips.begin(), isoTips.end(), screen->hogPanel()->tip()->text()), isoTips.end());
    screen->signalLoadComplete();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(screen->enterButtonVisible());

    // A scene load without an id keeps the last scene.
    screen->start("hog");
    EXPECT_EQ(screen->lastHOGId(), "scnrabbithole");
    EXPECT_EQ(screen->hogPanel()->hogId(), "scnrabbithole");
}

TEST_F(QLMLoadingScreenTest, ASceneLoadThatMustDownloadShowsTheCacheMissTexts) {
    struct Case {
        const char* name;
        const char* version;
        bool overNetwork;
        bool cacheMiss;
    };
    // Two things are needed for a cache miss: a version for a mobile store and a waiting item
    // whose path leads to the network. The fourth row has a waiting item too, but it comes from a
    // file, and the web build shows an ordinary tip even with downloads waiting.
    const Case cases[] = {
        {"android, downloads waiting", "ANDROID", true, true},
        {"ios, downloads waiting", "IOS", true, true},
        {"amazon, downloads waiting", "AMAZON", true, true},
        {"android, everything on the device", "ANDROID", false, false},
        {"web build, downloads waiting", "FACEBOOK", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        loadStrings();
        queue(1, 1, c.overNetwork);
        make(c.version);
        screen->loadTipXML();
        screen->start("hog", "scnteaparty");
        auto& panel = *screen->hogPanel();
        if (c.cacheMiss) {
            EXPECT_EQ(panel.tip()->text(), l10n("LOADING_TIP_CACHE_MISS"));
            EXPECT_EQ(panel.tipHeader()->text(), l10n("LOADING_SCREEN_CACHE_MISS_HEADER"));
        } else {
            const auto& tips = screen->hogTips();
            EXPECT_NE(std::find(tips.begin(), tips.end(), panel.tip()->text()), tips.end());
            EXPECT_EQ(panel.tipHeader()->text(), l10n("LOADING_SCREEN_TIP_HEADER"));
        }
        screen.reset();
    }
}

TEST_F(QLMLoadingScreenTest, TheStartUpLoadLeavesTheScenePanelAsItIs) {
    make();
    // The panel is visible but never filled: no title, no reveal. This load does not use up the
    // initial state either, so the first town load after it can still show the newspaper.
    screen->start("init");
    EXPECT_FALSE(screen->newspaper()->visible());
    EXPECT_TRUE(screen->hogPanel()->visible());
    EXPECT_EQ(screen->hogPanel()->header()->text(), "");
    EXPECT_FALSE(screen->hogPanel()->revealing());
    EXPECT_TRUE(screen->isInitialLoad());
}

TEST_F(QLMLoadingScreenTest, TheEnterLabelIsLocalisedOnceTheStringsExist) {
    make();
    EXPECT_EQ(screen->enterLabel()->text(), QLMLoadingScreen::ENTER_LABEL);
    // Reading the tips this early yields empty entries and still counts as the one reading, so
    // loadTipXML belongs after the strings are loaded.
    screen->loadTipXML();
    EXPECT_EQ(screen->hogTips()[0], "") << "tips read before the strings stay empty";
    EXPECT_EQ(std::count(newspaper.begin(), newspaper.end(), "localized"), 0);

    // The strings arrive with a batch of the loader.
    loadStrings("pt-br");
    // The event is sent by hand, with nothing loaded by the loader. The screen takes it as the cue
    // to look for strings, replaces the fallback label, and tells the newspaper once; the second
    // event below must not repeat that.
    GlobalLoader::instance().dispatchEventWith(GlobalLoader::COMPLETE);
    EXPECT_EQ(screen->enterLabel()->text(), "Entrar em Quillmere");
    GlobalLoader::instance().dispatchEventWith(GlobalLoader::COMPLETE);
    EXPECT_EQ(std::count(newspaper.begin(), newspaper.end(), "localized"), 1);
    screen->loadTipXML();
    EXPECT_EQ(screen->hogTips()[0], "") << "only the first reading counts";
}

TEST_F(QLMLoadingScreenTest, TheNewspaperAsksForTheDailyRewardOnlyOnATownLogin) {
    make();
    screen->start("hog", "scnrabbithole");
    // The login is heard through the root dispatcher while a scene loads, and must not reach the
    // newspaper.
    root.dispatchEventWith(QLMLoadingScreen::PLATFORM_LOGIN);
    EXPECT_EQ(std::count(newspaper.begin(), newspaper.end(), "onLogin"), 0)
        << "a tutorial scene gets no reward";

    // After a reload the next start is initial again and the next login asks, once.
    screen->reload();
    // Reload forgets the last scene; otherwise the next town load would show that scene's panel
    // instead of the newspaper.
    EXPECT_TRUE(screen->lastHOGId().empty());
    screen->start();
    EXPECT_TRUE(screen->isInitialLoad());
    EXPECT_TRUE(screen->newspaper()->visible());
    // Two logins in a row may lead to only one request, so the count is taken after both.
    root.dispatchEventWith(QLMLoadingScreen::PLATFORM_LOGIN);
    root.dispatchEventWith(QLMLoadingScreen::PLATFORM_LOGIN);
    EXPECT_EQ(std::count(newspaper.begin(), newspaper.end(), "onLogin"), 1);
}

TEST_F(QLMLoadingScreenTest, EndingAHiddenScreenStillSendsItsEvent) {
    make();
    // The closed event does not depend on the screen being visible, so a listener can hear it more
    // than once and must not take it for the end of exactly one load.
    screen->endLoadingScreen();
    screen->endLoadingScreen();
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "closed"}));
    EXPECT_FALSE(screen->asset()->visible());
    // The asset is made visible by start, not by show; a caller that uses show alone gets the
    // opened event and a screen that is still hidden.
    screen->show();
    EXPECT_EQ(events.back(), "opened");
    EXPECT_FALSE(screen->asset()->visible()) << "show only announces";
}

TEST_F(QLMLoadingScreenTest, TheCoverOverlapsTheViewportAndFollowsItsSize) {
    make();
    auto background = screen->child("Background");
    auto bounds = background->getBounds(&stage);
    // The cover is 5 larger than the stage and begins at -2, so it reaches from -2 to 1027 and
    // leaves no gap at either edge.
    EXPECT_NEAR(bounds.width, 1024 + 5, 0.5);
    EXPECT_NEAR(bounds.height, 768 + 5, 0.5);
    EXPECT_NEAR(bounds.x, -2, 0.5);
    stage.setStageSize(800, 600);
    stage.setNativeSize(800, 600);
    // Read straight after the resize with no frame in between, so the cover has to follow at once.
    // It now matches the stage to within 0.5, without the extra 5 of the first layout.
    bounds = background->getBounds(&stage);
    EXPECT_NEAR(bounds.width, stage.stageWidth(), 0.5);
    EXPECT_NEAR(bounds.height, stage.stageHeight(), 0.5);
}

TEST_F(QLMLoadingScreenTest, DisposingMidRunStopsTheBarAndTheReveal) {
    loadStrings();
    make();
    screen->loadTipXML();
    screen->start("hog", "scnrabbithole");
    ASSERT_TRUE(screen->hogPanel()->revealing());
    // Disposed while the reveal is still running. The 1.5 seconds after it outlast both the half
    // second reveal and the one second fill, so an animation left on the juggler would still step
    // and act on a disposed screen. The time after the reset does the same for a screen that has
    // been destroyed.
    screen->dispose();
    seconds(1.5);
    EXPECT_TRUE(screen->isDisposed());
    screen.reset();
    seconds(0.5);
}

// Adds nothing to the fixture; it gives the tests of the scene panel a suite name of their own.
class QLMHOGLoadingScreenTest : public QLMLoadingScreenTest {};

TEST_F(QLMHOGLoadingScreenTest, TheTipIsUncoveredFromLeftToRightWithTheInkOnItsEdge) {
    loadStrings();
    auto movie = library->createMovie("LoadingScreen");
    stage.addChild(movie);
    // The panel is built straight on its part of the art, without a loading screen around it, so
    // the test alone decides when its state is set.
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(movie)->getChildByName("LoadingHOG");
    QLMHOGLoadingScreen panel(holder);
    // The particle is made once the scene's particles are in the loader.
    int made = 0;
    // Takes the place of the real particle source and counts its calls. The ids are checked here
    // because the panel passes them on and shows no other trace of them; a tiny white texture is
    // enough, as no picture is drawn.
    qlm::hog::ScreenParticles::setSource([&](const std::string& description, const std::string& texture) {
        ++made;
        EXPECT_EQ(description, "INK_METER_XML");
        EXPECT_EQ(texture, "CIRCLE_PARTICLE_IMG");
        return std::make_shared<rt::particles::ParticleSystem>(
            qlmtest::compiledFile("particles/ink_meter.pex"),
            rt::Texture::fromBitmap(rt::Bitmap(2, 2, 0xFFFFFFFF)));
    });
    panel.setLoadingState("scnrabbithole", "a tip");
    EXPECT_EQ(made, 0) << "no ink before the scene's particles are listed";
    // Being listed in the loader is what counts: the loader is stopped before the item is added,
    // so nothing is read. The listed id is not the one that the source is asked for.
    GlobalLoader::instance().addAssetInfo("INK_DROP_XML", "particles/ink_drop.pex", "Xml");
    GlobalLoader::instance().stop();
    GlobalLoader::instance().add("INK_DROP_XML");

    panel.setLoadingState("scnrabbithole", "a longer tip", "A header");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(panel.tipHeader()->text(), "A header");
    ASSERT_TRUE(panel.tipClip()->clipRect().has_value());
    // Setting the state again restarts the reveal, so the clip is back at width 0 even though an
    // earlier tip was already being uncovered.
    EXPECT_NEAR(panel.tipClip()->clipRect()->width, 0, 0.01);
    float full = panel.tip()->width();
    ASSERT_NE(panel.particle(), nullptr);
    EXPECT_EQ(panel.particle()->parent(), holder.get());
    // The reveal takes half a second at an even pace, so after 0.25 seconds half of the tip is
    // uncovered. The ink sits on the edge of the clip, at half the tip's width, and stays at mid
    // height. The tolerance of 6% covers the frame steps. Another 0.3 seconds brings the time to
    // 0.55, past the end.
    seconds(0.25);
    EXPECT_NEAR(panel.tipClip()->clipRect()->width, full / 2, full * 0.06);
    EXPECT_NEAR(panel.particle()->x(), panel.tip()->x() + panel.tip()->width() / 2,
                panel.tip()->width() * 0.06);
    EXPECT_NEAR(panel.particle()->y(), panel.tip()->y() + panel.tip()->height() / 2, 0.5);
    seconds(0.3);
    EXPECT_FALSE(panel.revealing());
    // The clip is taken away at the end, not left at full width, so a tip that is laid out wider
    // later would not be cut.
    EXPECT_FALSE(panel.tipClip()->clipRect().has_value()) << "the whole tip shows";
    EXPECT_EQ(panel.particle()->parent(), nullptr) << "the ink leaves when the reveal ends";

    panel.setLoadingState("scnteaparty", "again");
    EXPECT_EQ(made, 1) << "the particle is kept for later loads";
    panel.dispose();
}

TEST_F(QLMHOGLoadingScreenTest, ASceneWithoutExcerptSaysSo) {
    loadStrings();
    auto movie = library->createMovie("LoadingScreen");
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(movie)->getChildByName("LoadingHOG");
    QLMHOGLoadingScreen panel(holder);
    // An unknown scene gets a text naming the missing key, with the id in capitals, and an empty
    // title instead of an error.
    panel.setLoadingState("scnNowhere", "tip");
    EXPECT_EQ(panel.body()->text(), "Missing excerpt HOG_EXCERPT_SCNNOWHERE");
    EXPECT_EQ(panel.header()->text(), "");
    panel.setLoadingState("SCNRABBITHOLE", "tip");
    EXPECT_EQ(panel.header()->text(), "The Rabbit Hole") << "the scene is found ignoring case";
    EXPECT_EQ(panel.body()->text(), l10n("HOG_EXCERPT_SCNRABBITHOLE"));
}

TEST_F(QLMLoadingScreenTest, ScreenshotsShowTheEnterButtonAndThenTheScenesTitleAndExcerptDrawn) {
    loadStrings();
    rt::Random::shared().reseed(3);
    auto backend = rt::SdlRenderBackend::headless();
    QLMLoadingScreen::setNewspaperFactory(nullptr);
    const rt::Rect onStage{0, 0, static_cast<float>(stage.stageWidth()),
                           static_cast<float>(stage.stageHeight())};
    // The part must lie wholly on the stage before its colours are counted, since an area outside
    // the picture has no pixels to judge. More than 8 different colours are needed, which a part
    // left blank on a plain ground would not reach.
    auto drawn = [&](const rt::Bitmap& picture, const rt::DisplayObject& part, const char* what) {
        SCOPED_TRACE(what);
        rt::Rect b = part.getBounds(&stage);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.right() <= onStage.right() && b.bottom() <= onStage.bottom())
            << "on the stage";
        EXPECT_GT(qlmtest::coloursIn(picture, b), 8) << "drawn, not a flat area";
    };
    make();
    screen->loadTipXML();
    screen->start();
    screen->setProgress(0.6);
    screen->signalLoadComplete();
    qlmtest::writeScreenshot(stage, *backend, "loading-screen-enter");
    ASSERT_TRUE(screen->enterButtonVisible());
    // The pixels are read after the screenshot has drawn the stage; the scene below needs a
    // screenshot of its own before it is read.
    drawn(backend->readPixels(), *screen->enterButton()->asset(), "the enter button");

    // Started without a press on the enter button, so the scene load has to replace a screen that
    // is still waiting for the player.
    screen->start("hog", "scnrabbithole");
    screen->setProgress(0.45);
    qlmtest::writeScreenshot(stage, *backend, "loading-screen-scene", 60);
    auto* panel = screen->hogPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->header()->text(), "The Rabbit Hole");
    rt::Bitmap picture = backend->readPixels();
    drawn(picture, *panel->header(), "the scene's title");
    drawn(picture, *panel->body(), "the scene's excerpt");
    // The backend is local to this test and is gone before TearDown runs, so the stage has to let
    // go of its painter here, while the backend still exists.
    stage.releasePainter();
}

}  // namespace
