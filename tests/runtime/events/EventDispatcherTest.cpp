/*
 * Exercises registration, dispatch and removal of listeners, with most attention on what a
 * listener may do to its dispatcher while being called. Tests mostly record calls by name in a
 * vector and compare the whole vector, so order, repeats and absence are checked together. The
 * Subscription that addEventListener returns owns the registration, which is why handles are kept
 * in locals even when nothing reads them. Chained adds a parent link so that bubbling can run
 * without a display tree.
 */
#include "runtime/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rt {
namespace {

TEST(EventDispatcher, CallsListenersInSubscriptionOrderWithTargetSet) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Held for the length of the test: dropping the returned handle would take the listener off
    // before the dispatch.
    auto a = d.addEventListener("ping", [&](Event& e) {
        EXPECT_EQ(e.target(), &d);
        EXPECT_EQ(e.currentTarget(), &d);
        calls.push_back("a");
    });
    auto b = d.addEventListener("ping", [&](Event&) { calls.push_back("b"); });
    auto other = d.addEventListener("pong", [&](Event&) { calls.push_back("pong"); });
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// A listener that hands the same event on to another dispatcher leaves it as it was for the
// listeners after it: its target and current target are this dispatch's again.
TEST(EventDispatcher, AnEventDispatchedElsewhereByAListenerKeepsItsTargetForTheNext) {
    EventDispatcher d, elsewhere;
    std::vector<const EventDispatcher*> seen;
    auto relay = d.addEventListener("ping", [&](Event& e) { elsewhere.dispatchEvent(e); });
    auto far = elsewhere.addEventListener("ping", [&](Event& e) { seen.push_back(e.target()); });
    auto next = d.addEventListener("ping", [&](Event& e) {
        seen.push_back(e.target());
        seen.push_back(e.currentTarget());
    });
    Event event("ping");
    d.dispatchEvent(event);
    // The nested dispatch runs inside relay, so far reports `elsewhere` first; next then runs in
    // the outer dispatch and must read `d` from the same Event object, twice.
    EXPECT_EQ(seen, (std::vector<const EventDispatcher*>{&elsewhere, &d, &d}));
}

// What a listener does to the list while it runs, and who is called in that dispatch and the next.
struct ReentrancyCase {
    // Also selects the behaviour: the listener below compares this text, so a row renamed here
    // without its branch would change nothing during the dispatch.
    const char* name;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

TEST(EventDispatcher, ReentrancyRules) {
    // In the last row the outer dispatch calls a, which dispatches again and gets a and b, and
    // then the outer one goes on to b: a, a, b, b.
    const ReentrancyCase cases[] = {
        {"RemoveLaterListenerDuringDispatch", {"a"}, {"a"}},
        {"AddListenerDuringDispatch", {"a", "b"}, {"a", "b", "new"}},
        {"RemoveSelfDuringDispatch", {"a", "b"}, {"b"}},
        {"DispatchAgainFromListener", {"a", "a", "b", "b"}, {"a", "b"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::string name = row.name;
        EventDispatcher d;
        std::vector<std::string> calls;
        // Declared ahead of the listeners, which reach these handles by reference. `added` must
        // outlive the callback that fills it, or the new listener would be gone as soon as that
        // callback returned.
        Subscription a, b, added;
        bool nested = false;
        a = d.addEventListener("go", [&](Event&) {
            calls.push_back("a");
            if (name == "RemoveLaterListenerDuringDispatch") b.cancel();
            // The check keeps the second dispatch from registering again, so "new" is called there
            // exactly once.
            if (name == "AddListenerDuringDispatch" && !added.active())
                added = d.addEventListener("go", [&](Event&) { calls.push_back("new"); });
            // The callback goes on reading its captures after this, so the dispatcher has to keep
            // it alive until it returns, though its registration is gone.
            if (name == "RemoveSelfDuringDispatch") a.cancel();
            if (name == "DispatchAgainFromListener" && !nested) {
                nested = true;
                d.dispatchEventWith("go");
            }
        });
        b = d.addEventListener("go", [&](Event&) { calls.push_back("b"); });
        d.dispatchEventWith("go");
        EXPECT_EQ(calls, row.first);
        calls.clear();
        // Keeps the second round flat: with the flag set, the dispatch-again row records a plain
        // a, b.
        nested = true;
        d.dispatchEventWith("go");
        EXPECT_EQ(calls, row.second);
    }
}

TEST(EventDispatcher, SubscriptionRemovesListenerWhenDestroyedAndMovesOwnership) {
    EventDispatcher d;
    int calls = 0;
    {
        Subscription s = d.addEventListener("x", [&](Event&) { ++calls; });
        // Both handles die at the end of this block, but only `moved` still owns the listener. The
        // dispatch inside the block counts one call, and the one after it finds nobody.
        Subscription moved = std::move(s);
        EXPECT_FALSE(s.active());
        EXPECT_TRUE(moved.active());
        d.dispatchEventWith("x");
    }
    d.dispatchEventWith("x");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, DyingDispatcherLeavesSubscriptionsInert) {
    // Both holders stand outside the block so that they outlive the dispatcher they refer to.
    Subscription s;
    SubscriptionBag bag;
    {
        EventDispatcher d;
        s = d.addEventListener("x", [](Event&) {});
        bag += d.addEventListener("y", [](Event&) {});
        EXPECT_TRUE(s.active());
    }
    EXPECT_FALSE(s.active());
    bag.clear();  // must not touch the dead dispatcher
    s.cancel();
}

TEST(EventDispatcher, ListenerMayDestroyItsDispatcher) {
    auto d = std::make_unique<EventDispatcher>();
    int after = 0;
    // This destroys the dispatcher from within its own dispatch, so on return the dispatch loop
    // may not touch any member and must skip b. Both handles also outlive the dispatcher and are
    // destroyed inert.
    auto a = d->addEventListener("x", [&](Event&) { d.reset(); });
    auto b = d->addEventListener("x", [&](Event&) { ++after; });
    d->dispatchEventWith("x");
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(after, 0) << "listeners of a destroyed dispatcher must not run";
}

TEST(EventDispatcher, KeyedListenerRegistersAtMostOnce) {
    EventDispatcher d;
    int owner = 0;
    std::vector<std::string> calls;
    // The owner's address and the name together identify the listener. The int is there only to
    // supply an address.
    Subscription first = d.addEventListener("x", &owner, "restart", [&](Event&) { calls.push_back("old"); });
    auto plain = d.addEventListener("x", [&](Event&) { calls.push_back("plain"); });
    // A second restart registers the same listener again: it replaces the first in its turn.
    Subscription second = d.addEventListener("x", &owner, "restart", [&](Event&) { calls.push_back("new"); });
    EXPECT_EQ(d.listenerCount("x"), 2);
    d.dispatchEventWith("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "plain"}));
    first.cancel();  // inert: the registration moved to `second`
    EXPECT_EQ(d.listenerCount("x"), 2);
    // Removal by key also deactivates the live handle, and the return value tells whether anything
    // was registered: true now, false when repeated below.
    EXPECT_TRUE(d.removeEventListener("x", &owner, "restart"));
    EXPECT_FALSE(second.active());
    EXPECT_FALSE(d.removeEventListener("x", &owner, "restart"));
}

TEST(EventDispatcher, RemoveAllOfOneTypeOrEverything) {
    EventDispatcher d;
    auto a = d.addEventListener("a", [](Event&) {});
    auto b1 = d.addEventListener("b", [](Event&) {});
    auto b2 = d.addEventListener("b", [](Event&) {});
    d.removeEventListeners("b");
    EXPECT_TRUE(d.hasEventListener("a"));
    EXPECT_FALSE(d.hasEventListener("b"));
    EXPECT_FALSE(b1.active());
    // Without a type, listeners of all types go, and their handles turn inactive just as they do
    // when one type is removed.
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("a"));
    EXPECT_FALSE(a.active());
}

TEST(EventDispatcher, StopImmediatePropagationSkipsRemainingListeners) {
    EventDispatcher d;
    std::vector<std::string> calls;
    auto a = d.addEventListener("x", [&](Event& e) {
        calls.push_back("a");
        e.stopImmediatePropagation();
    });
    auto b = d.addEventListener("x", [&](Event&) { calls.push_back("b"); });
    d.dispatchEventWith("x");
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    calls.clear();
    d.dispatchEventWith("x");  // the stop flag does not outlive the dispatch
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

// A dispatcher with a parent of its own, to bubble without display objects.
class Chained : public EventDispatcher {
public:
    explicit Chained(EventDispatcher* parent = nullptr) : _parent(parent) {}

protected:
    // Null, the default, makes a dispatcher the top of its chain, as `root` is below.
    EventDispatcher* bubbleParent() const override { return _parent; }

private:
    // Not owned, so the parent has to outlive the child; the test declares `root` before `child`
    // for that order of destruction.
    EventDispatcher* _parent;
};

TEST(EventDispatcher, ListenersOfTheWholeBubbleChainAreTakenBeforeTheFirstRuns) {
    struct Row {
        const char* name;
        bool addOnParent;  // else remove the parent's listener
        std::vector<std::string> first, second;
    };
    const Row rows[] = {
        {"ParentListenerAddedWhileBubblingWaitsForTheNextDispatch", true, {"child"}, {"child", "late"}},
        {"ParentListenerRemovedWhileBubblingIsNotCalled", false, {"child"}, {"child"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Chained root;
        Chained child(&root);
        std::vector<std::string> calls;
        Subscription parentListener, late;
        // Registered before the dispatch, so this listener belongs to the chain as taken;
        // cancelling it from the child must still keep it from being called.
        if (!row.addOnParent)
            parentListener = root.addEventListener("go", [&](Event&) { calls.push_back("parent"); });
        Subscription s = child.addEventListener("go", [&](Event&) {
            calls.push_back("child");
            // In the first dispatch `late` joins the parent after the chain was taken and is not
            // called. In the second it is already active, so it is called once and not added
            // again.
            if (row.addOnParent && !late.active())
                late = root.addEventListener("go", [&](Event&) { calls.push_back("late"); });
            if (!row.addOnParent) parentListener.cancel();
        });
        child.dispatchEventWith("go", true);
        EXPECT_EQ(calls, row.first);
        calls.clear();
        child.dispatchEventWith("go", true);
        EXPECT_EQ(calls, row.second);
    }
}

TEST(Event, CloneCopiesTypeBubblesAndDataButNoDispatchState) {
    EventDispatcher d;
    Event original("custom", true, std::any(42));
    auto sub = d.addEventListener("custom", [](Event& e) { e.stopPropagation(); });
    // Dispatching first gives the original a target and a stopped flag, so the checks on the copy
    // can tell a cleared state from one that was never set.
    d.dispatchEvent(original);
    auto copy = original.clone();
    EXPECT_EQ(copy->type(), "custom");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_EQ(std::any_cast<int>(copy->data()), 42);
    EXPECT_EQ(copy->target(), nullptr);
    EXPECT_FALSE(copy->isPropagationStopped());
    ResizeEvent resize(10, 20);
    auto resizeCopy = resize.clone();
    // The copy must keep its real type and not be cut down to a plain Event. The assertion ends
    // the test on a mismatch, which makes the static_cast below valid.
    ASSERT_NE(dynamic_cast<ResizeEvent*>(resizeCopy.get()), nullptr);
    EXPECT_EQ(static_cast<ResizeEvent&>(*resizeCopy).height(), 20);
}

}  // namespace
}  // namespace rt
