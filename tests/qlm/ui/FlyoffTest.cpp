/*
 * Builds flyoff notes in the two ways offered and follows them until they are gone. A note from
 * create is placed by the caller and stays until destroyFlyoff takes it out of its parent, while
 * one from createOver goes to a callback for placing and is then moved, faded, scaled and removed
 * by the juggler. Both tests keep their own pointer to the note, so it can still be asked
 * afterwards whether it was disposed.
 */
#include "qlm/ui/Flyoff.h"

#include <gtest/gtest.h>

#include "com/tarnwick/ui/UiLibraries.h"
#include "runtime/tween/Juggler.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using FlyoffTest = qlmtest::FreshState;

TEST_F(FlyoffTest, TextOnTheLeftIconOnTheRightAndGoneWhenDestroyed) {
    auto lib = qlmtest::UiLibraryBuilder()
                   .texture("Coin", 30, 30, 15, 15)
                   .movie("IconGoldCoins", {{"coin", "Coin"}})
                   .build();
    tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", lib);
    auto holder = std::make_shared<rt::Sprite>();
    auto note = qlm::ui::Flyoff::create("+25", "IconGoldCoins");
    holder->addChild(note);
    EXPECT_EQ(note->text()->text(), "+25");
    EXPECT_FLOAT_EQ(note->text()->boxWidth(), 100);
    EXPECT_EQ(note->text()->hAlign(), rt::HAlign::Right);
    ASSERT_NE(note->icon(), nullptr);
    // The bounds are read besides x because an icon whose origin is not its corner could sit at x
    // 100 and still overlap the 100 wide text.
    EXPECT_FLOAT_EQ(note->icon()->x(), 100);
    EXPECT_FLOAT_EQ(note->icon()->getBounds(note.get()).x, 100) << "pivot at the icon's top-left corner";
    qlm::ui::Flyoff::destroyFlyoff(note);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_TRUE(note->isDisposed());
}

TEST_F(FlyoffTest, OverATownObjectItRisesFadesAndLeaves) {
    const struct {
        bool up;
        double endScale;
        float dy;
    } cases[] = {{true, 1, -100}, {false, 0.8, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up ? "up" : "down");
        rt::Juggler juggler;
        auto overlay = std::make_shared<rt::Sprite>();
        auto note = qlm::ui::Flyoff::createOver(
            "+40", "Experience_flyoff",
            [&](const std::shared_ptr<rt::DisplayObject>& n) {
                n->setPosition(300, 200);
                overlay->addChild(n);
            },
            juggler, c.up, c.endScale);
        ASSERT_EQ(note->parent(), overlay.get()) << "handed to the object's overlay";
        rt::Rect b = note->getBounds(note.get());
        EXPECT_FLOAT_EQ(note->pivotX(), b.x + b.width / 2) << "pivot at its centre";
        juggler.advanceTime(0.5);
        // The position set in the callback is the start of the move: from y 200, half of the
        // second gives 150 going up and 250 going down.
        EXPECT_FLOAT_EQ(note->y(), 200 + c.dy / 2);
        EXPECT_NEAR(note->alpha(), 0.5, 1e-4);
        juggler.advanceTime(0.5);
        EXPECT_FLOAT_EQ(note->scaleX(), static_cast<float>(c.endScale));
        juggler.advanceTime(0.01);
        EXPECT_EQ(overlay->numChildren(), 0) << "removed after its second";
        EXPECT_TRUE(note->isDisposed());
    }
}
