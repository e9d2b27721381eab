/*
 * Checks the event channel for settings toggles: a single instance, listeners chosen by event
 * type, and subscriptions that decide how long a listener is called. A listener hears events from
 * addEventListener until its subscription is cancelled or the channel is reset. One test changes
 * the listener list in the middle of a dispatch to pin down when such a change counts.
 */
#include "com/tarnwick/conf/GameConfigDispatcher.h"

#include <gtest/gtest.h>

#include <optional>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "support/FreshState.h"

namespace tarnwick::conf {
namespace {

class GameConfigDispatcherTest : public qlmtest::FreshState {
protected:
    GameConfigDispatcher& channel() { return GameConfigDispatcher::instance(); }
    void send(std::string_view type) {
        GameConfigEvent e(type);
        channel().dispatchEvent(e);
    }
};

TEST_F(GameConfigDispatcherTest, SecondConstructionIsRefused) {
    channel();
    try {
        GameConfigDispatcher second;
        FAIL() << "a second dispatcher was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "[GameConfigDispatcher] Can not instantiate singleton class GameConfigDispatcher.");
    }
    EXPECT_NO_THROW(channel()) << "the refused construction must not end the first";
}

TEST_F(GameConfigDispatcherTest, ListenersHearTheirTypeUntilTheirSubscriptionEnds) {
    int toggles = 0;
    auto sub = channel().addEventListener(GameConfigEvent::FULLSCREEN_TOGGLE, [&](rt::Event& e) {
        ++toggles;
        EXPECT_FALSE(e.bubbles());
        EXPECT_FALSE(static_cast<GameConfigEvent&>(e).cancelable());
    });
    send(GameConfigEvent::FULLSCREEN_TOGGLE);
    // A different type, so the counter stays at 1.
    send(GameConfigEvent::SFX_TOGGLE);
    EXPECT_EQ(toggles, 1);
    sub.cancel();
    send(GameConfigEvent::FULLSCREEN_TOGGLE);
    EXPECT_EQ(toggles, 1);
}

TEST_F(GameConfigDispatcherTest, RemovalDuringDispatchStopsLaterListenersAndAdditionsWaitForTheNext) {
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which cancels it by reference. It is filled in only
    // after that listener has been registered, which puts it later in the calling order.
    rt::Subscription second;
    std::optional<rt::Subscription> added;
    auto first = channel().addEventListener(GameConfigEvent::FULLSCREEN_TOGGLE, [&](rt::Event&) {
        calls.push_back("first");
        second.cancel();
        // Adds just once; without the check the second dispatch would add another listener.
        if (!added) {
            added = channel().addEventListener(GameConfigEvent::FULLSCREEN_TOGGLE,
                                               [&](rt::Event&) { calls.push_back("added"); });
        }
    });
    second = channel().addEventListener(GameConfigEvent::FULLSCREEN_TOGGLE,
                                        [&](rt::Event&) { calls.push_back("second"); });
    send(GameConfigEvent::FULLSCREEN_TOGGLE);
    // The second listener is cancelled before its turn, and the added one joins only from the next
    // dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    send(GameConfigEvent::FULLSCREEN_TOGGLE);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(GameConfigDispatcherTest, SubscriptionOutlivingTheChannelIsHarmless) {
    rt::Subscription sub = channel().addEventListener(GameConfigEvent::MUSIC_TOGGLE, [](rt::Event&) {});
    EXPECT_TRUE(channel().hasEventListener(GameConfigEvent::MUSIC_TOGGLE));
    // Ends the channel while the subscription still exists; it then reports itself inactive, and
    // cancelling it must cope with the channel being gone.
    core::SingletonRegistry::resetAll();
    EXPECT_FALSE(sub.active());
    EXPECT_NO_THROW(sub.cancel());
}

}  // namespace
}  // namespace tarnwick::conf
