/*
 * Tests a mark that is either a tick or a get-more button, depending on its state. The fixture
 * builds a small movie with one labelled frame for each state, and the tests compare the mark's
 * state with the movie's frame and with the presence of a button. The button exists only while its
 * state lasts, and its click is heard through the mark.
 */
#include "qlm/popups/components/ExpansionRequirementsCheckMark.h"

#include <gtest/gtest.h>

#include "com/tarnwick/ui/AnimButton.h"
#include "runtime/anim/Movie.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using qlm::popups::components::ExpansionRequirementsCheckMark;

namespace {

// The mark's movie: a tick on the frame "check", the get-more button's art on the frame "button".
class ExpansionRequirementsCheckMarkTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        rt::anim::MovieModel mark;
        mark.id = "CheckMark";
        rt::anim::LayerModel tick, button;
        tick.name = "tick";
        rt::anim::KeyframeModel check;
        check.ref = "Icon";
        check.label = "check";
        tick.keyframes.push_back(check);
        button.name = "Button";
        rt::anim::KeyframeModel art;
        // The tick stays on frame 0 and the button's art comes on frame 1, so the labels "check"
        // and "button" stand for the frame numbers 0 and 1 in the tests.
        art.index = 1;
        art.ref = "ButtonArt";
        art.label = "button";
        art.loc = {100, 40};
        button.keyframes.push_back(art);
        // The braces copy both layers, so their keyframes have to be complete by now.
        mark.layers = {tick, button};
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Icon", 40, 40)
                  .texture("Face", 120, 40)
                  .movie("ButtonArt", {{"face", "Face"}})
                  .movie(mark)
                  .build();
    }
    std::shared_ptr<rt::anim::Movie> markMovie() { return qlmtest::movieOf(lib, "CheckMark"); }

    std::shared_ptr<rt::anim::Library> lib;
};

TEST_F(ExpansionRequirementsCheckMarkTest, ANewMarkIsTickedAndLeavesItsMovieWhereItStarts) {
    auto movie = markMovie();
    movie->gotoAndStop(1);
    // Construction sets the state but doesn't move the movie, so the two may disagree until the
    // first changeState: here the state is "check" while the movie stays on frame 1.
    ExpansionRequirementsCheckMark mark(movie, "More");
    EXPECT_EQ(mark.currentState(), "check");
    EXPECT_EQ(movie->currentFrame(), 1);
    EXPECT_EQ(mark.button(), nullptr);
}

TEST_F(ExpansionRequirementsCheckMarkTest, StatesMoveTheMovieAndOnlyTheButtonStateHasAButton) {
    struct Step {
        const char* state;
        const char* expected;
        bool button;
    };
    // The steps run on one mark, each from where the last one ended. An unknown or empty state
    // leaves the state, the frame and the button as they were. The last step ends on "button"
    // because the checks after the loop need one.
    const Step steps[] = {{"button", "button", true},
                          {"ticked", "button", true},  // unknown: ignored
                          {"check", "check", false},
                          {"", "check", false},
                          {"button", "button", true}};
    auto movie = markMovie();
    ExpansionRequirementsCheckMark mark(movie, "More");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        mark.changeState(step.state);
        EXPECT_EQ(mark.currentState(), step.expected);
        EXPECT_EQ(movie->currentFrame(), std::string(step.expected) == "check" ? 0 : 1);
        EXPECT_EQ(mark.button() != nullptr, step.button);
    }
    ASSERT_NE(mark.button(), nullptr);
    EXPECT_EQ(mark.button()->buttonText()->text(), "More");
    auto art = mark.child("Button");
    ASSERT_NE(art, nullptr);
    // The art is placed at (100, 40) and its face is 120 by 40, so it ends up at 100 - 60 = 40 and
    // 40 - 20 = 20.
    EXPECT_FLOAT_EQ(art->x(), 100 - 120 / 2) << "the art moves left by half its width";
    EXPECT_FLOAT_EQ(art->y(), 40 - 40 / 2);
}

TEST_F(ExpansionRequirementsCheckMarkTest, TheButtonsClickIsRaisedByTheMark) {
    // No label is given, so the button falls back to "GET MORE".
    ExpansionRequirementsCheckMark mark(markMovie());
    mark.changeState("button");
    EXPECT_EQ(mark.button()->buttonText()->text(), "GET MORE");
    int clicks = 0;
    auto sub =
        mark.addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK, [&](rt::Event&) { ++clicks; });
    // The event is raised on the button while the listener sits on the mark, so a count of 1 means
    // that the mark passed it on exactly once.
    mark.button()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    EXPECT_EQ(clicks, 1);
    // Leaving the button state takes the button away, so callers should ask for button() again
    // after a change of state.
    mark.changeState("check");
    EXPECT_EQ(mark.button(), nullptr);
}

}  // namespace
