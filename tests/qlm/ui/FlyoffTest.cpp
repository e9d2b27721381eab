#include "qlm/ui/Flyoff.h"

#include <gtest/gtest.h>

#include "com/tarnwick/ui/UiLibraries.h"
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
    EXPECT_FLOAT_EQ(note->icon()->x(), 100);
    EXPECT_FLOAT_EQ(note->icon()->getBounds(note.get()).x, 100) << "pivot at the icon's top-left corner";
    qlm::ui::Flyoff::destroyFlyoff(note);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_TRUE(note->isDisposed());
}
