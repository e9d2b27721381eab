/*
 * Runs a Stage frame by frame without a window and checks the effect on the tree, the juggler and
 * the recorded drawing. A call to advanceFrame takes the elapsed time through the hooks, the
 * juggler and the ENTER_FRAME listeners, then renders if it has a back end and rendering is
 * enabled; render can also be called alone. The RecordingBackend keeps the quads of the latest
 * render, from which the tests read vertices, clips and object names. Subscriptions stay in locals
 * or a SubscriptionBag for as long as their listeners are needed.
 */
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DebugShape.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/RecordingBackend.h"

namespace rt {
namespace {

TEST(Stage, FrameRunsInputNetworkJugglerEnterFrameThenRender) {
    RecordingBackend backend;
    Stage stage(100, 100);
    std::vector<std::string> order;
    stage.setInputHook([&](double) { order.push_back("input"); });
    stage.setNetworkHook([&](double) { order.push_back("network"); });
    // A delay of 0 still waits for the juggler's turn in the frame, so the call marks that phase
    // in the list.
    stage.juggler().delayCall([&] { order.push_back("juggler"); }, 0);
    auto q = std::make_shared<Quad>(1, 1);
    stage.addChild(q);
    Subscription s = q->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        EXPECT_DOUBLE_EQ(static_cast<EnterFrameEvent&>(e).passedTime(), 0.5);
        // The back end's frame count is still 0 inside the handler, which proves that listeners
        // run before anything is drawn.
        order.push_back("enterFrame " + std::to_string(backend.frames()));
    });
    stage.advanceFrame(0.5, &backend);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "network", "juggler", "enterFrame 0"}));
    EXPECT_EQ(backend.frames(), 1);
    EXPECT_EQ(stage.frameCount(), 1u);
    // Frames go on being counted with rendering off, so the frame logic does not depend on
    // drawing.
    stage.setRenderingEnabled(false);
    stage.advanceFrame(0.5, &backend);
    EXPECT_EQ(backend.frames(), 1) << "rendering stopped";
    EXPECT_EQ(stage.frameCount(), 2u);
}

TEST(Stage, EnterFrameReachesEveryListenerAndHandlersMayChangeTheTree) {
    Stage stage(100, 100);
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    auto offStage = std::make_shared<Sprite>();
    stage.addChild(a);
    a->addChild(b);
    int aCalls = 0, bCalls = 0, offCalls = 0, stageCalls = 0;
    SubscriptionBag subs;
    subs += stage.addEventListener(Event::ENTER_FRAME, [&](Event&) { ++stageCalls; });
    subs += a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++aCalls;
        // From the second frame on b has no parent, so this call must also cope with an object
        // that is already detached.
        b->removeFromParent();  // taken off before its turn: skipped this frame
        a->addChild(std::make_shared<Sprite>());
    });
    subs += b->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++bCalls; });
    subs += offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++offCalls; });
    // A null back end runs the frame's logic and draws nothing.
    for (int i = 0; i < 12; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    EXPECT_EQ(stageCalls, 12);
    EXPECT_EQ(aCalls, 12);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(offCalls, 0);
}

// The frame's listeners follow listeners added and removed and objects moved, also from inside
// the frame's own handlers: what a handler adds waits for the next frame, what it removes is not
// called, an object may leave the stage in its own handler, and a branch brought onto the stage
// or disposed there takes its listeners with it.
TEST(Stage, EnterFrameFollowsListenersAndTheTreeAcrossFrames) {
    Stage stage(100, 100);
    auto branch = std::make_shared<Sprite>(), leaf = std::make_shared<Sprite>();
    auto late = std::make_shared<Quad>(1, 1), leaver = std::make_shared<Quad>(1, 1);
    auto holder = std::make_shared<Sprite>();  // off the stage at first
    stage.addChild(branch);
    branch->addChild(leaf);
    stage.addChild(late);
    stage.addChild(leaver);
    std::vector<std::string> calls;
    auto frame = [&] {
        calls.clear();
        stage.advanceFrame(1.0 / 60, nullptr);
        return calls;
    };
    // The name is captured by value because the parameter ends with this call, while calls is
    // captured by reference so that all handlers write to the one list.
    auto log = [&](const char* name) { return [&calls, name](Event&) { calls.emplace_back(name); }; };
    SubscriptionBag subs;
    // Only leafSub is set here; lateSub starts empty and is filled by branch's handler during the
    // first frame.
    Subscription lateSub, leafSub = leaf->addEventListener(Event::ENTER_FRAME, log("leaf"));
    bool first = true;
    subs += branch->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        calls.emplace_back("branch");
        if (!first) return;
        first = false;
        lateSub = late->addEventListener(Event::ENTER_FRAME, log("late"));
        leafSub.cancel();  // collected already, removed before its turn
    });
    subs += leaver->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        calls.emplace_back("leaver");
        leaver->removeFromParent();
    });
    using Calls = std::vector<std::string>;
    // Branch runs first and cancels leaf before its turn, late gets its listener too late for this
    // frame, and leaver takes itself off the stage once it has been called.
    EXPECT_EQ(frame(), (Calls{"branch", "leaver"}));
    EXPECT_EQ(frame(), (Calls{"branch", "late"})) << "the added listener runs from the next frame";
    EXPECT_EQ(leaver->parent(), nullptr);

    // A listening object moved into a branch off the stage, then the branch onto the stage.
    leafSub = leaf->addEventListener(Event::ENTER_FRAME, log("leaf"));
    // Adding leaf to a new parent moves it out of branch, and as holder is not on the stage, leaf
    // falls silent although its subscription is still alive.
    holder->addChild(leaf);
    EXPECT_EQ(frame(), (Calls{"branch", "late"}));
    stage.addChild(holder);
    EXPECT_EQ(frame(), (Calls{"branch", "late", "leaf"}));
    stage.addChild(leaver);  // its listener came back with it
    // The stage's children are now branch, late, holder and leaver, which matches the order of the
    // calls. Leaver's handler then removes it again, so it is missing from the next frame.
    EXPECT_EQ(frame(), (Calls{"branch", "late", "leaf", "leaver"}));

    // Disposing a branch in place drops its listeners; the rest keep theirs.
    holder->dispose();
    EXPECT_EQ(frame(), (Calls{"branch", "late"}));
    lateSub.cancel();
    subs.clear();
    EXPECT_EQ(frame(), Calls{});
}

TEST(Stage, NativeOverlayObjectsGetEnterFrameAfterTheStagesWhileInTheOverlay) {
    Stage stage(100, 100);
    auto game = std::make_shared<Sprite>();
    auto video = std::make_shared<Sprite>();
    auto caption = std::make_shared<Sprite>();
    stage.addChild(game);
    stage.nativeOverlay().addChild(video);
    video->addChild(caption);
    std::vector<std::string> order;
    SubscriptionBag subs;
    subs += game->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("game"); });
    subs += video->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("video"); });
    subs += caption->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("caption"); });
    stage.advanceFrame(1.0 / 60, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"game", "video", "caption"}));

    order.clear();
    // The caption falls silent together with the video, because it is in the overlay only through
    // its parent.
    video->removeFromParent();  // off the native layer: no more frames
    stage.advanceFrame(1.0 / 60, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"game"}));
}

// A frame smaller than the stage shows the whole stage scaled into it, clips included.
TEST(Stage, FrameSizeScalesTheStageIntoTheFrame) {
    RecordingBackend backend;
    Stage stage(200, 100);
    // Both axes scale by 0.5, so the quad's corner at (100, 50) is drawn at (50, 25) and its far
    // corner (200, 100) at (100, 50). The clip has to shrink by the same factor, or it would cut
    // the scaled quad away.
    stage.setFrameSize(100, 50);
    auto clipped = std::make_shared<Sprite>();
    clipped->setClipRect(Rect{100, 50, 100, 50});
    auto q = std::make_shared<Quad>(100, 50);
    q->setPosition(100, 50);
    clipped->addChild(q);
    stage.addChild(clipped);
    stage.render(backend);
    ASSERT_EQ(backend.quads().size(), 1u);
    const auto& v = backend.quads()[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 50);
    EXPECT_FLOAT_EQ(v[0].y, 25);
    EXPECT_FLOAT_EQ(v[3].x, 100);
    EXPECT_FLOAT_EQ(v[3].y, 50);
    EXPECT_EQ(backend.quads()[0].clip, (ClipRect{50, 25, 50, 25}));
    EXPECT_EQ(stage.frameWidth(), 100);

    stage.setFrameSize(0, 0);  // back to the stage's size
    stage.render(backend);
    EXPECT_FLOAT_EQ(backend.quads()[0].vertices[3].x, 200);
    stage.releasePainter();
}

TEST(Stage, NativeResizeRaisesResizeAndStageSizeIsSeparate) {
    Stage stage(800, 600);
    std::vector<std::pair<int, int>> sizes;
    Subscription s = stage.addEventListener(Event::RESIZE, [&](Event& e) {
        auto& r = static_cast<ResizeEvent&>(e);
        sizes.push_back({r.width(), r.height()});
        // The handler picks a stage half the native size, 512 x 384, which puts the centre at
        // (256, 192), while the viewport stays in native units.
        stage.setStageSize(r.width() / 2, r.height() / 2);
        stage.setViewport({0, 0, static_cast<float>(r.width()), static_cast<float>(r.height())});
    });
    stage.setNativeSize(1024, 768);
    stage.setNativeSize(1024, 768);  // unchanged: no event
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1024, 768}}));
    EXPECT_EQ(stage.stageWidth(), 512);
    EXPECT_EQ(stage.nativeWidth(), 1024);
    EXPECT_EQ(stage.viewport(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(stage.center(), (Point{256, 192}));
    EXPECT_THROW(stage.setStageSize(0, 10), std::invalid_argument);
}

TEST(Stage, RemovingWithDisposeEndsTweensOnTheSubtree) {
    Stage stage(100, 100);
    auto panel = std::make_shared<Sprite>();
    auto icon = std::make_shared<Quad>(1, 1);
    auto keeper = std::make_shared<Quad>(1, 1);
    panel->addChild(icon);
    stage.addChild(panel);
    stage.addChild(keeper);
    // The casts give the list a single element type, without which the loop over mixed pointer
    // types would not compile.
    for (auto& o :
         {std::static_pointer_cast<DisplayObject>(panel), std::static_pointer_cast<DisplayObject>(icon),
          std::static_pointer_cast<DisplayObject>(keeper)}) {
        auto t = std::make_shared<Tween>(o, 1.0);
        t->animate(o.get(), &DisplayObject::x, &DisplayObject::setX, 10);
        stage.juggler().add(t);
    }
    // Only panel is named, yet disposal reaches down to icon; keeper shows that tweens of other
    // objects are left running.
    stage.removeChild(panel, true);
    EXPECT_FALSE(stage.juggler().containsTweens(icon));
    EXPECT_FALSE(stage.juggler().containsTweens(panel));
    EXPECT_TRUE(stage.juggler().containsTweens(keeper));
}

TEST(Stage, SoftKeyboardRectUsesConfigurableFakeHeight) {
    Stage stage(400, 300);
    stage.setSoftKeyboardOpen(true);
    EXPECT_FLOAT_EQ(stage.softKeyboardRect().height, 0) << "no fake height by default";
    // The fake height counts only while the keyboard is open. The rectangle sits on the bottom
    // edge of the stage, at y = 300 - 120 = 180.
    stage.setFakeKeyboardHeight(120);
    EXPECT_EQ(stage.softKeyboardRect(), (Rect{0, 180, 400, 120}));
    stage.setSoftKeyboardOpen(false);
    EXPECT_FLOAT_EQ(stage.softKeyboardRect().height, 0);
}

TEST(Stage, DebugShapesDrawAsColouredTriangles) {
    RecordingBackend backend;
    Stage stage(100, 100);
    // A radius of 20 around (50, 50) gives bounds from 30 to 70, and each of the 16 segments is
    // recorded as one quad.
    auto circle = DebugShape::circle(20, 0xFFFF00, 16);
    circle->setName("circle");
    circle->setPosition(50, 50);
    stage.addChild(circle);
    stage.addChild(DebugShape::dot(2, 0xFFFFFF));
    EXPECT_EQ(circle->getBounds(&stage), (Rect{30, 30, 40, 40}));
    EXPECT_EQ(stage.hitTest({50, 50}), &stage) << "debug drawing takes no touches";
    stage.render(backend);
    auto quads = backend.quadsOf("circle");
    ASSERT_EQ(quads.size(), 16u);
    // The shape takes a colour without alpha; the vertex colour carries full opacity in its top
    // byte.
    EXPECT_EQ(quads[0].vertices[0].color, 0xFFFFFF00u);
    EXPECT_EQ(quads[0].textureId, 0u);
    // The circle and the dot both draw without a texture, so they fit in a single draw call.
    EXPECT_EQ(backend.drawCalls(), 1);
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST(Stage, NativeOverlayDrawsLastHitsFirstAndStaysOffTheStage) {
    Stage stage(100, 100);
    RecordingBackend backend;
    auto game = std::make_shared<Quad>(100, 100, 0x00FF00);
    game->setName("game");
    stage.addChild(game);
    auto cheat = std::make_shared<Quad>(20, 10, 0xFF0000);
    cheat->setName("cheat");
    cheat->setPosition(80, 90);
    stage.nativeOverlay().addChild(cheat);

    EXPECT_EQ(stage.numChildren(), 1) << "the overlay is not one of the stage's children";
    EXPECT_EQ(cheat->stage(), nullptr);
    // The game quad covers the whole stage, so it would take this point if the display list were
    // searched first.
    EXPECT_EQ(stage.hitTest({85, 95}), cheat.get()) << "the overlay is hit before the display list";
    EXPECT_EQ(stage.hitTest({10, 10}), game.get());

    stage.render(backend);
    ASSERT_EQ(backend.quads().size(), 2u);
    EXPECT_EQ(backend.quads().back().objectName, "cheat") << "drawn after the display list";

    stage.setSurfaceHidden(true);
    stage.render(backend);
    ASSERT_EQ(backend.quads().size(), 1u) << "a hidden surface leaves only the overlay";
    EXPECT_EQ(backend.quads()[0].objectName, "cheat");
}

}  // namespace
}  // namespace rt
