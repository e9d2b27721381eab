/*
 * Checks three controls that are built on existing display objects: a text field that replaces a
 * placeholder, a check box that wraps a movie, and a text input that lifts its screen above the
 * soft keyboard. Taps go through a touch driver on a real stage, and the screen's moves run only
 * while the driver advances frames. Several tests depend on this, looking at the state before any
 * frame has passed. The expected positions follow from the sizes given to the textures and the
 * stage here.
 */
#include "qlm/ui/QLMTextField.h"

#include <gtest/gtest.h>

#include <vector>

#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/ui/QLMCheckBox.h"
#include "qlm/ui/QLMTouchTextInput.h"
#include "support/EventRecorder.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

using qlm::ui::QLMTextField;

namespace {

// The touch driver is constructed from the stage, so the stage has to stay declared above it. The
// stage is 1000 high, a number the keyboard tests calculate with.
class TextControlsTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        // The holder sits between two siblings at an offset of its own, so a replacement that
        // loses its index or its position is noticed.
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Box", 100, 40)
                  .texture("Line", 10, 4)
                  .labelled("Check", "Box", {"off", "on"})
                  .movie("Screen", {{"below", "Box"}, {"holder", "Box", 30, 20}, {"above", "Box"}})
                  .movie("RedLine", {{"line", "Line"}})
                  .build();
    }
    rt::Stage stage{800, 1000};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::anim::Library> lib;
};

// Returns the first label on the current frame that the movie defines itself. The built-in first
// and last frame labels are skipped because they can share a frame with "off" or "on"; without a
// label of its own the frame gives an empty string.
std::string frameOf(const rt::anim::Movie& m) {
    for (const auto& l : m.labelsAt(m.currentFrame()))
        if (l != rt::anim::Movie::FIRST_FRAME && l != rt::anim::Movie::LAST_FRAME) return l;
    return "";
}

}  // namespace

TEST_F(TextControlsTest, TextTakesThePlaceholdersPlaceSizeAndIndex) {
    auto screen = qlmtest::movieOf(lib, "Screen");
    auto holder = screen->getChildByName("holder");
    holder->setPivotX(5);
    auto text = QLMTextField::create(holder, "Hello");
    EXPECT_EQ(screen->getChildIndex(text.get()), 1);
    // The field takes the place of the holder but not its name, and the holder is disposed.
    EXPECT_EQ(screen->getChildByName("holder"), nullptr);
    EXPECT_TRUE(holder->isDisposed());
    EXPECT_FLOAT_EQ(text->x(), 30);
    EXPECT_FLOAT_EQ(text->y(), 20);
    EXPECT_FLOAT_EQ(text->pivotX(), 5);
    EXPECT_FLOAT_EQ(text->boxWidth(), 100);
    EXPECT_FLOAT_EQ(text->boxHeight(), 40);
    EXPECT_TRUE(text->autoScale());
    EXPECT_FALSE(text->touchable());

    // A placeholder of size 0 gives a 100 x 50 box.
    auto empty = std::make_shared<rt::Sprite>();
    empty->setPosition(7, 9);
    auto frame = std::make_shared<rt::Sprite>();
    frame->addChild(std::make_shared<rt::Sprite>());
    // Put in front of an existing sibling, so a field that was merely appended would end up at
    // index 1 instead of 0.
    frame->addChildAt(empty, 0);
    auto small = QLMTextField::create(empty, "x");
    EXPECT_EQ(frame->getChildIndex(small.get()), 0);
    EXPECT_FLOAT_EQ(small->boxWidth(), 100);
    EXPECT_FLOAT_EQ(small->boxHeight(), 50);
    EXPECT_FLOAT_EQ(small->x(), 7);
}

// A field carries at most one effect. The heavy shadow beats the soft one, and either shadow beats
// the outline, whichever flags are set together.
TEST_F(TextControlsTest, OnlyTheLastEffectStays) {
    struct Case {
        const char* name;
        bool outline, soft, heavy;
        bool wantsOutline;
        std::optional<rt::DropShadowFilter::Params> shadow;
    };
    const Case cases[] = {
        {"outline only", true, false, false, true, std::nullopt},
        {"soft replaces outline", true, true, false, false, rt::TextFormat::softShadow()},
        {"heavy wins over soft and outline", true, true, true, false, rt::TextFormat::heavyShadow()},
        {"none", false, false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLMTextField::Style style;
        style.size = 30;
        style.outline = c.outline;
        style.dropShadow = c.soft;
        style.heavyDropShadow = c.heavy;
        auto t = QLMTextField::create(nullptr, "t", style);
        EXPECT_EQ(t->outline().has_value(), c.wantsOutline);
        if (c.wantsOutline) {
            EXPECT_EQ(*t->outline(), rt::TextOutline::forSize(30));
        }
        // Has to be an ASSERT: the strength below is read through the optional, which must hold a
        // value by then.
        ASSERT_EQ(t->shadow().has_value(), c.shadow.has_value());
        if (c.shadow) {
            EXPECT_EQ(t->shadow()->strength, c.shadow->strength);
        }
    }
}

// "1,250" has five characters, the comma included, so the line is 5 * 15 = 75 wide. It starts at
// the text's x and lies 8 below its y, 60 + 8 = 68.
TEST_F(TextControlsTest, StrikeThroughIsFifteenPointsPerCharacterOnTopOfTheParent) {
    tarnwick::ui::UiLibraries::setLibrary("SHOP_UI", lib);
    auto frame = std::make_shared<rt::Sprite>();
    auto text = QLMTextField::create(nullptr, "1,250");
    text->setPosition(40, 60);
    frame->addChild(text);
    // A sibling above the text, so the line has to go to the top of the parent and not just above
    // the text.
    frame->addChild(std::make_shared<rt::Sprite>());
    auto line = text->addStrikeThrough();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->width(), 75);
    EXPECT_FLOAT_EQ(line->x(), 40);
    EXPECT_FLOAT_EQ(line->y(), 68);
    EXPECT_EQ(frame->getChildIndex(line.get()), frame->numChildren() - 1);
}

TEST_F(TextControlsTest, CheckBoxTogglesOnATapAndIgnoresTapsWhileDisabled) {
    auto movie = qlmtest::movieOf(lib, "Check");
    movie->setPosition(100, 100);
    stage.addChild(movie);
    qlm::ui::QLMCheckBox box(movie);
    rt::test::EventRecorder events;
    for (auto t : {tarnwick::ui::AnimCheckBoxEvent::CHECKED, tarnwick::ui::AnimCheckBoxEvent::UNCHECKED,
                   tarnwick::ui::AnimButtonEvent::BUTTON_DOWN})
        events.listen(box, t);
    // The box is 100 by 40 at (100, 100), so this hits its middle. The press is reported first and
    // the new state after it.
    touch.tap({150, 120});
    ASSERT_EQ(events.lines().size(), 2u);
    // rfind with position 0 matches only at the start of the line, so whatever follows the event's
    // name is ignored.
    EXPECT_EQ(events.lines()[0].rfind("AnimButtonEvent:BUTTON_DOWN", 0), 0u);
    EXPECT_EQ(events.lines()[1].rfind("AnimCheckBoxEvent:CHECKED", 0), 0u);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(frameOf(*movie), "on");
    events.clear();

    // A press that slides off and is released outside does not toggle.
    touch.began({150, 120});
    touch.moved({400, 400});
    touch.ended({400, 400});
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(frameOf(*movie), "on");

    box.disable();
    touch.tap({150, 120});
    // Disabling changes the frame that is shown but keeps the checked state.
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(frameOf(*movie), "off") << "a disabled box shows off whatever its state";
    EXPECT_EQ(events.lines().size(), 1u) << "only the press of the slide-off";
}

TEST_F(TextControlsTest, TouchInputCentresItselfAboveTheKeyboardAndMovesBack) {
    stage.setFakeKeyboardHeight(500);
    auto screen = std::make_shared<rt::Sprite>();
    stage.addChild(screen);
    auto holder = std::make_shared<rt::Quad>(200, 40);
    holder->setPosition(100, 680);
    screen->addChild(holder);
    auto input = qlm::ui::QLMTouchTextInput::create(holder);
    EXPECT_EQ(holder->parent(), nullptr);
    // Unlike the text field, the input takes its holder off the screen without disposing it.
    EXPECT_FALSE(holder->isDisposed());
    stage.setSoftKeyboardOpen(true);
    input->setFocus();
    // The keyboard covers 500 of 1000, so the middle of what is left is at 250. The field's middle
    // is at 680 + 20 = 700, and 250 - 700 = -450. The shift is known at once, while the screen
    // gets there over the next frames.
    EXPECT_FLOAT_EQ(input->shift(), -450);
    touch.frames(10);
    EXPECT_FLOAT_EQ(screen->y(), -450);
    stage.setSoftKeyboardOpen(false);
    input->clearFocus();
    touch.frames(10);
    EXPECT_FLOAT_EQ(screen->y(), 0);
    EXPECT_FLOAT_EQ(input->shift(), 0);

    input->setEmailRestriction();
    // The space and the exclamation mark are dropped one by one; the rest of the text is still
    // inserted.
    input->insertText("a b@c.d!");
    EXPECT_EQ(input->text(), "ab@c.d");
    input->disposeInput();
    EXPECT_EQ(input->parent(), nullptr);
}

// The focus moved on before the screen's move has run (a quick tap from field to field, a field
// left at once) still lifts the screen by what the last field needs and brings it back to rest.
TEST_F(TextControlsTest, TouchInputsOfOneScreenLiftItFromWhereItRestsHoweverQuickTheFocus) {
    stage.setFakeKeyboardHeight(500);
    struct Case {
        const char* name;
        std::vector<int> focus;  // the input focused in turn (0 top, 1 bottom), no frame between
        float lifted;            // where the screen is once the moves have run
    };
    // The top field's middle is at 480 + 20 = 500, which needs 250 - 500 = -250; the bottom one
    // needs -450. If the lifts were added up, top then bottom would give -700.
    const Case cases[] = {{"the top field alone", {0}, -250},
                          {"top then bottom", {0, 1}, -450},
                          {"bottom then top then bottom", {1, 0, 1}, -450},
                          {"top, bottom, top", {0, 1, 0}, -250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<rt::Sprite>();
        stage.addChild(screen);
        std::shared_ptr<qlm::ui::QLMTouchTextInput> inputs[2];
        for (int i = 0; i < 2; ++i) {
            auto holder = std::make_shared<rt::Quad>(200, 40);
            holder->setPosition(100, i == 0 ? 480.0f : 680.0f);
            screen->addChild(holder);
            inputs[i] = qlm::ui::QLMTouchTextInput::create(holder);
        }
        stage.setSoftKeyboardOpen(true);
        // No frame passes between the focuses, so each one finds the screen before the earlier
        // move has run.
        for (int i : c.focus) inputs[i]->setFocus();
        touch.frames(10);
        EXPECT_FLOAT_EQ(screen->y(), c.lifted);
        // Left before the move back has run, then focused and left again at once.
        stage.setSoftKeyboardOpen(false);
        inputs[c.focus.back()]->clearFocus();
        // Focuses and leaves the top field while the move back is still pending; the screen must
        // still come to rest at 0 and not at a position in between.
        inputs[0]->setFocus();
        inputs[0]->clearFocus();
        touch.frames(10);
        EXPECT_FLOAT_EQ(screen->y(), 0) << "back where it rests";
        for (auto& input : inputs) input->disposeInput();
        // The next case brings a screen of its own that starts at 0.
        screen->removeFromParent();
    }
}
