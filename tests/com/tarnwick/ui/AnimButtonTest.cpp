/*
 * Sends simulated touches, hovers and native releases to buttons on an 800 x 600 stage and checks
 * the events they dispatch and the frame their movie shows. SetUp publishes the stage through
 * StageContext and builds the button symbols; a test places a movie, wraps it in an AnimButton or
 * QLMButton and calls record to listen. The TouchDriver then acts on the stage, the button turns
 * touches into events, and types and frameOf read the outcome. The button lock is static and
 * shared by the buttons, so a test that takes it must release it again.
 */
#include "com/tarnwick/ui/AnimButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "com/tarnwick/ui/StageContext.h"
#include "qlm/ui/QLMButton.h"
#include "support/EventRecorder.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

using tarnwick::ui::AnimButton;
using tarnwick::ui::AnimButtonEvent;

namespace {

class AnimButtonTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        // "Btn" has a labelled frame for each state, while "Plain" has none, which makes a button
        // fall back on filters. Box is 100 x 40, the size the touch points and the label test rely
        // on.
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Box", 100, 40)
                  .labelled("Btn", "Box", {"up", "down", "over", "off"})
                  .movie("Plain", {{"face", "Box"}})
                  .texture("UpFace", 100, 40)
                  .texture("DownFace", 100, 40)
                  .movie(twoFaces())
                  .build();
    }

    // The states "up" and "down" as two different images on one layer: pressing takes the image
    // that was touched out of the movie.
    static rt::anim::MovieModel twoFaces() {
        rt::anim::MovieModel m;
        m.id = "TwoFaces";
        rt::anim::LayerModel layer;
        layer.name = "face";
        int index = 0;
        // Frame 0 carries "up" with one image and frame 1 carries "down" with the other. Nothing
        // is tweened, so changing the state swaps the displayed image outright.
        for (auto [label, ref] : {std::pair{"up", "UpFace"}, std::pair{"down", "DownFace"}}) {
            rt::anim::KeyframeModel k;
            k.index = index++;
            k.ref = ref;
            k.label = label;
            k.tweened = false;
            layer.keyframes.push_back(k);
        }
        m.layers.push_back(std::move(layer));
        return m;
    }

    // A button movie on the stage with its top-left corner at (100, 100).
    std::shared_ptr<rt::anim::Movie> place(const std::string& symbol) {
        // With the 100 x 40 box the button covers x from 100 to 200 and y from 100 to 140, so
        // (150, 120) is its centre.
        auto movie = qlmtest::movieOf(lib, symbol);
        movie->setName(symbol);
        movie->setPosition(100, 100);
        stage.addChild(movie);
        return movie;
    }

    static std::string frameOf(const rt::anim::Movie& movie) {
        // A frame can carry the built-in first and last frame labels next to its own, so those two
        // are skipped to find the state name. A frame without a label of its own gives an empty
        // string.
        auto labels = movie.labelsAt(movie.currentFrame());
        for (const auto& l : labels)
            if (l != rt::anim::Movie::FIRST_FRAME && l != rt::anim::Movie::LAST_FRAME) return l;
        return "";
    }

    void record(rt::EventDispatcher& button) {
        for (auto type :
             {AnimButtonEvent::BUTTON_DOWN, AnimButtonEvent::BUTTON_CLICK, AnimButtonEvent::BUTTON_ENTER,
              AnimButtonEvent::BUTTON_EXIT, AnimButtonEvent::NATIVE_CLICK})
            events.listen(button, type);
    }

    std::vector<std::string> types() {
        std::vector<std::string> out;
        // Taking the lines empties the recorder, so each call returns just the events since the
        // call before. Only the text before the first space is kept, which is the event type.
        for (const auto& line : events.take()) out.push_back(line.substr(0, line.find(' ')));
        return out;
    }

    // The stage must stay declared before the driver, because members are initialised in order and
    // the driver is built from the stage.
    rt::Stage stage{800, 600};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::anim::Library> lib;
    rt::test::EventRecorder events;
};

const std::string DOWN(AnimButtonEvent::BUTTON_DOWN);
const std::string CLICK(AnimButtonEvent::BUTTON_CLICK);
const std::string ENTER(AnimButtonEvent::BUTTON_ENTER);
const std::string EXIT(AnimButtonEvent::BUTTON_EXIT);

}  // namespace

TEST_F(AnimButtonTest, TouchSequencesGiveTheirEventsAndFrames) {
    struct Step {
        char kind;  // b began, m moved, e ended
        rt::Point at;
        std::vector<std::string> events;
        std::string frame;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The button ends at x = 200, so the edge point is the first one outside: its left side
    // belongs to it, its right side does not.
    const rt::Point in{150, 120}, out{300, 300}, edge{200, 120};
    std::vector<Case> cases = {
        {"tap", {{'b', in, {DOWN}, "down"}, {'e', in, {CLICK}, "up"}}},
        {"press, move out, release outside",
         {{'b', in, {DOWN}, "down"}, {'m', out, {}, "up"}, {'e', out, {}, "up"}}},
        {"press, move out and back in, release",
         {{'b', in, {DOWN}, "down"}, {'m', out, {}, "up"}, {'m', in, {}, "down"}, {'e', in, {CLICK}, "up"}}},
        {"the right edge counts as outside",
         {{'b', in, {DOWN}, "down"}, {'m', edge, {}, "up"}, {'e', edge, {}, "up"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new movie and button, so no pressed state carries over from the case
        // before.
        auto movie = place("Btn");
        AnimButton button(movie);
        record(button);
        EXPECT_EQ(frameOf(*movie), "up");
        // Events and frame are compared after every step. Moving out and back in changes the frame
        // but dispatches nothing; only the release decides whether a click follows.
        for (const auto& s : c.steps) {
            if (s.kind == 'b') touch.began(s.at);
            if (s.kind == 'm') touch.moved(s.at);
            if (s.kind == 'e') touch.ended(s.at);
            EXPECT_EQ(types(), s.events);
            EXPECT_EQ(frameOf(*movie), s.frame);
        }
        // Disposing the button also takes its movie off the stage, so the next case does not find
        // an old button under the same point.
        button.dispose();
        EXPECT_EQ(movie->parent(), nullptr);
    }
}

TEST_F(AnimButtonTest, StatesOfDifferentImagesStillHearTheReleaseOfEveryPress) {
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<AnimButton>(std::shared_ptr<rt::anim::Movie>)> make;
    };
    // Both button classes go through the same touches, each made by its factory and handled
    // through the base class pointer.
    const std::vector<Kind> kinds = {
        {"toolkit button", [](auto movie) { return std::make_unique<AnimButton>(movie); }},
        {"game button", [](auto movie) { return std::make_unique<qlm::ui::QLMButton>(movie); }},
    };
    const rt::Point in{150, 120}, out{300, 300};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto movie = place("TwoFaces");
        auto button = kind.make(movie);
        record(*button);
        // Each press replaces the image under the finger, so the object that was first touched is
        // gone when the release comes. Several taps in a row show that no release is missed and
        // that no press is left hanging.
        for (int tap = 0; tap < 4; ++tap) {
            SCOPED_TRACE("tap " + std::to_string(tap));
            touch.began(in);
            ASSERT_EQ(frameOf(*movie), "down");
            touch.ended(in);
            EXPECT_EQ(types(), (std::vector<std::string>{DOWN, CLICK}));
            EXPECT_EQ(frameOf(*movie), "up");
            EXPECT_FALSE(button->isUserClicking());
        }

        touch.began(in);
        touch.moved(out);
        EXPECT_EQ(frameOf(*movie), "up");
        touch.ended(out);
        EXPECT_EQ(types(), std::vector<std::string>{DOWN}) << "a press released outside counts nothing";

        touch.began(in);
        touch.moved(out);
        touch.moved(in);
        EXPECT_EQ(frameOf(*movie), "down");
        touch.ended(in);
        EXPECT_EQ(types(), (std::vector<std::string>{DOWN, CLICK})) << "coming back in makes the press valid";
        EXPECT_EQ(frameOf(*movie), "up");

        button->dispose();
    }
}

TEST_F(AnimButtonTest, HoverEntersOnceAndExitsWhenThePointerLeaves) {
    auto movie = place("Btn");
    AnimButton button(movie);
    record(button);
    touch.hover({150, 120});
    EXPECT_EQ(types(), std::vector<std::string>{ENTER});
    EXPECT_EQ(frameOf(*movie), "over");
    // A move that stays within the button must not enter again; the list has to be empty because
    // the call above already took the first ENTER.
    touch.hover({160, 125});
    EXPECT_TRUE(types().empty());
    touch.hover({500, 500});
    EXPECT_EQ(types(), std::vector<std::string>{EXIT});
    EXPECT_EQ(frameOf(*movie), "up");
}

TEST_F(AnimButtonTest, AMovieWithoutFramesIsDimmedWhilePressed) {
    auto movie = place("Plain");
    AnimButton button(movie);
    touch.began({150, 120});
    // There is no "down" frame to go to, so the filter on the movie is the only sign of the press,
    // and the release has to clear it.
    ASSERT_NE(movie->filter(), nullptr);
    touch.ended({150, 120});
    EXPECT_EQ(movie->filter(), nullptr);
    touch.hover({150, 120});
    EXPECT_NE(movie->filter(), nullptr) << "a hover brightens a movie without an over frame";

    // The movie still carries the hover filter here. Leaving and pressing with filters off must
    // end with none, so the old one has to go and no new one may come.
    button.setUseFilters(false);
    touch.hover({500, 500});
    touch.began({150, 120});
    EXPECT_EQ(movie->filter(), nullptr);
}

TEST_F(AnimButtonTest, TouchesDoNotBubblePastTheButtonUnlessClickThrough) {
    for (bool through : {false, true}) {
        SCOPED_TRACE(through ? "click-through" : "default");
        auto holder = std::make_shared<rt::Sprite>();
        stage.addChild(holder);
        auto movie = qlmtest::movieOf(lib, "Btn");
        movie->setPosition(100, 100);
        holder->addChild(movie);
        // The optional second argument is the label text, left out here. The last argument decides
        // whether touches travel on to the holder.
        AnimButton button(movie, std::nullopt, 20, 0, 0, through);
        int reached = 0;
        auto sub = holder->addEventListener(rt::TouchEvent::TOUCH, [&](rt::Event&) { ++reached; });
        touch.tap({150, 120});
        // Only whether the holder heard the touch counts, not how often, since one tap consists of
        // several touch phases.
        EXPECT_EQ(reached > 0, through);
        button.dispose();
        holder->removeFromParent(true);
    }
}

TEST_F(AnimButtonTest, LockIsHeldUntilTheLastOwnerLetsGo) {
    auto movie = place("Btn");
    AnimButton button(movie);
    record(button);
    // The lock tells its owners apart by address alone, so two local integers serve as owners and
    // their values do not matter.
    int a = 0, b = 0;
    touch.began({150, 120});
    // Drops the DOWN of this press, so the empty list checked further down covers both the release
    // under the lock and the tap that follows it.
    events.clear();
    AnimButton::EnableButtonLock(&a);
    EXPECT_FALSE(button.isUserClicking()) << "the lock clears a press";
    EXPECT_EQ(frameOf(*movie), "up");
    touch.ended({150, 120});
    AnimButton::EnableButtonLock(&b);
    // The first owner asks a second time, but a single release is enough to let it go: owners are
    // listed once and not counted. The lock then stays on only because of the other owner.
    AnimButton::EnableButtonLock(&a);
    AnimButton::DisableButtonLock(&a);
    EXPECT_TRUE(AnimButton::lockOn());
    touch.tap({150, 120});
    EXPECT_TRUE(types().empty());
    AnimButton::DisableButtonLock(&b);
    EXPECT_FALSE(AnimButton::lockOn());
    touch.tap({150, 120});
    EXPECT_EQ(types(), (std::vector<std::string>{DOWN, CLICK}));

    // A button made while the lock is on starts locked.
    AnimButton::EnableButtonLock(&a);
    auto second = qlmtest::movieOf(lib, "Btn");
    second->setPosition(400, 100);
    stage.addChild(second);
    // The lock was taken before this button existed, so the button cannot have heard it being
    // switched on and has to read the shared state when it is built.
    AnimButton late(second);
    EXPECT_TRUE(late.locked());
    // Letting go of an owner that is not listed still broadcasts the unlock when the list is empty.
    AnimButton::DisableButtonLock(&a);
    AnimButton::DisableButtonLock(&b);
    EXPECT_FALSE(late.locked());
}

TEST_F(AnimButtonTest, NativeClickGoesOutOnTheNativeReleaseOfAValidPress) {
    auto movie = place("Btn");
    AnimButton button(movie);
    // The native click is off unless this flag is set. It is sent while the native release is
    // being handled, so it falls between DOWN and the CLICK of the ordinary touch release.
    button.dispatchNativeClick = true;
    record(button);
    touch.began({150, 120});
    AnimButton::nativePointerReleased();
    touch.ended({150, 120});
    EXPECT_EQ(types(), (std::vector<std::string>{DOWN, std::string(AnimButtonEvent::NATIVE_CLICK), CLICK}));
    // The press is over by now, so a further native release finds nothing to report.
    AnimButton::nativePointerReleased();
    EXPECT_TRUE(types().empty()) << "the native release is heard once per press";
}

TEST_F(AnimButtonTest, LabelFillsTheButtonAndIgnoresEmptyTexts) {
    auto movie = place("Btn");
    AnimButton button(movie, std::string("Go"));
    ASSERT_NE(button.btnText(), nullptr);
    // The label has to be the topmost child, or the button's own image would cover it. Its box
    // takes the full 100 x 40 of the movie.
    EXPECT_EQ(movie->getChildIndex(button.btnText().get()), movie->numChildren() - 1);
    EXPECT_FLOAT_EQ(button.btnText()->boxWidth(), 100);
    EXPECT_FLOAT_EQ(button.btnText()->boxHeight(), 40);
    button.setText("");
    EXPECT_EQ(button.btnText()->text(), "Go");
    button.setText("Stop");
    EXPECT_EQ(button.btnText()->text(), "Stop");
    // Unlike dispose, this removes the label but leaves the movie on the stage for whoever owns
    // it.
    button.disposeButtonButNotAsset();
    EXPECT_EQ(button.btnText(), nullptr);
    EXPECT_EQ(movie->parent(), &stage) << "the movie outlives the button's own parts";
}

TEST_F(AnimButtonTest, DisabledGameButtonIsSilentExceptForAPressMadeBeforeIt) {
    auto movie = place("Btn");
    qlm::ui::QLMButton button(movie);
    record(button);
    button.disable();
    EXPECT_EQ(frameOf(*movie), "off");
    touch.hover({150, 120});
    touch.tap({150, 120});
    EXPECT_TRUE(types().empty());
    // No sounds are registered in this test, so every attempt to play one leaves a warning that
    // names its key. The trace therefore shows which sounds the button asked for.
    EXPECT_FALSE(tracedLine("[SoundManager : Warning] Sound not loaded: BUTTON_CLICK_SFX"));
    EXPECT_FALSE(tracedLine("[SoundManager : Warning] Sound not loaded: BUTTON_ROLLOVER_SFX"));
    EXPECT_EQ(frameOf(*movie), "off");

    button.enable();
    // The pointer first leaves the button, so that the press below starts from a plain enabled
    // state and not from the earlier hover.
    touch.hover({500, 500});
    touch.began({150, 120});
    // Disabling in the middle of a press does not make the release silent: it plays the disabled
    // sound, but no click is dispatched.
    button.disable();
    touch.ended({150, 120});
    EXPECT_TRUE(tracedLine("[SoundManager : Warning] Sound not loaded: BUTTON_DISABLED_SFX"));
    EXPECT_EQ(types(), std::vector<std::string>{DOWN});

    // Without this an earlier line could satisfy the check for the click sound; now it must come
    // from the tap below.
    clearTrace();
    button.enable();
    touch.tap({150, 120});
    EXPECT_TRUE(tracedLine("[SoundManager : Warning] Sound not loaded: BUTTON_CLICK_SFX"));
    EXPECT_EQ(types(), (std::vector<std::string>{DOWN, CLICK}));
}

TEST_F(AnimButtonTest, ReadingTheLabelOfAGameButtonMakesADefaultOne) {
    qlm::ui::QLMButton button(place("Btn"));
    // The order matters: btnText only looks and gives null, while buttonText creates the label
    // when there is none.
    EXPECT_EQ(button.btnText(), nullptr);
    EXPECT_EQ(button.buttonText()->text(), "default_label");
}

// A press or a click can close the screen that owns the button, and the screen frees the button
// with it while the touch is still being handled.
TEST_F(AnimButtonTest, AButtonFreedByItsOwnPressOrClickIsNotTouchedAgain) {
    for (auto type : {AnimButtonEvent::BUTTON_DOWN, AnimButtonEvent::BUTTON_CLICK}) {
        SCOPED_TRACE(std::string(type));
        auto movie = place("Btn");
        auto button = std::make_unique<AnimButton>(movie);
        int heard = 0;
        // The handler destroys the button while that button is still dispatching, so neither the
        // dispatch nor the touch handling may use a member afterwards. In the DOWN case the
        // release of the same tap arrives when the button is already gone.
        auto sub = button->addEventListener(type, [&](rt::Event&) {
            ++heard;
            button->dispose();
            button.reset();
        });
        touch.tap({150, 120});
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(button, nullptr);
        EXPECT_EQ(movie->parent(), nullptr);
    }
}
