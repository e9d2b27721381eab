#include "com/tarnwick/conf/GameConfigDispatcher.h"

#include <gtest/gtest.h>

#include "support/FreshState.h"

namespace tarnwick::conf {
namespace {

class GameConfigDispatcherTest : public qlmtest::FreshState {};

TEST_F(GameConfigDispatcherTest, SecondConstructionIsRefused) {
    GameConfigDispatcher::instance();
    try {
        GameConfigDispatcher second;
        FAIL() << "a second dispatcher was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "[GameConfigDispatcher] Can not instantiate singleton class GameConfigDispatcher.");
    }
    EXPECT_NO_THROW(GameConfigDispatcher::instance()) << "the refused construction must not end the first";
}

TEST_F(GameConfigDispatcherTest, ListenersHearTheirTypeUntilTheirSubscriptionEnds) {
    int toggles = 0;
    auto sub = GameConfigDispatcher::instance().addEventListener(
        std::string(GameConfigEvent::FULLSCREEN_TOGGLE), [&](const GameConfigEvent&) { ++toggles; });
    GameConfigDispatcher::instance().dispatchEvent({std::string(GameConfigEvent::FULLSCREEN_TOGGLE)});
    GameConfigDispatcher::instance().dispatchEvent({std::string(GameConfigEvent::SFX_TOGGLE)});
    EXPECT_EQ(toggles, 1);
    sub.cancel();
    GameConfigDispatcher::instance().dispatchEvent({std::string(GameConfigEvent::FULLSCREEN_TOGGLE)});
    EXPECT_EQ(toggles, 1);
}

}  // namespace
}  // namespace tarnwick::conf
