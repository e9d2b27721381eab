// The engine's scene game: the combo window opens at the find itself, misclicks stop at the game,
// the misclick limit and the completion go on, and "ho_count" lives as long as the game.
#include "com/tarnwick/hog/HiddenObjectGame.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/FindMode.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "support/EventRecorder.h"
#include "support/FreshState.h"
#include "support/HogFakes.h"

namespace tarnwick::hog {
namespace {

// Runs a real game, mode and scene over the fake view and display. The recorder listens on the
// game, not on the mode, so it sees just what the game lets through.
class HiddenObjectGameTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        qlmtest::useKeysAsNames();
        std::vector<std::string> entries;
        for (int i = 0; i < 10; ++i) entries.push_back("G" + std::to_string(i) + "|ho_g" + std::to_string(i));
        doc.load_string(qlmtest::itemsXml(entries).c_str());
        auto scene =
            std::make_unique<HiddenObjectScene>("scn", doc.document_element(), &view, seededRandomSource(1));
        // The find count is 1, so a single find and its landing complete the play. The game owns
        // the mode, which owns the scene.
        game = std::make_unique<HiddenObjectGame>(
            std::make_unique<FindMode>(std::move(scene), 1, &display, &clock));
        for (auto type : {HiddenObjectGameEvent::MISCLICK, HiddenObjectGameEvent::MISCLICKS_EXCEEDED,
                          HiddenObjectGameEvent::GAME_COMPLETE})
            events.listen(*game, type);
        game->start();
    }
    void find() { view.hit(game->gameMode()->scene()->activeObjects().front()->textureName()); }

    // The game borrows the clock, view and display, so they are declared before it and outlive it.
    core::ManualFrameTicker clock;
    pugi::xml_document doc;
    qlmtest::FakeSceneView view;
    qlmtest::FakeObjectDisplay display;
    std::unique_ptr<HiddenObjectGame> game;
    rt::test::EventRecorder events;
};

TEST_F(HiddenObjectGameTest, SecondFindOpensTheWindowAtOnce) {
    find();
    // No flight has landed yet: the combo counts at the find.
    EXPECT_EQ(game->comboCount(), 1);
    clock.advance(20000);
    EXPECT_EQ(game->comboCount(), 1) << "a count of 1 starts no timer";
    // Adding 0 to a count of 1 still gives 2, as this call raises the count to at least 2. That
    // opens the window, which has run out 10 s later.
    game->incrementComboCount(0);  // the multiplier: at least 2, window open
    EXPECT_EQ(game->comboCount(), 2);
    clock.advance(10000);
    EXPECT_EQ(game->comboCount(), 0);
    EXPECT_EQ(display.combo.back(), (std::pair<double, int>{1, 0}));
}

TEST_F(HiddenObjectGameTest, TwoFindsOpenTheWindowAndItsEndClosesTheCombo) {
    find();
    // With a find count of 1 this landing already completes the play, yet the other listed objects
    // can still be found and still count for the combo.
    display.landAll();
    find();
    ASSERT_EQ(game->comboCount(), 2) << "the fixture's scene must list a second object";
    clock.advance(20000);
    EXPECT_EQ(game->comboCount(), 0) << "a 2x combo ends with its window";
    ASSERT_FALSE(display.combo.empty());
    EXPECT_EQ(display.combo.back(), (std::pair<double, int>{1, 0}));
}

TEST_F(HiddenObjectGameTest, MisclicksStopAtTheGameAndTheLimitGoesOn) {
    // The clock stands still, so the five fall into one run. The recorder also listens for
    // MISCLICK, so a single line means that the game passed on none of the five.
    for (int i = 0; i < 5; ++i) view.misclick();
    auto lines = events.take();
    ASSERT_EQ(lines.size(), 1u);
    // Only the event's name is compared; what the recorder writes after the first space is left
    // out.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), "HiddenObjectGameEvent:MISCLICKS_EXCEEDED");
}

TEST_F(HiddenObjectGameTest, CompletionGoesOnAndTheCommandGoesWithTheGame) {
    EXPECT_TRUE(debug::Console::instance().hasCommand("ho_count"));
    find();
    display.landAll();
    auto lines = events.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), "HiddenObjectGameEvent:GAME_COMPLETE");
    // The command is tied to the game's lifetime, so destroying the game must take it off the
    // shared console.
    game.reset();
    EXPECT_FALSE(debug::Console::instance().hasCommand("ho_count"));
}

}  // namespace
}  // namespace tarnwick::hog
