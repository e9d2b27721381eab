/*
 * Checks what a listener may do to the dispatcher while it is being called, and that a
 * subscription handle may outlive its dispatcher.
 */
#include "com/tarnwick/core/Dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tarnwick::core {
namespace {

struct Ping {
    std::string type;
};

TEST(Dispatcher, RemovalDuringDispatchStopsLaterListenersAndAdditionsWaitForTheNext) {
    Dispatcher<Ping> d;
    std::vector<std::string> calls;
    Subscription second;
    std::optional<Subscription> added;
    // During the first dispatch this listener cancels second before its turn and adds a new
    // listener, which has to wait. The second dispatch therefore calls first and then added; the
    // optional keeps it from being added twice.
    auto first = d.addEventListener("ping", [&](const Ping&) {
        calls.push_back("first");
        second.cancel();
        if (!added) added = d.addEventListener("ping", [&](const Ping&) { calls.push_back("added"); });
    });
    second = d.addEventListener("ping", [&](const Ping&) { calls.push_back("second"); });
    d.dispatchEvent({"ping"});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    d.dispatchEvent({"ping"});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Dispatcher, SubscriptionOutlivingItsDispatcherIsHarmless) {
    Subscription sub;
    {
        Dispatcher<Ping> d;
        sub = d.addEventListener("ping", [](const Ping&) {});
        EXPECT_TRUE(d.hasEventListener("ping"));
    }
    EXPECT_NO_THROW(sub.cancel());
}

}  // namespace
}  // namespace tarnwick::core
