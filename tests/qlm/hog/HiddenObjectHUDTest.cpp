// The scene HUD in one play of the sample scene, headless: the compiled libraries, the scene's
// assets downloaded from quillmere-server through the controller, taps through the touch driver at
// the listed objects' own opaque pixels, a root double that records the results screen, and the
// game-server link on the fake endpoint. Frames of 10 ms step the stage and the play's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundObject.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HiddenObjectAnimation.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HiddenObjectHUDEvent.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "runtime/net/HttpClient.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/DeviceStage.h"
#include "support/NetworkWaits.h"
#include "support/SceneContent.h"
#include "support/ScreenFixture.h"
#include "support/Screenshots.h"

namespace qlm::hog {
namespace {

using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;
using tarnwick::sound::SoundManager;

// Stands in for the root that the controller reports to. It keeps what the tests ask about, namely
// results, penalties and the end of loading, and ignores the rest. With tutorialActive() false,
// plays run as ordinary ones.
class ResultsRoot : public IScenePlayRoot {
public:
    std::vector<SceneResults> results;
    int penalties = 0;
    int loadingEnded = 0;
    void setLoadingProgress(double) override {}
    void startLoadingScreen(const std::string&, const std::string&) override {}
    void endLoadingScreen() override { ++loadingEnded; }
    void showPopupLayer() override {}
    bool tutorialActive() const override { return false; }
    void showMisclickPenalty() override { ++penalties; }
    // Copies the results so they can be read after the call. The two callbacks are neither kept
    // nor called, so a finished play stays on its last screen and the tests can watch the strips
    // fade.
    void showResults(const SceneResults& r, std::function<void()>, std::function<void()>) override {
        results.push_back(r);
    }
};

// Runs a real controller and HUD on the fixture's stage. A test may first give the user power-ups,
// then calls startPlay(), taps with find() or tap(), and moves time with run(). The same fixture
// can start several plays in turn, provided the old controller is disposed and reset before the
// next one.
class HiddenObjectHUDTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Leaves served and the sound engine unset, which TearDown allows for: it checks the
        // controller before disposing it, and resetting an empty pointer does nothing.
        if (contentMissing) return;
        SoundManager::instance().setEngine(&audio, &ticker);
        served = std::make_unique<qlmtest::ServedContent>();
        ASSERT_TRUE(served->error().empty()) << served->error();
        // The particle textures the game loads at start.
        ASSERT_TRUE(
            served->load({"CIRCLE_PARTICLE_IMG", "ITEM_WORD_PARTICLE_IMG", "ITEM_TRAIL_PARTICLE_IMG"}))
            << served->error();
        // The record belongs to the library; the selection gets its own copy, so a test can use it
        // without touching the shared entry.
        const data::Scene* record = data::SceneLibrary::instance().getSceneByName("scnrabbithole");
        ASSERT_TRUE(record);
        selection.scene = *record;
    }
    void TearDown() override {
        // The play is disposed while the stage, the served content and the sound engine still
        // exist, since its HUD uses them. The order of the lines below follows from that.
        if (controller) controller->dispose();
        controller.reset();
        served.reset();
        // The sound manager is a singleton and outlives this fixture, whose audio member is about
        // to be destroyed, so the manager must not keep the pointer.
        SoundManager::instance().setEngine(nullptr, &ticker);
        ScreenFixture::TearDown();
    }
    model::User& user() { return *model::UserManager::instance().user(); }
    // Loads the sample scene through a controller until its play has started; without a HUD factory
    // the controller makes the scene HUD itself.
    void startPlay(std::optional<std::vector<std::string>> names = std::nullopt, bool byFactory = false) {
        // The fixed seed makes the choice of objects the same on every run, so a failure can be
        // repeated. Both ways of making the HUD must end in a HiddenObjectHUD, which the cast
        // further down checks.
        controller = std::make_unique<QLMHOGCanvasController>(
            root, byFactory ? HiddenObjectHUD::factory(&ticker) : QLMHOGCanvasController::HudFactory{},
            &ticker, tarnwick::hog::seededRandomSource(2024));
        // The flag is set here but never cleared by a new play, so a test with several plays has
        // to put the one that closes last.
        subs += controller->addEventListener(QLMHOGCanvasController::HOG_CLOSED,
                                             [this](rt::Event&) { closed = true; });
        // Index 0 puts the scene behind whatever else lies on the stage, so popups stay in front
        // of it and receive their taps.
        stage.addChildAt(controller->asset(), 0);
        // A list of names fixes which objects are in the play; without one the choice is left to
        // the seeded random source.
        controller->loadScene(selection, std::move(names));
        // Loading is asynchronous, so the loader is pumped until the play exists. A failing ASSERT
        // in a helper leaves only the helper, and the calling test goes on, possibly with hud
        // still null.
        ASSERT_TRUE(qlmtest::pumpLoader([&] { return controller->hog() != nullptr; }))
            << "the play did not start";
        hud = dynamic_cast<HiddenObjectHUD*>(controller->hud());
        ASSERT_TRUE(hud);
        ASSERT_TRUE(hud->arranged());
    }
    // Finds a stage point where a tap really hits the named object. It walks the object's region
    // in the atlas, turns an opaque pixel into picture coordinates and asks the scene what lies
    // there, because another object may cover it. Returns nullopt when no pixel of the object can
    // be hit.
    std::optional<rt::Point> tapPointOf(const std::string& name) const {
        auto* view = controller->sceneView();
        const auto& t = view->getHiddenObjectViewByName(name)->texture();
        rt::Rect r = t->region();
        const auto& pixels = view->atlasPixels();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                if (pixels->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) == 0) continue;
                // Subtracting the frame offset undoes the trimming, and 0.5 aims at the pixel's
                // middle. With a frame x of -200, region column 3 becomes 3 + 200 + 0.5 = 203.5 in
                // the picture.
                rt::Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
                if (view->hitTestPicture(p) == name) return view->container()->localToGlobal(p);
            }
        return std::nullopt;
    }
    // Taps a listed object (the first one by default).
    HiddenObject* find(HiddenObject* which = nullptr) {
        // The list is read anew on each call, since finds change it. A null result means there was
        // nothing to tap; a non-null one says that the tap was made, not that the game counted it,
        // so callers check the flights or the score as well.
        auto active = controller->hog()->gameMode()->scene()->activeObjects();
        if (!which) which = active.empty() ? nullptr : active.front();
        if (!which) return nullptr;
        auto at = tapPointOf(which->textureName());
        if (!at) return nullptr;
        touch.tap(*at);
        return which;
    }
    bool playing(const std::string& key) const {
        for (const auto& s : SoundManager::instance().playing())
            if (s->key() == key) return true;
        return false;
    }
    // Looks the slot up through the object's group, because slots hold groups and not objects. Ask
    // before the landing: once the slot has been handed on, the group is no longer in it.
    int slotOf(HiddenObject* o) const {
        return hud->slotItems().slotOf(controller->scene()->getGroupByObject(o));
    }
    std::vector<std::string> slotTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < HUDSlots::COUNT; ++i) out.push_back(hud->slotText(i)->text());
        return out;
    }
    // Counts the recorded calls whose first argument matches, so uses of different power-ups,
    // which all go out as consumeItem, can be told apart. Calls without arguments are not counted.
    size_t sent(const std::string& name, const std::string& firstArg) const {
        size_t n = 0;
        for (const auto& s : remote.sent)
            if (s.name == name && !s.args.empty() && s.args[0].toString() == firstArg) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the controller goes before the root and the audio
    // engine that it and its sounds rely on. Keep the controller below them.
    rt::AudioEngine audio;
    std::unique_ptr<qlmtest::ServedContent> served;
    ResultsRoot root;
    SceneSelection selection;
    std::unique_ptr<QLMHOGCanvasController> controller;
    // Borrowed from the controller, not owned. It is valid from a successful startPlay() until
    // that play is disposed, and the next startPlay() sets it again.
    HiddenObjectHUD* hud = nullptr;
    bool closed = false;
    rt::SubscriptionBag subs;
};

TEST_F(HiddenObjectHUDTest, ArrangesTheSlotsTitleScoreAndComboOnTheStrips) {
    startPlay(std::nullopt, true);
    // Taken from the scene and not from the HUD, so the loop below compares the slots with an
    // independent list, in order.
    auto groups = controller->scene()->getGroups(controller->scene()->activeObjects());
    ASSERT_EQ(groups.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hud->slotItems().item(i), groups[i]);
        EXPECT_EQ(hud->slotText(i)->text(), HUDSlots::getGroupText(groups[i]));
        EXPECT_EQ(hud->slotText(i)->name(), "HONameText");
        EXPECT_FALSE(hud->slot(i)->parent()->touchable()) << "a slot answers no touch";
        ASSERT_TRUE(hud->slotBox(i));
        EXPECT_EQ(hud->slotBox(i)->name(), "HOBox");
        EXPECT_EQ(hud->slotBox(i)->currentFrame(), 0);
    }
    EXPECT_EQ(hud->titleText()->text(), selection.scene.display);
    // The score text is written by the first tick of the count-up, so a few frames must pass
    // before it reads 0.
    run(30);
    EXPECT_EQ(hud->scoreText()->text(), "0");
    EXPECT_EQ(hud->multiplierText()->text(), "");
    EXPECT_EQ(hud->comboTimer()->currentFrame(), hud->comboTimer()->numFrames() - 1) << "an empty bar";
    EXPECT_TRUE(hud->getButton("homeBtn") == hud->homeButton());
    EXPECT_TRUE(hud->getButton("magnifyingGlassBtn") == hud->magnifyingGlassPowerup());
    EXPECT_EQ(hud->getButton("swapperBtn"), nullptr);

    struct Case {
        float width, topScale, bottomX, bottomY;
    };
    // 722 and 721 lie on either side of the point where the bottom strip changes its rule: 722 /
    // 1031 is about 0.7003 and keeps the fixed 0.75 by 0.7, while 721 / 1031 is about 0.6993 and
    // is used for all the scales. 1400 shows the top stopping at 1.
    for (const auto& c :
         {Case{1031, 1, 0.75f, 0.7f}, Case{1400, 1, 0.75f, 0.7f}, Case{722, 722 / 1031.f, 0.75f, 0.7f},
          Case{721, 721 / 1031.f, 721 / 1031.f, 721 / 1031.f},
          Case{700, 700 / 1031.f, 700 / 1031.f, 700 / 1031.f}}) {
        SCOPED_TRACE(c.width);
        stage.setStageSize(static_cast<int>(c.width), 640);
        hud->handleResize();
        EXPECT_NEAR(hud->top()->scaleX(), c.topScale, 1e-4);
        EXPECT_NEAR(hud->top()->scaleY(), c.topScale, 1e-4);
        EXPECT_NEAR(hud->bottom()->scaleX(), c.bottomX, 1e-4);
        EXPECT_NEAR(hud->bottom()->scaleY(), c.bottomY, 1e-4);
        // The bottom strip hangs from the stage's lower edge and the top strip from its middle, so
        // scaling must not move either anchor.
        EXPECT_FLOAT_EQ(hud->bottom()->y(), 640);
        EXPECT_FLOAT_EQ(hud->top()->x(), c.width / 2);
    }
}

// On each device the window offers, the stage is the device's whole screen and the UI scale its
// profile's: the strips, the slots, the score and the magnifying glass all lie on the stage, with
// the scene showing between the strips.
TEST_F(HiddenObjectHUDTest, TheStripsLieWithinTheStageOfEveryDevice) {
    startPlay(std::nullopt, true);
    run(30);
    // One HUD goes through all the devices in turn without being rebuilt, so the layout has to be
    // right after a change of stage and not just at the start.
    for (const qlmtest::DeviceScale& row : qlmtest::kWindowDevices) {
        SCOPED_TRACE(row.device);
        const rt::DeviceProfile* device = qlmtest::putStageOnDevice(stage, row);
        ASSERT_NE(device, nullptr);
        run(20);
        const float w = static_cast<float>(device->screenWidth), h = static_cast<float>(device->screenHeight);
        // Formats the box and the screen size for the failure message, as a bare false would not
        // show how far a part sticks out.
        auto report = [&](const rt::Rect& b) {
            return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
                   std::to_string(b.height) + " on " + std::to_string(device->screenWidth) + "x" +
                   std::to_string(device->screenHeight);
        };
        // The strips' art runs past the stage's top and bottom edges (the settings panel waits
        // above it); across, each must fit.
        auto across = [&](const rt::DisplayObject& strip, const char* what) {
            // Bounds are taken in the stage's coordinates, so the scales of the strip and its
            // parents are included. The half pixel on either side absorbs float rounding.
            rt::Rect b = strip.getBounds(&stage);
            EXPECT_TRUE(b.x >= -0.5f && b.right() <= w + 0.5f) << what << " at " << report(b);
            return b;
        };
        auto within = [&](const rt::DisplayObject& part, const char* what) {
            rt::Rect b = part.getBounds(&stage);
            EXPECT_TRUE(b.x >= -0.5f && b.right() <= w + 0.5f && b.y >= -0.5f && b.bottom() <= h + 0.5f)
                << what << " at " << report(b);
            return b;
        };
        across(*hud->top(), "the top strip");
        across(*hud->bottom(), "the bottom strip");
        rt::Rect score = within(*hud->scoreText(), "the score");
        rt::Rect glass = within(*hud->magnifyingGlassPowerup()->asset(), "the magnifying glass");
        // The score hangs on the top strip and the glass on the bottom one; if the first ended
        // below where the second begins, no scene would show between them.
        EXPECT_LT(score.bottom(), glass.y) << "the strips meet over the scene";
        within(*hud->titleText(), "the title");
        for (int i = 0; i < HUDSlots::COUNT; ++i) within(*hud->slot(i), "a slot");
    }
    // The scale is static and the devices change it, so without this line the tests that run
    // afterwards would be laid out at the last device's scale.
    tarnwick::conf::PellSettings::uiScale = 1;
}

TEST_F(HiddenObjectHUDTest, AFindFliesToItsSlotHandsTheComboOffAtOneSecondAndLandsAtSevenQuarters) {
    startPlay();
    HiddenObject* object = find();
    ASSERT_TRUE(object);
    int slot = slotOf(object);
    ASSERT_GE(slot, 0);
    auto* game = controller->hog();
    // Two counts follow a find and end at different times: numInFlight() drops when the combo text
    // reaches the bar at 1 s, while flights() keeps the entry until the object lands at 1.75 s.
    ASSERT_EQ(hud->flights().size(), 1u);
    EXPECT_EQ(game->numInFlight(), 1);
    EXPECT_TRUE(hud->animations().empty());
    run(980);
    EXPECT_EQ(game->numInFlight(), 1);
    EXPECT_EQ(hud->multiplierText()->text(), "");
    // The checks bracket each moment closely: 980 and 1020 ms around the hand-over, then 1720 and
    // 1760 ms around the landing. A longer run here would let a late or early event pass
    // unnoticed.
    run(40);
    EXPECT_EQ(game->numInFlight(), 0) << "the combo text reached the bar";
    EXPECT_EQ(hud->multiplierText()->text(), "1x");
    EXPECT_EQ(hud->shownCombo(), 1);
    run(700);
    EXPECT_EQ(hud->flights().size(), 1u) << "still in the air at 1.72 s";
    EXPECT_EQ(hud->scoreText()->text(), "0");
    run(40);
    EXPECT_TRUE(hud->flights().empty()) << "landed by 1.76 s";
    EXPECT_TRUE(playing("HOG_SHUTTER_START"));
    EXPECT_TRUE(playing("HOG_SHUTTER_SLIDE")) << "the group is complete and the next one takes the slot";
    EXPECT_TRUE(object->found());
    // The slot shuts, then shows the next group's name and opens.
    run(300);
    EXPECT_EQ(hud->slotText(slot)->text(), HUDSlots::getGroupText(hud->slotItems().item(slot)));
    EXPECT_NE(hud->slotItems().item(slot), controller->scene()->getGroupByObject(object));
    // The count-up begins at the landing and takes 50 ticks of 20 ms, one second, so 1.8 s after
    // the landing the score has settled and the slot has opened again.
    run(1500);
    EXPECT_EQ(hud->scoreText()->text(), "1,300");
    EXPECT_FLOAT_EQ(hud->slotText(slot)->alpha(), 1);
}

TEST_F(HiddenObjectHUDTest, TheRisingPointsOfAFindAreItsPointsTimesTheCombo) {
    startPlay();
    auto* game = controller->hog();
    for (int combo : {1, 3}) {
        SCOPED_TRACE(combo);
        if (combo > 1) game->incrementComboCount(0);  // as the multiplier does: 2, and the find makes 3
        auto active = game->gameMode()->scene()->activeObjects();
        ASSERT_FALSE(active.empty());
        HiddenObject* object = find(active.back());
        ASSERT_TRUE(object);
        EXPECT_EQ(game->comboCount(), combo);
        // The text is built from the object's own value: for 1,300 points a combo of 1 reads
        // +1,300 and a combo of 3 reads +3,900.
        std::string shown =
            "+" + tarnwick::utils::StringUtils::addCommas(std::to_string(object->pointValue() * combo));
        // A wrong figure adds 100, so a total of 1 means one right text and no wrong ones; one
        // right and one wrong would give 101.
        int risen = 0;
        hud->layer().broadcast([&](rt::DisplayObject& o) {
            auto* text = dynamic_cast<ui::QLMTextField*>(&o);
            if (text && text->text().starts_with("+")) risen += text->text() == shown ? 1 : 100;
        });
        EXPECT_EQ(risen, 1) << "one rising " << shown;
        // Lets this find land and its rising text go away, so that the next round does not count
        // it again.
        run(3000);
    }
}

// While a find's burst, points and combo figure play over the picture, a tap beneath them still
// reaches the scene.
TEST_F(HiddenObjectHUDTest, TheDecorationOfAFindTakesNoTouch) {
    startPlay();
    ASSERT_TRUE(find());
    // Far enough into the find for the burst and figures to be on the layer, and long before they
    // are gone.
    run(150);
    std::vector<rt::DisplayObject*> decoration;
    hud->layer().broadcast([&](rt::DisplayObject& o) {
        if (o.name() == "starburstCorruption" || dynamic_cast<ui::QLMTextField*>(&o))
            decoration.push_back(&o);
    });
    ASSERT_FALSE(decoration.empty());
    int bursts = 0;
    for (auto* o : decoration) {
        // The broadcast also collects text fields nested deeper in the layer. Of the texts, only
        // the layer's direct children are tested here; a burst counts at any depth.
        if (o->name() != "starburstCorruption" && o->parent() != &hud->layer()) continue;
        rt::Rect b = o->getBounds(&stage);
        if (b.width <= 0 || b.height <= 0) continue;
        bursts += o->name() == "starburstCorruption";
        // The test point is the middle of the decoration's box. The hit is then followed up
        // through its parents, because a touch taken by a child of the decoration would also keep
        // the tap from the scene.
        rt::DisplayObject* hit = stage.hitTest({b.x + b.width / 2, b.y + b.height / 2});
        for (rt::DisplayObject* a = hit; a; a = a->parent())
            EXPECT_NE(a, o) << (o->name().empty() ? "a figure" : o->name()) << " took the touch";
    }
    // Shows that the loop really tested a burst; with no burst or empty bounds, the checks above
    // would have passed without checking it.
    EXPECT_EQ(bursts, 1);
}

TEST_F(HiddenObjectHUDTest, TheComboTextShowsItsBarsGlowAndSoundsByTheStepItTakes) {
    startPlay();
    // The bars are children of the strip's artwork and are looked up by name on each call, so the
    // answer reflects the current visibility.
    auto bar = [&](const char* name) {
        auto bg = tarnwick::core::AnimMovieWrapper::findChild(*hud->top(), "ComboTimerBG");
        return tarnwick::core::AnimMovieWrapper::findChild(*bg, name)->visible();
    };
    auto glow = tarnwick::core::AnimMovieWrapper::findChild(*hud->top(), "ComboTimerActive");
    struct Case {
        int from, to;
        const char* text;
        const char* shownBar;  // "" for none
        bool glowOn;           // the glow comes on with 1 and stays while the combo lives
        const char* sound;
    };
    const Case cases[] = {
        {0, 1, "1x", "ComboBar_Yellow", true, "HOG_MULTIPLIER_START_SFX"},
        {1, 2, "2x", "", true, "HOG_MULTIPLIER_START_SFX"},
        {6, 7, "7x", "ComboBar_Orange", false, "HOG_MULTIPLIER_START_SFX"},
        {11, 12, "12x", "ComboBar_Red", false, "HOG_MULTIPLIER_START_SFX"},
        {0, 2, "2x", "", false, "HOG_MULTIPLIER_START_SFX"},
        {3, 0, "", "", false, "HOG_MULTIPLIER_END_SFX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // All cases share one HUD, so each begins by dropping the combo to 0 and waiting for the
        // bars and the glow to go out; the asserts below confirm that before the case proper
        // starts.
        hud->updateComboText(0);
        run(1200);
        for (const char* name : {"ComboBar_Yellow", "ComboBar_Orange", "ComboBar_Red"})
            ASSERT_FALSE(bar(name));
        ASSERT_NEAR(glow->alpha(), 0, 1e-3);
        // Brings the HUD to the starting value in one jump from 0. For 6 or 11 the combo never
        // passes through 1, which is why those rows expect no glow, while the row from 1 to 2
        // does.
        if (c.from > 0) hud->updateComboText(c.from);
        run(1200);
        hud->updateComboText(c.to);
        // Checked straight after the change, since the sound starts with it; the text and the bar
        // are read later, after the animation has had time to finish.
        EXPECT_TRUE(playing(c.sound));
        run(1100);
        EXPECT_EQ(hud->multiplierText()->text(), c.text);
        EXPECT_EQ(hud->shownCombo(), c.to);
        for (const char* name : {"ComboBar_Yellow", "ComboBar_Orange", "ComboBar_Red"}) {
            // An implication: the bar named in the row must be visible, and the others are not
            // checked. A row with an empty name therefore says nothing about the bars.
            EXPECT_TRUE(std::string(name) != c.shownBar || bar(name)) << name;
        }
        EXPECT_EQ(glow->alpha() > 0.5f, c.glowOn);
    }
}

// The frames are worked out from the movie's own length. Half of the last index rounded up is
// (last + 1) / 2 in whole numbers, for example 5 for a last frame of 9, where 4.5 rounds up.
TEST_F(HiddenObjectHUDTest, TheComboBarRefillsOverTheFirstTenthAndDrainsOverTheRest) {
    startPlay();
    auto* bar = hud->comboTimer();
    int last = bar->numFrames() - 1;
    struct Case {
        double ratio;
        int frame;
    };
    for (const auto& c :
         {Case{0.05, (last + 1) / 2}, Case{0.1, 0}, Case{0.55, (last + 1) / 2}, Case{1, last}}) {
        SCOPED_TRACE(c.ratio);
        hud->updateComboStatus(c.ratio, 1);
        EXPECT_EQ(bar->currentFrame(), c.frame);
    }
}

TEST_F(HiddenObjectHUDTest, TheScoreCountsUpInFiftyStepsAndRetargetsFromTheShownScore) {
    startPlay();
    ASSERT_TRUE(find());
    // Steps one frame at a time, for at most 3 s, and stops as soon as the flight has landed.
    // Running a fixed time past the landing would let the count-up tick before the readings start.
    for (int i = 0; i < 300 && !hud->flights().empty(); ++i) run(10);
    ASSERT_TRUE(hud->flights().empty());
    // Landed: 50 ticks of 20 ms reach 1,300 by steps of 26.
    std::vector<std::string> shown;
    for (int i = 0; i < 51; ++i) {
        // One tick of the count-up per reading, so shown[i] is the text after i + 1 ticks: index
        // 49 is the 50th tick, and index 50 shows that the score does not run past its target.
        run(20, 20);
        shown.push_back(hud->scoreText()->text());
    }
    EXPECT_EQ(shown.front(), "26");
    EXPECT_EQ(shown[1], "52");
    EXPECT_EQ(shown[49], "1,300");
    EXPECT_EQ(shown[50], "1,300");
}

TEST_F(HiddenObjectHUDTest, TheLastLandingEndsThePlayAndTheBottomStripAndPictureFade) {
    startPlay();
    // The limit of 40 taps keeps a play that never ends from hanging the test. Two seconds per
    // find is more than the 1.75 s flight, so each object has landed before the next tap, and the
    // results come after the last landing.
    for (int taps = 0; root.results.empty() && taps < 40; ++taps) {
        ASSERT_TRUE(find()) << "nothing to tap after " << taps;
        run(2000);
    }
    ASSERT_EQ(root.results.size(), 1u);
    EXPECT_EQ(root.results[0].topStrip, hud->topStrip());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hud->slotItems().item(i), nullptr) << "every slot empties";
    auto bottom = hud->bottom();
    // Kept so that the later check can show the strip has moved down as well as faded.
    float y0 = bottom->y();
    run(260);
    EXPECT_NEAR(controller->sceneView()->asset()->alpha(), 0.5f, 1e-3);
    EXPECT_GT(bottom->alpha(), 0.f);
    run(800);
    EXPECT_NEAR(bottom->alpha(), 0.f, 1e-3);
    EXPECT_GT(bottom->y(), y0);
    // The shown score must catch up with the scene's score even though the play is already over; a
    // count-up stopped at the end would leave the strip on a lower number.
    EXPECT_EQ(hud->shownScore(), controller->sceneScore());
}

TEST_F(HiddenObjectHUDTest, TwoLandingsOnOneSlotWithinAQuarterSecondLeaveTheNextGroupsText) {
    // Seven objects make six groups, because the two keys share a name, so every slot has a group
    // from the start and the keys' group is among them.
    startPlay(std::vector<std::string>{"ho_key", "ho_key2", "ho_lantern", "ho_cupcake", "ho_shoe",
                                       "ho_balloon", "ho_teapot"});
    HiddenObjectGroup* keys = nullptr;
    // The keys' group is recognised by having two objects, as the other five names give groups of
    // one.
    for (auto* g : controller->scene()->getGroups(controller->scene()->activeObjects()))
        if (g->objects.size() == 2) keys = g;
    ASSERT_TRUE(keys) << "the two keys are listed as one group";
    int slot = hud->slotItems().slotOf(keys);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(hud->slotText(slot)->text(), keys->displayName() + " x 2");
    ASSERT_TRUE(find(keys->objects[0]));
    run(100);
    ASSERT_TRUE(find(keys->objects[1]));
    // The taps are 0.1 s apart, so the landings fall at 1.75 s and 1.85 s. This run stops at 1.8
    // s, between the two, and the next one passes the second landing while the first fade may
    // still be running.
    run(1700);  // the first has landed (the slot keeps the group), the second lands 0.1 s later
    run(100);
    EXPECT_TRUE(hud->flights().empty());
    HiddenObjectGroup* next = hud->slotItems().item(slot);
    EXPECT_NE(next, keys);
    run(500);
    EXPECT_EQ(hud->slotText(slot)->text(), HUDSlots::getGroupText(next))
        << "each fade ends on the text of the group the slot stands for then";
}

TEST_F(HiddenObjectHUDTest, DisposingThePlayMidFlightStopsEveryFlightAndTheNextPlayStartsWithNone) {
    startPlay();
    ASSERT_TRUE(find());
    run(300);
    ASSERT_EQ(controller->hog()->numInFlight(), 1);
    // The juggler is shared by the whole stage and outlives the play. Comparing its size before
    // and after shows that dispose() took the play's animations out instead of leaving them to
    // finish on released objects.
    int before = tarnwick::ui::StageContext::juggler().size();
    controller->dispose();
    EXPECT_LT(tarnwick::ui::StageContext::juggler().size(), before);
    run(3000);  // nothing of the old play runs on
    controller.reset();
    // A second play in the same process must not inherit flights or an in-flight count from the
    // one that was cut short.
    startPlay();
    EXPECT_EQ(controller->hog()->numInFlight(), 0);
    EXPECT_TRUE(hud->flights().empty());
}

TEST_F(HiddenObjectHUDTest, TheMultiplierRaisesTheComboToTwoAndRestartsItsWindow) {
    user().addUserItem("multiplierHint", 2);
    startPlay();
    auto* button = hud->multiplierPowerup();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->quantity(), 2);
    tap(*button->asset());
    // The combo goes from 0 straight to 2 with no find behind it, and the running timer shows that
    // the player gets a window to keep it alive.
    EXPECT_EQ(controller->hog()->comboCount(), 2);
    EXPECT_EQ(hud->multiplierText()->text(), "2x");
    EXPECT_TRUE(controller->hog()->comboTimer()->running());
    // One use has to show in three places: a single call to the server, the user's model and the
    // button's own count. The button also starts its recharge, which is what makes the second
    // press below do nothing.
    EXPECT_EQ(sent("consumeItem", "multiplierHint"), 1u);
    EXPECT_EQ(user().getUserItemByName("multiplierHint")->quantity, 1);
    EXPECT_EQ(button->quantity(), 1);
    EXPECT_FALSE(button->ready());
    // A second press during the recharge does nothing.
    tap(*button->asset());
    EXPECT_EQ(controller->hog()->comboCount(), 2);
    EXPECT_EQ(sent("consumeItem", "multiplierHint"), 1u);
}

// A power-up's use goes through the player's model: the server's refusal gives the unit back, to
// the model and to the button; an agreed use keeps it spent.
TEST_F(HiddenObjectHUDTest, APowerupUseTheServerRefusesIsGivenBack) {
    user().addUserItem("multiplierHint", 2);
    user().addUserItem("swapperHint", 2);
    startPlay();
    // Sets the refusal before the tap. The endpoint holds its reply until deliver() is called,
    // which lets the test look at the count both while the answer is pending and after it.
    remote.answer("consumeItem", qlmtest::FakeRemoteEndpoint::envelope("NO_SUCH_ITEM"));
    auto* multiplier = hud->multiplierPowerup();
    ASSERT_TRUE(multiplier);
    tap(*multiplier->asset());
    ASSERT_EQ(sent("consumeItem", "multiplierHint"), 1u);
    // The unit is taken before the server has answered, so the model goes from 2 to 1 at the tap
    // and back to 2 on the refusal. The button and its label must follow both steps.
    EXPECT_EQ(user().getUserItemByName("multiplierHint")->quantity, 1) << "taken at once";
    EXPECT_EQ(multiplier->quantity(), 1);
    remote.deliver();
    EXPECT_EQ(user().getUserItemByName("multiplierHint")->quantity, 2) << "the refusal gives it back";
    EXPECT_EQ(multiplier->quantity(), 2);
    EXPECT_EQ(multiplier->quantityLabel()->text(), "2");

    auto* swapper = hud->swapperPowerup();
    ASSERT_TRUE(swapper);
    tap(*swapper->asset());
    ASSERT_EQ(sent("consumeItem", "swapperHint"), 1u);
    // The answer to the second use is a normal one, so nothing may change on delivery: giving the
    // unit back on any reply would show up here.
    remote.deliver();
    EXPECT_EQ(user().getUserItemByName("swapperHint")->quantity, 1) << "an agreed use stays spent";
    EXPECT_EQ(swapper->quantity(), 1);
}

TEST_F(HiddenObjectHUDTest, TheSwapperKeepsTheSlotOfAFlightInTheAir) {
    user().addUserItem("swapperHint", 1);
    startPlay();
    HiddenObject* object = find();
    ASSERT_TRUE(object);
    int flying = slotOf(object);
    auto before = slotTexts();
    // Groups are remembered by pointer, so the comparison after the swap does not depend on names
    // that could be alike.
    std::vector<HiddenObjectGroup*> groupsBefore;
    for (int i = 0; i < 6; ++i) groupsBefore.push_back(hud->slotItems().item(i));
    // At 0.2 s the object is still on its way, since it lands at 1.75 s, and its slot must keep
    // the group for the landing to find it.
    run(200);
    tap(*hud->swapperPowerup()->asset());
    EXPECT_EQ(sent("consumeItem", "swapperHint"), 1u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (i == flying) {
            EXPECT_EQ(hud->slotItems().item(i), groupsBefore[i]);
        } else {
            EXPECT_NE(hud->slotItems().item(i), groupsBefore[i]);
        }
    }
    // The groups changed at the tap, but the texts follow when the fade ends, so they are compared
    // only after this wait.
    run(300);
    for (int i = 0; i < 6; ++i) {
        if (i == flying) continue;
        EXPECT_EQ(hud->slotText(i)->text(), HUDSlots::getGroupText(hud->slotItems().item(i)));
    }
}

TEST_F(HiddenObjectHUDTest, TheMagnifierCirclesAnUnfoundListedObjectAndEndsAtTheNextFind) {
    user().addUserItem("magnifyingGlassHint", 2);
    startPlay();
    int used = 0;
    subs += hud->addEventListener(HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS, [&](rt::Event&) { ++used; });
    auto* button = hud->magnifyingGlassPowerup();
    tap(*button->asset());
    ASSERT_TRUE(hud->hintParticle());
    HiddenObject* target = hud->hintTarget();
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->found());
    EXPECT_GE(slotOf(target), 0);
    EXPECT_EQ(button->selectedObject, target);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(sent("consumeItem", "magnifyingGlassHint"), 1u);
    EXPECT_EQ(user().getUserItemByName("magnifyingGlassHint")->quantity, 1);
    // After the 1 s approach the emitter goes round the object's point at the radius.
    run(1500);
    auto centre = hud->objectPoint(*target);
    ASSERT_TRUE(centre);
    auto* ps = hud->hintParticle();
    ASSERT_TRUE(ps);
    EXPECT_NEAR(std::hypot(ps->emitterX() - centre->x, ps->emitterY() - centre->y),
                HiddenObjectHUD::HINT_CIRCLE_RADIUS, 0.5);
    // The tap goes to the first active object, which need not be the circled one: any find ends
    // the hint.
    ASSERT_TRUE(find());
    EXPECT_EQ(hud->hintParticle(), nullptr) << "a find ends the circle";
}

TEST_F(HiddenObjectHUDTest, TheMagnifierWithNothingLeftToCircleSpendsNothing) {
    user().addUserItem("magnifyingGlassHint", 2);
    startPlay();
    // Every listed object found in the model, as if their flights were still to land.
    for (int i = 0; i < 6; ++i)
        if (auto* g = hud->slotItems().item(i))
            for (auto* o : g->objects) o->setFound(true);
    auto* button = hud->magnifyingGlassPowerup();
    tap(*button->asset());
    // The use is turned down before anything is spent, so there is no call to the server, no
    // recharge and no change of count in either the button or the model.
    EXPECT_EQ(hud->hintParticle(), nullptr);
    EXPECT_EQ(sent("consumeItem", "magnifyingGlassHint"), 0u);
    EXPECT_EQ(button->quantity(), 2);
    EXPECT_TRUE(button->ready());
    EXPECT_EQ(user().getUserItemByName("magnifyingGlassHint")->quantity, 2);
}

// An object's picture is a small region trimmed out of a frame as large as the scene: the point a
// circle goes round lies among the object's own pixels, not at the middle of the scene.
TEST_F(HiddenObjectHUDTest, TheCirclesPointIsInTheObjectsOwnPicture) {
    startPlay(std::vector<std::string>{"ho_lantern", "ho_cupcake", "ho_shoe"});
    auto* view = controller->sceneView();
    for (const char* name : {"ho_lantern", "ho_cupcake", "ho_shoe"}) {
        SCOPED_TRACE(name);
        auto image = view->getHiddenObjectViewByName(name);
        ASSERT_TRUE(image && image->texture() && image->texture()->frame());
        const auto& t = image->texture();
        rt::Rect r = t->region();
        // Guards the premise: for a picture that filled its frame, the middle of the scene would
        // also lie inside the box and the test would prove nothing.
        ASSERT_LT(r.width, t->frame()->width / 2) << "fixture: the picture is not trimmed";
        // The opaque pixels' box, in the picture's coordinates.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        // Collects the smallest box round the opaque pixels. The right and bottom edges get 1
        // added because a pixel at x covers x to x + 1.
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x)
                if (view->atlasPixels()->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) !=
                    0) {
                    left = std::min(left, x - t->frame()->x);
                    right = std::max(right, x - t->frame()->x + 1);
                    top = std::min(top, y - t->frame()->y);
                    bottom = std::max(bottom, y - t->frame()->y + 1);
                }
        HiddenObject* object = nullptr;
        for (auto* o : controller->scene()->activeObjects())
            if (o->textureName() == name) object = o;
        ASSERT_NE(object, nullptr);
        auto centre = hud->objectPoint(*object);
        ASSERT_TRUE(centre);
        // objectPoint() answers in the container's coordinates, while the box was measured in the
        // picture's own. Going through the stage's coordinates converts between them whatever the
        // picture's position and scale.
        const rt::Point at = image->globalToLocal(view->container()->localToGlobal(*centre));
        EXPECT_TRUE(at.x >= left && at.x <= right && at.y >= top && at.y <= bottom)
            << at.x << "," << at.y << " outside " << left << "," << top << " to " << right << "," << bottom;
    }
}

TEST_F(HiddenObjectHUDTest, TheTutorialsCircleGoesRoundAnObjectUntilItIsStopped) {
    startPlay();
    HiddenObject* object = controller->scene()->activeObjects().front();
    auto ps = hud->sparkleItem("CIRCLE_PARTICLE_IMG", "HINT_PARTICLE_XML", object->textureName());
    ASSERT_TRUE(ps);
    auto centre = hud->objectPoint(*object);
    ASSERT_TRUE(centre);
    // The waits add up, so the distance is checked at 0, 1.3, 5.3 and 10.3 s. The emitter is on
    // the circle at once, without the magnifier's one-second approach, and keeps going round until
    // it is stopped.
    for (int ms : {0, 1300, 4000, 5000}) {
        SCOPED_TRACE(ms);
        run(ms);
        EXPECT_NEAR(std::hypot(ps->emitterX() - centre->x, ps->emitterY() - centre->y),
                    HiddenObjectHUD::HINT_CIRCLE_RADIUS, 0.5);
    }
    hud->stopSparkleItem();
    // Taken after the stop, so the comparison a second later shows that the emitter no longer
    // moves.
    double x = ps->emitterX(), y = ps->emitterY();
    run(1000);
    EXPECT_DOUBLE_EQ(ps->emitterX(), x);
    EXPECT_DOUBLE_EQ(ps->emitterY(), y);
    // The stage's y grows downwards, so an offset of plus one radius is the point below the
    // object.
    EXPECT_NEAR(y - centre->y, HiddenObjectHUD::HINT_CIRCLE_RADIUS, 0.5) << "it stops where it began, below";
    // Stopping ends the movement but leaves the particle system on the stage; the caller that
    // asked for it removes and disposes it.
    ps->removeFromParent(true);
}

TEST_F(HiddenObjectHUDTest, PausesAreCountedAndOnlyTheLastResumeResumes) {
    user().addUserItem("magnifyingGlassHint", 2);
    startPlay();
    auto* button = hud->magnifyingGlassPowerup();
    tap(*button->asset());
    run(1000);
    // The label is read after a second of recharge and serves as the reference: it must stay the
    // same while any pause is open and differ once time runs again.
    std::string countdown = button->countdownLabel()->text();
    hud->pauseAllTimers();  // the background
    hud->pauseAllTimers();  // a purchase
    EXPECT_FALSE(controller->sceneView()->asset()->visible());
    EXPECT_FALSE(hud->slotText(0)->visible());
    run(2000);
    EXPECT_EQ(button->countdownLabel()->text(), countdown) << "the recharge holds";
    // Closes one of two pauses. The picture and the countdown must not change yet, or a background
    // that ends during a purchase would set the clock running behind it.
    hud->resumeAllTimers();
    EXPECT_FALSE(controller->sceneView()->asset()->visible()) << "one pause is still open";
    run(500);
    EXPECT_EQ(button->countdownLabel()->text(), countdown);
    hud->resumeAllTimers();
    EXPECT_TRUE(controller->sceneView()->asset()->visible());
    EXPECT_TRUE(hud->slotText(0)->visible());
    run(2000);
    EXPECT_NE(button->countdownLabel()->text(), countdown);
}

TEST_F(HiddenObjectHUDTest, TheLeavePromptDeclinedResumesAndAcceptedLeavesWithThreeZeros) {
    // The declined round comes first because closed is not reset between plays; the other order
    // would fail the check that declining leaves the scene open.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        startPlay();
        // Drops the calls made while the play was starting, so that the last recorded call after
        // accepting is the one that leaves the scene.
        remote.sent.clear();
        tap(*hud->homeButton()->asset());
        run(500);
        EXPECT_FALSE(controller->sceneView()->asset()->visible());
        EXPECT_EQ(hud->pauseDepth(), 1);
        auto* prompt =
            dynamic_cast<ui::GenericSmallPopup*>(ui::QLMPopupManager::instance().currentPopup().get());
        ASSERT_TRUE(prompt);
        tap(accept ? *prompt->continueBtn()->asset() : *prompt->closeBtn()->asset());
        run(500);
        if (accept) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(sent("completeScene", "scnrabbithole"), 1u);
            EXPECT_EQ(remote.sent.back().args.at(1).toNumber(), 0);
            // Accepting leaves the pause open. Resuming here would start the timers of a play that
            // is already being left.
            EXPECT_EQ(hud->pauseDepth(), 1) << "nothing resumes";
        } else {
            EXPECT_FALSE(closed);
            EXPECT_EQ(hud->pauseDepth(), 0);
            EXPECT_TRUE(controller->sceneView()->asset()->visible());
        }
        // The next round calls startPlay() again, which expects the old play to be gone from the
        // stage.
        controller->dispose();
        controller.reset();
        run(500);
    }
}

TEST_F(HiddenObjectHUDTest, ABackgroundDuringTheLeavePromptKeepsThePlayPausedUntilThePromptCloses) {
    user().addUserItem("magnifyingGlassHint", 2);
    startPlay();
    tap(*hud->magnifyingGlassPowerup()->asset());
    run(1000);
    std::string countdown = hud->magnifyingGlassPowerup()->countdownLabel()->text();
    tap(*hud->homeButton()->asset());
    run(500);
    // The application goes to the background: the root pauses the play, the scene's textures go.
    hud->pauseAllTimers();
    controller->releaseAssets();
    controller->initializeAssets();
    auto& loader = tarnwick::loading::GlobalLoader::instance();
    // Reloading needs real network rounds, so the loop waits on the HTTP client and polls the
    // loader until the root is told that loading has ended. The round limit turns a stuck load
    // into a failed assert instead of a hang.
    for (int i = 0; i < qlmtest::NETWORK_ROUNDS && root.loadingEnded == 0; ++i) {
        loader.httpClient().wait(5);
        loader.poll();
    }
    ASSERT_EQ(root.loadingEnded, 1);
    run(100);
    // The prompt and the background each opened a pause, depth 2. The end of the reload closes the
    // background's pause, and the prompt's remains until it is dismissed below.
    EXPECT_EQ(hud->pauseDepth(), 1);
    EXPECT_FALSE(controller->sceneView()->asset()->visible()) << "the prompt still hides the picture";
    run(2000);
    EXPECT_EQ(hud->magnifyingGlassPowerup()->countdownLabel()->text(), countdown);
    auto* prompt = dynamic_cast<ui::GenericSmallPopup*>(ui::QLMPopupManager::instance().currentPopup().get());
    ASSERT_TRUE(prompt);
    tap(*prompt->closeBtn()->asset());
    run(500);
    EXPECT_EQ(hud->pauseDepth(), 0);
    EXPECT_TRUE(controller->sceneView()->asset()->visible());
}

TEST_F(HiddenObjectHUDTest, TheSettingsBarClosesFiveSecondsAfterItsLastChangeOrAtATapElsewhere) {
    startPlay();
    ASSERT_TRUE(hud->settingsButton());
    EXPECT_EQ(hud->settings()->slideDistance(), 140) << "the social-network build";
    EXPECT_TRUE(hud->fullScreenButton());
    tap(*hud->settingsButton()->asset());
    EXPECT_TRUE(hud->settings()->isOpen());
    run(4000);
    ASSERT_TRUE(hud->soundToggle());
    remote.sent.clear();
    tap(*hud->soundToggle()->asset());
    EXPECT_TRUE(hud->settings()->isOpen()) << "a tap on a switch does not close it";
    EXPECT_TRUE(SoundManager::instance().isMuted(tarnwick::sound::SoundTypes::SFX));
    EXPECT_EQ(remote.sentCount("setAudioSettings"), 1u);
    // This is 8.5 s after the opening but 4.5 s after the switch, so the bar is open only if the
    // switch restarted the wait. The next 600 ms pass the 5 s mark.
    run(4500);
    EXPECT_TRUE(hud->settings()->isOpen()) << "5 s from the switch, not from the opening";
    run(600);
    EXPECT_FALSE(hud->settings()->isOpen());
    // Lets the closing slide finish, so the settings button is back in place before it is tapped
    // again.
    run(600);
    tap(*hud->settingsButton()->asset());
    ASSERT_TRUE(hud->settings()->isOpen());
    touch.tap({500, 300});  // the picture
    EXPECT_FALSE(hud->settings()->isOpen());
}

TEST_F(HiddenObjectHUDTest, TheSettingsBarOfAMobileBuildSlidesLessAndHasNoFullScreenButton) {
    // The version is read while the HUD is being built, so the hook has to be set before
    // startPlay().
    popups::ScreenNeighbours::instance().hooks.version = [] { return std::string("ANDROID"); };
    startPlay();
    EXPECT_EQ(hud->settings()->slideDistance(), 100);
    EXPECT_EQ(hud->fullScreenButton(), nullptr);
    // The hooks live in a singleton; left in place, this one would make later tests run as a
    // mobile build.
    popups::ScreenNeighbours::instance().hooks.version = nullptr;
}

TEST_F(HiddenObjectHUDTest, TheIdleArrowShowsTenSecondsAfterItIsAskedForOnlyWithAMagnifyingGlass) {
    for (int held : {1, 0}) {
        SCOPED_TRACE(held);
        if (held) user().addUserItem("magnifyingGlassHint", held);
        startPlay();
        hud->tutorialSuggestMagnifyingGlass();
        ASSERT_TRUE(hud->arrow());
        // The arrow is on the stage from the moment it is asked for, but fully transparent, so its
        // presence alone does not mean it is shown.
        EXPECT_FLOAT_EQ(hud->arrow()->alpha(), 0);
        run(9900);
        EXPECT_FALSE(hud->arrowShown());
        run(1200);
        EXPECT_EQ(hud->arrowShown(), held > 0);
        if (held) {
            run(1000);
            EXPECT_FLOAT_EQ(hud->arrow()->alpha(), 1);
            ASSERT_TRUE(find());
            EXPECT_FLOAT_EQ(hud->arrow()->alpha(), 0) << "a find hides it";
            // The find restarts the wait: 9 s later the arrow is still hidden, and at 10.1 s it is
            // back without a new request.
            run(9000);
            EXPECT_FALSE(hud->arrowShown());
            run(1100);
            EXPECT_TRUE(hud->arrowShown());
        }
        controller->dispose();
        controller.reset();
        // The user outlives the play, so the glass is taken away here; the second round then
        // really tests a player who holds none.
        if (held) user().getUserItemByName("magnifyingGlassHint")->quantity = 0;
    }
}

TEST_F(HiddenObjectHUDTest, ThePowerupsLockForTheTutorialAndOnlyTheMagnifyingGlassUnlocks) {
    user().addUserItem("magnifyingGlassHint", 3);
    user().addUserItem("swapperHint", 3);
    startPlay();
    hud->disablePowerups();
    // A locked button is both covered and disabled, and the two are lifted separately:
    // enablePowerups() takes the cover off the magnifying glass, but the button ignores taps until
    // enable() is called on it.
    for (HintButton* b : std::initializer_list<HintButton*>{hud->multiplierPowerup(), hud->swapperPowerup(),
                                                            hud->magnifyingGlassPowerup()}) {
        EXPECT_TRUE(b->woodCover()->visible());
        EXPECT_TRUE(b->disabled());
    }
    tap(*hud->magnifyingGlassPowerup()->asset());
    EXPECT_EQ(hud->magnifyingGlassPowerup()->quantity(), 3) << "a locked button ignores touches";
    hud->enablePowerups();
    run(400);
    EXPECT_FALSE(hud->magnifyingGlassPowerup()->woodCover()->visible());
    EXPECT_TRUE(hud->swapperPowerup()->woodCover()->visible());
    tap(*hud->magnifyingGlassPowerup()->asset());
    EXPECT_EQ(hud->magnifyingGlassPowerup()->quantity(), 3) << "unlocked but still disabled";
    hud->magnifyingGlassPowerup()->enable();
    tap(*hud->magnifyingGlassPowerup()->asset());
    EXPECT_EQ(hud->magnifyingGlassPowerup()->quantity(), 2);
}

TEST_F(HiddenObjectHUDTest, QuickHintsRechargesEveryNextUseInATenthOfASecond) {
    user().addUserItem("multiplierHint", 3);
    startPlay();
    auto* button = hud->multiplierPowerup();
    tap(*button->asset());
    tarnwick::debug::Console::instance().runLine("quickHints");
    run(500);
    EXPECT_FALSE(button->ready()) << "the running recharge keeps its time";
    // Together with the 500 ms before, 10.1 s have passed since the use, just over the normal 10 s
    // recharge. The short recharge applies from the next use, which is why 150 ms are enough after
    // the second tap.
    run(9600);
    ASSERT_TRUE(button->ready());
    tap(*button->asset());
    run(150);
    EXPECT_TRUE(button->ready());
}

TEST_F(HiddenObjectHUDTest, WritesAPictureOfTheHudInMidPlay) {
    user().addUserItem("magnifyingGlassHint", 3);
    startPlay();
    ASSERT_TRUE(find());
    // At 0.4 s the object is still in flight, so the picture shows the scene, both strips and a
    // find on its way together.
    run(400);
    hud->setTitle(tarnwick::utils::Localization::instance().getString("scnrabbithole_DISPLAY"));
    auto backend = rt::SdlRenderBackend::headless();
    ASSERT_TRUE(backend);
    auto path = qlmtest::writeScreenshot(stage, *backend, "scene-hud-mid-play", 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The backend is local to this test while the stage belongs to the fixture, so the stage lets
    // go of its painter before the backend is destroyed.
    stage.releasePainter();
}

}  // namespace
}  // namespace qlm::hog
