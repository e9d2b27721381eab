// The game's scene game on a fake display and a manual clock: the combo and its window, the
// multiplier, pauses, late frames, misclick sounds, the held completion and "ho_count".
#include "qlm/hog/QLMHiddenObjectGame.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "qlm/hog/QLMFindMode.h"
#include "support/CompiledContent.h"
#include "support/HogFakes.h"
#include "support/ModelFixture.h"

namespace qlm::hog {
namespace {

using tarnwick::hog::HiddenObjectEvent;
using tarnwick::hog::HiddenObjectGameEvent;

// The game runs without a stage here: hits and misclicks are raised on the fake scene view,
// landings on the fake display, and time moves only when a test advances the clock. Scores and
// completions are collected from the game's own events.
class QLMHiddenObjectGameTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        login(fixturePlayer());
        qlmtest::useKeysAsNames();
        record.internalID = "scnrabbithole";
        record.findCount = 12;
        record.level1 = 1000;
    }
    void build(std::string items = {}, int findCount = 12) {
        // Without items of its own a test gets twenty objects, G0 to G19, more than the default
        // twelve finds use up.
        if (items.empty()) {
            std::vector<std::string> entries;
            for (int i = 0; i < 20; ++i)
                entries.push_back("G" + std::to_string(i) + "|ho_g" + std::to_string(i));
            items = qlmtest::itemsXml(entries);
        }
        // The document is a member because a pugixml node is just a handle into it; a local one
        // would leave the scene with a dangling node.
        doc.load_string(items.c_str());
        auto scene = std::make_unique<QLMHiddenObjectScene>(record, doc.document_element(), &view,
                                                            tarnwick::hog::seededRandomSource(11));
        auto mode = std::make_unique<QLMFindMode>(std::move(scene), findCount, &display, &clock);
        game = std::make_unique<QLMHiddenObjectGame>(std::move(mode), &display);
        subs += game->addEventListener(HiddenObjectEvent::OBJECT_FOUND, [this](rt::Event& e) {
            auto* o = static_cast<HiddenObjectEvent&>(e).hiddenObject();
            // The combo is read while the event is being handled, so the count must already
            // include this find: the second find gives 1300 * 2 = 2600.
            scores.push_back(o->pointValue() * game->comboCount());
        });
        subs += game->addEventListener(HiddenObjectGameEvent::GAME_COMPLETE, [this](rt::Event& e) {
            auto& g = static_cast<HiddenObjectGameEvent&>(e);
            completions.push_back(g.gameMode().value_or("?") + " " + g.sceneName());
        });
        game->start();
    }
    void find() {
        auto active = game->gameMode()->scene()->activeObjects();
        ASSERT_FALSE(active.empty());
        // The hit reaches the game through the view alone; the find stays in the air until a test
        // calls landAll().
        view.hit(active.front()->textureName());
    }
    // A flight's combo text arriving at the bar.
    void arrive() {
        game->setNumInFlight(game->numInFlight() - 1);
        game->restartComboTimer();
    }

    data::Scene record;
    tarnwick::core::ManualFrameTicker clock;
    pugi::xml_document doc;
    qlmtest::FakeSceneView view;
    qlmtest::FakeObjectDisplay display;
    std::unique_ptr<QLMHiddenObjectGame> game;
    rt::SubscriptionBag subs;
    std::vector<int> scores;
    std::vector<std::string> completions;
};

TEST_F(QLMHiddenObjectGameTest, ChainScoresRiseAndTheFirstFindStartsNoTimer) {
    build();
    find();
    EXPECT_EQ(game->comboCount(), 1);
    // Thirty seconds is three full windows, yet the display hears no tick, as a single find does
    // not start the countdown.
    clock.advance(30000);
    EXPECT_TRUE(display.combo.empty());  // no timer ran
    find();
    find();
    EXPECT_EQ(scores, (std::vector<int>{1300, 2600, 3900}));
}

TEST_F(QLMHiddenObjectGameTest, WindowEndsTenSecondsAfterTheComboTextArrivesAndNotWhileOneFlies) {
    build();
    find();
    find();
    game->setNumInFlight(1);
    clock.advance(1000);
    arrive();  // the window opens now
    // The second that passed before the arrival does not count: 9975 ms after it the combo stands,
    // and the last 25 ms complete the ten seconds.
    clock.advance(9975);
    EXPECT_EQ(game->comboCount(), 2);
    clock.advance(25);
    EXPECT_EQ(game->comboCount(), 0);
    EXPECT_EQ(display.combo.back(), (std::pair<double, int>{1, 0}));

    find();
    find();
    arrive();
    // With a text still in flight, the end of the window does not drop the combo. The arrival then
    // opens a full new window, 9000 + 1000 ms.
    game->setNumInFlight(1);  // a third find's text is on its way when the window runs out
    clock.advance(10000);
    EXPECT_EQ(game->comboCount(), 2);
    arrive();
    clock.advance(9000);
    EXPECT_EQ(game->comboCount(), 2);
    clock.advance(1000);
    EXPECT_EQ(game->comboCount(), 0);
}

TEST_F(QLMHiddenObjectGameTest, MultiplierRaisesTheCountToAtLeastTwo) {
    struct Case {
        int finds;
        // The result is the larger of count + 1 and 2: 0 and 1 both give 2, and 5 gives 6.
        int after;
    } cases[] = {{0, 2}, {1, 2}, {5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finds);
        subs.clear();
        // The old game has to go before build() reloads the document, because that invalidates the
        // nodes its scene was made from.
        game.reset();
        build();
        for (int i = 0; i < c.finds; ++i) find();
        game->incrementComboCount(1);
        EXPECT_EQ(game->comboCount(), c.after);
    }
}

TEST_F(QLMHiddenObjectGameTest, PausedTimeDoesNotCountTowardsTheWindow) {
    build();
    game->incrementComboCount(1);
    game->restartComboTimer();
    clock.advance(3000);
    game->pauseComboTimer();
    clock.advance(50000);
    game->resumeComboTimer();
    clock.advance(3000);
    game->pauseComboTimer();
    clock.advance(50000);
    game->resumeComboTimer();
    // The running stretches add up to 3000 + 3000 + 3975 = 9975 ms, so 25 ms remain; the two
    // pauses of 50 seconds add nothing.
    clock.advance(3975);
    EXPECT_EQ(game->comboCount(), 2);
    clock.advance(25);
    EXPECT_EQ(game->comboCount(), 0);
}

TEST_F(QLMHiddenObjectGameTest, LateFrameGivesOneTickWithTheElapsedFraction) {
    build();
    game->incrementComboCount(1);
    game->restartComboTimer();
    clock.advance(25);
    clock.advance(1000);
    ASSERT_EQ(display.combo.size(), 2u);
    EXPECT_DOUBLE_EQ(display.combo[0].first, 1.0 / 400);
    // The window is 400 steps of 25 ms. After 25 + 1000 ms, 41 steps have passed, and the late
    // frame reports them in one tick instead of forty.
    EXPECT_DOUBLE_EQ(display.combo[1].first, 41.0 / 400);
    EXPECT_EQ(display.combo[1].second, 2);
}

TEST_F(QLMHiddenObjectGameTest, MisclickSoundsTakeTheirTurns) {
    build();
    // Four misclicks over three sounds play 0, 1, 2 and 0 again, leaving the index at 1. No sound
    // is loaded, so the warnings in the trace show which keys were asked for.
    for (int i = 0; i < 4; ++i) view.misclick();
    for (const char* key : {"HOG_MISCLICK_SFX_0", "HOG_MISCLICK_SFX_1", "HOG_MISCLICK_SFX_2"})
        EXPECT_TRUE(tracedLine(std::string("[SoundManager : Warning] Sound not loaded: ") + key)) << key;
    EXPECT_EQ(game->misclickIndex(), 1);
}

TEST_F(QLMHiddenObjectGameTest, CompletionWaitsForTheHudsFlights) {
    build({}, 1);
    // The display claims one running animation even after the find has landed, which is what holds
    // the completion back.
    display.reportedAnimations = 1;
    find();
    display.landAll();  // the mode completes; the HUD still reports a flight
    EXPECT_TRUE(completions.empty());
    // The count drops before the event is sent, so the game finds nothing in flight when it hears
    // that the animations are complete.
    display.reportedAnimations = 0;
    rt::Event done{std::string(tarnwick::hog::IHiddenObjectDisplay::ANIMATIONS_COMPLETE)};
    display.events().dispatchEvent(done);
    EXPECT_EQ(completions, (std::vector<std::string>{"FIND scnrabbithole"}));
}

TEST_F(QLMHiddenObjectGameTest, HoCountPrintsTheObjectsOfTheSampleScene) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "no compiled content";
    build(qlmtest::compiledFile("xml/hog/scenes/chapter1/RabbitHole_items.xml"));
    auto& console = tarnwick::debug::Console::instance();
    console.init(std::string(), tarnwick::debug::Console::DEFAULT_TOGGLE_KEY, 200);
    console.runLine("ho_count");
    EXPECT_NE(console.outputText().find("Scene contains 53 objects.\n"), std::string::npos)
        << console.outputText();
    game->dispose();
    // Disposing the game must take its command off the shared console again.
    EXPECT_FALSE(console.hasCommand("ho_count"));
}

}  // namespace
}  // namespace qlm::hog
