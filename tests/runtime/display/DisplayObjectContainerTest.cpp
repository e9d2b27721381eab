/*
 * Builds small trees of named sprites and quads and checks how a container orders, finds, moves,
 * clips and disposes its children, and which events that raises. Most results are compared as
 * lists of strings: child names from bottom to top, or recorded events. Many cases change the tree
 * from inside an event handler, since a container walks its children and raises events while
 * handlers are free to add, remove or move objects. Listeners stay connected through the
 * Subscription or bag that holds them, so the tests keep these in local variables.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/EventRecorder.h"

namespace rt {
namespace {

using Lines = std::vector<std::string>;

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

std::shared_ptr<Quad> quad(const std::string& name, float w = 10, float h = 10) {
    auto q = std::make_shared<Quad>(w, h);
    q->setName(name);
    return q;
}

// Bottom to top, the order in which children are stored, so one comparison checks both membership
// and order.
std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (auto& child : c.children()) out.push_back(child->name());
    return out;
}

TEST(DisplayObjectContainer, AddChildAtZeroIsBottomAndIndicesFollow) {
    auto root = sprite("root");
    root->addChild(quad("a"));
    root->addChild(quad("b"));
    // Inserting "c" at 0 gives c, a, b. Index 2 then refers to that new order, so "d" lands
    // between "a" and "b".
    root->addChildAt(quad("c"), 0);
    root->addChildAt(quad("d"), 2);
    EXPECT_EQ(names(*root), (Lines{"c", "a", "d", "b"}));
    EXPECT_EQ(root->getChildIndex(root->getChildByName("d").get()), 2);
    EXPECT_EQ(root->getChildAt(0)->parent(), root.get());
}

TEST(DisplayObjectContainer, ReorderingOperations) {
    auto root = sprite("root");
    for (auto n : {"a", "b", "c", "d"}) root->addChild(quad(n));
    auto c = root->getChildByName("c");
    root->setChildIndex(c.get(), 0);
    EXPECT_EQ(names(*root), (Lines{"c", "a", "b", "d"}));
    // The index is the place the child has afterwards: "c" goes from 0 to 3 and the other three
    // move down by one.
    root->setChildIndex(c.get(), root->numChildren() - 1);
    EXPECT_EQ(names(*root), (Lines{"a", "b", "d", "c"}));
    root->swapChildren(root->getChildByName("a").get(), c.get());
    EXPECT_EQ(names(*root), (Lines{"c", "b", "d", "a"}));
    root->swapChildrenAt(1, 2);
    EXPECT_EQ(names(*root), (Lines{"c", "d", "b", "a"}));
    root->sortChildren([](const DisplayObject& x, const DisplayObject& y) { return x.name() < y.name(); });
    EXPECT_EQ(names(*root), (Lines{"a", "b", "c", "d"}));
}

TEST(DisplayObjectContainer, ReplacingAChildInPlaceKeepsItsIndex) {
    auto root = sprite("root");
    for (auto n : {"a", "placeholder", "c"}) root->addChild(quad(n));
    auto old = root->getChildByName("placeholder");
    // The index is read before the insertion. "real" takes index 1 and pushes the placeholder to
    // 2, so removing the placeholder leaves "real" in its old place.
    root->addChildAt(quad("real"), root->getChildIndex(old.get()));
    root->removeChild(old);
    EXPECT_EQ(names(*root), (Lines{"a", "real", "c"}));
}

TEST(DisplayObjectContainer, InvalidOperationsThrow) {
    auto root = sprite("root");
    auto child = sprite("child");
    auto grandchild = sprite("grandchild");
    root->addChild(child);
    child->addChild(grandchild);
    // Adding an ancestor, or the object itself, would close a loop in the tree, which walks up or
    // down it could never leave.
    EXPECT_THROW(grandchild->addChild(root), std::invalid_argument);
    EXPECT_THROW(child->addChild(child), std::invalid_argument);
    EXPECT_THROW(root->addChild(nullptr), std::invalid_argument);
    EXPECT_THROW(root->addChildAt(quad("x"), 5), std::out_of_range);
    EXPECT_THROW(root->getChildAt(1), std::out_of_range);
    EXPECT_THROW(root->removeChildAt(-1), std::out_of_range);
    EXPECT_THROW(root->setChildIndex(grandchild.get(), 0), std::invalid_argument);
    // The same grandchild that makes setChildIndex throw is simply ignored here: removing
    // something that isn't there is allowed and returns null.
    EXPECT_EQ(root->removeChild(grandchild.get()), nullptr) << "not a direct child: nothing removed";
    // The refused calls must leave the tree as it was.
    EXPECT_EQ(child->numChildren(), 1);
}

TEST(DisplayObjectContainer, ContainsIsDeepAndIncludesSelf) {
    auto root = sprite("root");
    auto child = sprite("child");
    auto leaf = quad("leaf");
    root->addChild(child);
    child->addChild(leaf);
    EXPECT_TRUE(root->contains(leaf.get()));
    EXPECT_TRUE(root->contains(root.get()));
    EXPECT_FALSE(child->contains(root.get()));
    EXPECT_FALSE(root->contains(nullptr));
}

TEST(DisplayObjectContainer, NameLookupsOneLevelAndByPath) {
    auto root = sprite("root");
    auto panel = sprite("panel");
    auto buttons = sprite("buttons");
    root->addChild(panel);
    panel->addChild(buttons);
    buttons->addChild(quad("ok"));
    EXPECT_EQ(root->getChildByName("buttons"), nullptr) << "getChildByName must not search grandchildren";
    EXPECT_EQ(root->getChildByPath("panel/buttons/ok")->name(), "ok");
    EXPECT_EQ(root->getChildByPath("panel/missing/ok"), nullptr);
    // A path that goes on below a quad ends in null, just like one with a missing name in the
    // middle.
    EXPECT_EQ(root->getChildByPath("panel/buttons/ok/deeper"), nullptr);
    EXPECT_TRUE(root->hasChildWithName("panel"));
    EXPECT_FALSE(root->hasChildWithName("ok"));
    EXPECT_FALSE(root->hasChildWithName(""));
}

TEST(DisplayObjectContainer, AddedAndRemovedBubbleAndMovingRaisesBoth) {
    auto a = sprite("a");
    auto b = sprite("b");
    auto child = quad("child");
    test::EventRecorder rec;
    for (auto* d : {static_cast<EventDispatcher*>(a.get()), static_cast<EventDispatcher*>(b.get()),
                    static_cast<EventDispatcher*>(child.get())}) {
        rec.listen(*d, Event::ADDED);
        rec.listen(*d, Event::REMOVED);
    }
    a->addChild(child);
    // A recorded line holds the event type, the target and the object whose listener ran. The
    // second line is the event bubbling up to the parent.
    EXPECT_EQ(rec.take(), (Lines{"added child child", "added child a"}));
    a->addChild(quad("other"));
    // "other" isn't listened to, but its added event bubbles to "a" and is recorded there, so it
    // has to be cleared away.
    rec.clear();
    a->addChild(child);  // re-adding to the same parent only moves it to the top
    EXPECT_EQ(rec.take(), Lines{});
    EXPECT_EQ(a->getChildIndex(child.get()), 1);
    // A child has one parent at most, so adding it to "b" first takes it out of "a". The removed
    // event must still bubble through the old parent before the added event goes through the new
    // one.
    b->addChild(child);
    EXPECT_EQ(rec.take(),
              (Lines{"removed child child", "removed child a", "added child child", "added child b"}));
    EXPECT_EQ(a->numChildren(), 1);
}

TEST(DisplayObjectContainer, StageEventsReachWholeSubtreeAndStageIsReachableOnRemoval) {
    Stage stage(100, 100);
    stage.setName("stage");
    auto panel = sprite("panel");
    auto inner = sprite("inner");
    auto leaf = quad("leaf");
    panel->addChild(inner);
    inner->addChild(leaf);
    test::EventRecorder rec;
    std::vector<bool> stageSeen;
    // Records whether the stage can still be reached from inside the handler. Cleanup code often
    // needs the stage to drop its listeners there, so the link may be cut only after these events.
    Subscription s = leaf->addEventListener(Event::REMOVED_FROM_STAGE,
                                            [&](Event&) { stageSeen.push_back(leaf->stage() == &stage); });
    for (auto* o : {static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(inner.get()),
                    static_cast<DisplayObject*>(leaf.get())}) {
        rec.listen(*o, Event::ADDED_TO_STAGE);
        rec.listen(*o, Event::REMOVED_FROM_STAGE);
    }
    stage.addChild(panel);
    // Parents are told before their children, on the way in and on the way out.
    EXPECT_EQ(rec.take(),
              (Lines{"addedToStage panel panel", "addedToStage inner inner", "addedToStage leaf leaf"}));
    panel->removeFromParent();
    EXPECT_EQ(rec.take(), (Lines{"removedFromStage panel panel", "removedFromStage inner inner",
                                 "removedFromStage leaf leaf"}));
    EXPECT_EQ(stageSeen, std::vector<bool>{true});
    EXPECT_EQ(leaf->stage(), nullptr);
    // Off the stage, adding raises no stage events.
    auto off = sprite("off");
    off->addChild(quad("q"));
    EXPECT_EQ(rec.take(), Lines{});
    stage.addChild(panel);  // every re-show raises them again
    EXPECT_EQ(rec.take().size(), 3u);
}

TEST(DisplayObjectContainer, RemovingChildInRemovedHandlerKeepsOrder) {
    auto root = sprite("root");
    for (auto n : {"a", "b", "c", "d"}) root->addChild(quad(n));
    auto b = root->getChildByName("b");
    auto c = root->getChildByName("c");
    // While "b" goes, its handler also removes "c".
    Subscription s = b->addEventListener(Event::REMOVED, [&](Event&) { root->removeChild(c); });
    // The list loses two entries during one removal. An index or iterator kept from before the
    // event could be stale by then, and "d" might be removed in place of "b".
    root->removeChild(b);
    EXPECT_EQ(names(*root), (Lines{"a", "d"}));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(DisplayObjectContainer, HandlerAddingChildrenDuringStageBroadcastIsSafe) {
    Stage stage(100, 100);
    auto panel = sprite("panel");
    int lateAdded = 0;
    Subscription s = panel->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {
        // The limit of 3 leaves room for a second run: the panel has one child when the event
        // arrives and two afterwards. Ending at 2 therefore shows that the handler ran once, and
        // that the late child's own stage event didn't reach it.
        if (panel->numChildren() < 3) panel->addChild(quad("late" + std::to_string(lateAdded++)));
    });
    panel->addChild(quad("q"));
    stage.addChild(panel);
    EXPECT_EQ(panel->numChildren(), 2);
    // The late child must have the stage too, although it joined while the panel was still being
    // announced.
    EXPECT_EQ(panel->getChildAt(1)->stage(), &stage);
}

TEST(DisplayObjectContainer, BubbleChainIsTakenBeforeListenersRun) {
    auto root = sprite("root");
    auto panel = sprite("panel");
    auto button = quad("button");
    root->addChild(panel);
    panel->addChild(button);
    test::EventRecorder rec;
    rec.listen(*root, "press");
    rec.listen(*panel, "press");
    // The target's listener takes the panel off the tree: the event still bubbles the old way.
    Subscription s = button->addEventListener("press", [&](Event&) { panel->removeFromParent(); });
    // The listener on the button runs first and cuts the panel from the root, yet the root still
    // hears this event, because the chain of parents was fixed before the first listener ran.
    button->dispatchEventWith("press", true);
    EXPECT_EQ(rec.take(), (Lines{"press button panel", "press button root"}));
    button->dispatchEventWith("press", true);
    EXPECT_EQ(rec.take(), (Lines{"press button panel"})) << "the next dispatch sees the new tree";
}

TEST(DisplayObjectContainer, ClipRectLimitsBoundsInAnySpace) {
    Stage stage(200, 200);
    auto holder = sprite("holder");
    holder->setPosition(50, 0);
    holder->setScale(2);
    stage.addChild(holder);
    auto clipped = sprite("clipped");
    holder->addChild(clipped);
    clipped->addChild(quad("big", 100, 100));
    clipped->setClipRect(Rect{60, 10, 40, 20});  // stage coordinates
    // Unclipped, the quad would cover 200 by 200 on the stage, starting at x 50, so the clip alone
    // decides the result.
    EXPECT_EQ(clipped->getBounds(&stage), (Rect{60, 10, 40, 20}));
    // The same clip seen from the holder: x is (60 - 50) / 2 = 5, y is 10 / 2 = 5, and the size is
    // halved to 20 by 10.
    EXPECT_EQ(clipped->getBounds(holder.get()), (Rect{5, 5, 20, 10}));
}

TEST(DisplayObjectContainer, RemoveChildrenRangeAndDispose) {
    auto root = sprite("root");
    for (auto n : {"a", "b", "c", "d", "e"}) root->addChild(quad(n));
    auto c = root->getChildByName("c");
    // Both ends are included, so 1 to 2 takes "b" and "c". The last argument also disposes them.
    root->removeChildren(1, 2, true);
    EXPECT_EQ(names(*root), (Lines{"a", "d", "e"}));
    EXPECT_TRUE(c->isDisposed());
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
}

TEST(DisplayObjectContainer, DisposeReleasesListenersSubscriptionsAndChildren) {
    auto root = sprite("root");
    auto child = quad("child");
    auto other = sprite("other");
    root->addChild(child);
    int calls = 0;
    Subscription own = child->addEventListener("x", [&](Event&) { ++calls; });
    // This listener sits on another object, but the child owns the subscription. Disposing the
    // child must end it as well as the listeners on the child itself, or "other" would go on
    // calling into a disposed object.
    child->subscriptions() += other->addEventListener("y", [&](Event&) { ++calls; });
    root->dispose();
    EXPECT_TRUE(child->isDisposed());
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(root->numChildren(), 0);
    child->dispatchEventWith("x");
    other->dispatchEventWith("y");
    EXPECT_EQ(calls, 0);
    // The handle kept outside must learn that its listener is gone, even though it wasn't the one
    // to end it.
    EXPECT_FALSE(own.active());
}

TEST(DisplayObjectContainer, DestroyedContainerDetachesSurvivingChildren) {
    auto child = quad("child");
    {
        auto root = sprite("root");
        // The local pointer lets the child outlive its parent. The dying container has to clear
        // the child's parent link, which would otherwise point at freed memory.
        root->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayObjectContainer, ChildMovedByItsRemovedHandlerIsNotDisposed) {
    auto a = sprite("a");
    auto b = sprite("b");
    auto child = quad("child");
    a->addChild(child);
    Subscription s = child->addEventListener(Event::REMOVED, [&](Event&) {
        if (child->parent() == a.get()) b->addChild(child);
    });
    // The second argument asks for disposal, but the handler gives the child a new parent in the
    // meantime. The decision to dispose therefore has to be made after the events have run, by
    // looking at where the child is then.
    a->removeChild(child, true);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_FALSE(child->isDisposed()) << "it lives on where the handler put it";
    EXPECT_EQ(a->numChildren(), 0);
}

// Counts every object's stage events: an object's added-to-stage events minus its removed-from-stage
// events must always be 1 while it is on the stage and 0 while it is not.
class StageBalance {
public:
    // The listeners capture a plain pointer, since a shared one stored in a listener on the same
    // object would keep that object alive through itself. They also capture this, so the counter
    // must not be moved or copied while it watches.
    void watch(const std::shared_ptr<DisplayObject>& o) {
        _subs += o->addEventListener(Event::ADDED_TO_STAGE, [this, o = o.get()](Event&) { count(*o, +1); });
        _subs +=
            o->addEventListener(Event::REMOVED_FROM_STAGE, [this, o = o.get()](Event&) { count(*o, -1); });
    }
    // An object that was never told anything counts as 0; the lookup adds no entry to the map.
    int balance(const DisplayObject& o) const { return _balance.contains(&o) ? _balance.at(&o) : 0; }
    int added(const DisplayObject& o) const { return _added.contains(&o) ? _added.at(&o) : 0; }
    const Lines& problems() const { return _problems; }

private:
    void count(const DisplayObject& o, int step) {
        // The value after the step: 2 means two added events with no removal between them, and -1
        // a removal that no added event came before.
        int b = (_balance[&o] += step);
        if (step > 0) ++_added[&o];
        if (b < 0 || b > 1) _problems.push_back(o.name() + " at " + std::to_string(b));
        // Catches a wrong added event at once. A removed event following it would bring the
        // balance back to 0 and hide it from the check at the end.
        if (step > 0 && !o.stage()) _problems.push_back(o.name() + " told it is on the stage while off it");
    }
    std::map<const DisplayObject*, int> _balance, _added;
    Lines _problems;
    // Declared last and so destroyed first, before the maps that the listeners write to.
    SubscriptionBag _subs;
};

TEST(DisplayObjectContainer, StageEventsStayBalancedWhenHandlersChangeTheTree) {
    // The stage holds `panel` (children "a" and "b") only where a row adds it, and `shelf`, an empty
    // container already on the stage.
    struct Tree {
        Stage stage{100, 100};
        std::shared_ptr<Sprite> panel = sprite("panel"), a = sprite("a"), b = sprite("b"),
                                late = sprite("late"), shelf = sprite("shelf");
        // Destroyed before the sprites and the stage, being the last member; the rows' listeners
        // refer to this tree.
        SubscriptionBag subs;
    };
    struct Row {
        const char* name;
        // Sets up its listeners and changes the tree in the order the case needs. Listeners added
        // after the panel is on the stage don't see its first arrival.
        std::function<void(Tree&)> run;
        const char* neverOnStage;  // an object that must never be told it is on the stage, or null
    };
    const Row rows[] = {
        {"SiblingRemovedByAnAddedToStageHandlerIsNotToldItIsOnStage",
         [](Tree& t) {
             // "a" is told before "b", so "b" is already off the tree when its turn comes. A
             // broadcast working from a list of children taken earlier has to check again before
             // telling it.
             t.subs +=
                 t.a->addEventListener(Event::ADDED_TO_STAGE, [&t](Event&) { t.b->removeFromParent(); });
             t.stage.addChild(t.panel);
         },
         "b"},
        {"SiblingMovedOnStageByAnAddedToStageHandlerIsToldOnce",
         [](Tree& t) {
             // The shelf is on the stage, so the move may itself tell "b". The broadcast still
             // under way must not tell it a second time, which would bring its balance to 2.
             t.subs += t.a->addEventListener(Event::ADDED_TO_STAGE, [&t](Event&) { t.shelf->addChild(t.b); });
             t.stage.addChild(t.panel);
         },
         nullptr},
        {"ChildAddedInARemovedFromStageHandlerLeavesWithItsParent",
         [](Tree& t) {
             t.stage.addChild(t.panel);
             // "late" joins a panel that is just leaving but can still reach the stage. If it is
             // told it has arrived, it must also be told it has left. The second round trip checks
             // that nothing is left over from the first.
             t.subs += t.panel->addEventListener(Event::REMOVED_FROM_STAGE,
                                                 [&t](Event&) { t.panel->addChild(t.late); });
             t.panel->removeFromParent();
             t.stage.addChild(t.panel);
             t.panel->removeFromParent();
         },
         nullptr},
        {"ChildRemovedInItsParentsRemovedFromStageHandlerIsToldOnce",
         [](Tree& t) {
             t.stage.addChild(t.panel);
             // "b" leaves on its own while the panel's broadcast is still on its way to it.
             // Telling it both times would take its balance to -1.
             t.subs += t.panel->addEventListener(Event::REMOVED_FROM_STAGE,
                                                 [&t](Event&) { t.b->removeFromParent(); });
             t.panel->removeFromParent();
         },
         nullptr},
        {"ChildMovedOnStageByItsRemovedHandlerIsOnStageOnce",
         [](Tree& t) {
             t.stage.addChild(t.panel);
             t.subs += t.panel->addEventListener(Event::REMOVED, [&t](Event&) {
                 // Moves the panel only while its parent is the stage, so a removal from the shelf
                 // doesn't trigger another move.
                 if (t.panel->parent() == &t.stage) t.shelf->addChild(t.panel);
             });
             t.panel->removeFromParent();
         },
         nullptr},
        {"ChildMovedOffStageByItsRemovedFromStageHandlerHasLeft",
         [](Tree& t) {
             auto off = sprite("off");
             t.stage.addChild(t.panel);
             // "off" is captured by value, so the listener keeps this container alive after the
             // local variable is gone. The panel is moved in the middle of its own removal, by a
             // child's handler, and must end up off the stage.
             t.subs += t.a->addEventListener(Event::REMOVED_FROM_STAGE,
                                             [&t, off](Event&) { off->addChild(t.panel); });
             t.panel->removeFromParent();
             // Brings the panel back from wherever the handler left it, so a leave that was missed
             // shows up as a balance of 2.
             t.stage.addChild(t.panel);
         },
         nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh tree for each row, so no listener or leftover child carries over to the next.
        Tree t;
        t.panel->addChild(t.a);
        t.panel->addChild(t.b);
        t.stage.addChild(t.shelf);
        // Created after the tree, so it is destroyed first, while the objects it watches still
        // exist. The shelf joined the stage before this point and isn't watched.
        StageBalance balance;
        for (auto& o : {t.panel, t.a, t.b, t.late}) balance.watch(o);
        row.run(t);
        EXPECT_EQ(balance.problems(), Lines{});
        for (auto& o : {t.panel, t.a, t.b, t.late}) {
            SCOPED_TRACE(o->name());
            EXPECT_EQ(balance.balance(*o), o->stage() ? 1 : 0);
            // A balance of 0 could also come from a wrong added event followed by a removed one,
            // so the added events are counted separately.
            if (row.neverOnStage && o->name() == row.neverOnStage) {
                EXPECT_EQ(balance.added(*o), 0);
            }
        }
    }
}

// Writes 1 or 0 after each hook's name, for whether the stage could be reached at that moment. The
// log pointer must be set before the sprite goes on or off a stage, as the hooks use it unchecked.
class HookedSprite : public Sprite {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void onAddedToStage() override { log->push_back("hook added " + std::to_string(stage() != nullptr)); }
    void onRemovedFromStage() override {
        log->push_back("hook removed " + std::to_string(stage() != nullptr));
    }
};

TEST(DisplayObjectContainer, StageHooksRunBeforeListenersWhileOnStage) {
    Stage stage(10, 10);
    std::vector<std::string> log;
    auto outer = sprite("outer");
    auto hooked = std::make_shared<HookedSprite>();
    hooked->log = &log;
    // The hooked sprite sits one level down, so the hooks must also run when it is an ancestor
    // that is added or removed.
    outer->addChild(hooked);
    SubscriptionBag subs;
    subs += hooked->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log.push_back("listener added"); });
    subs += hooked->addEventListener(Event::REMOVED_FROM_STAGE,
                                     [&](Event&) { log.push_back("listener removed"); });
    stage.addChild(outer);
    stage.removeChild(outer);
    // The 1 after "hook removed" shows that the stage is still linked while the object is leaving.
    EXPECT_EQ(log, (Lines{"hook added 1", "listener added", "hook removed 1", "listener removed"}));
}

#ifndef NDEBUG
// Adds a child to the target while the target is searching its children for a hit, which could
// invalidate the walk. The case is built only without NDEBUG, so release builds don't promise this
// report.
class MutatingQuad : public Quad {
public:
    MutatingQuad() : Quad(10, 10) {}
    DisplayObjectContainer* target = nullptr;
    DisplayObject* hitTest(Point) override {
        target->addChild(std::make_shared<Quad>(1, 1));
        return this;
    }
};

TEST(DisplayObjectContainer, ChangingChildrenDuringHitTestIsReported) {
    auto root = sprite("root");
    auto q = std::make_shared<MutatingQuad>();
    // A plain pointer, because the root owns the quad and a shared one back to the root would keep
    // both alive.
    q->target = root.get();
    root->addChild(q);
    // The point lies inside the 10 by 10 quad, so the search reaches its hitTest and the change
    // happens during the walk.
    EXPECT_THROW(root->hitTest({1, 1}), std::logic_error);
}
#endif

}  // namespace
}  // namespace rt
