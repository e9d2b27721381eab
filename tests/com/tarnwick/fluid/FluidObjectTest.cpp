/*
 * Checks where a fluid object lands inside its container or on the bare stage, and when it is
 * placed again. The fixture holds an 800 by 600 stage and a listener that copies a new native size
 * into the stage size. Tests add an object or container to the stage and then read positions,
 * since a container has no size before it joins. Later native size changes pass through the
 * listener, so the stage has its new size by the time positions are read again.
 */
#include "com/tarnwick/fluid/FluidObject.h"

#include <gtest/gtest.h>

#include "com/tarnwick/fluid/FluidContainer.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "support/FreshState.h"

namespace tarnwick::fluid {
namespace {

class FluidObjectTest : public qlmtest::FreshState {
protected:
    FluidObjectTest() : stage(800, 600) {
        // The game's own answer to a resize: the stage takes the native size.
        _resize = stage.addEventListener(rt::Event::RESIZE, [this](rt::Event& e) {
            auto& r = static_cast<rt::ResizeEvent&>(e);
            stage.setStageSize(r.width(), r.height());
        });
    }
    static std::shared_ptr<rt::Quad> box(float w, float h) { return std::make_shared<rt::Quad>(w, h); }
    rt::Stage stage;
    rt::Subscription _resize;
};

// Expected x is position times container width, less the box width times the position held to
// 0..1. For 1.5 that is 1200 - 100 = 1100; for a y of -1 it is -600 with nothing taken off.
TEST_F(FluidObjectTest, DefaultOffsetsPutEdgeOrCentreOnThePosition) {
    struct Case {
        const char* name;
        rt::Point position;
        rt::Point expected;
    } cases[] = {
        {"lower right", FluidObject::LOWER_RIGHT, {700, 560}},
        {"upper left", FluidObject::UPPER_LEFT, {0, 0}},
        {"centre", FluidObject::CENTER, {350, 280}},
        {"bottom", FluidObject::BOTTOM, {350, 560}},
        {"beyond the edge", {1.5f, -1}, {1100, -600}},
    };
    auto holder = std::make_shared<FluidContainer>();
    stage.addChild(holder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fluid = std::make_shared<FluidObject>(box(100, 40), c.position);
        holder->addChild(fluid);
        EXPECT_FLOAT_EQ(fluid->x(), c.expected.x);
        EXPECT_FLOAT_EQ(fluid->y(), c.expected.y);
    }
}

TEST_F(FluidObjectTest, ExplicitOffsetsAndPivotedContentKeepTheirOffset) {
    auto pivoted = box(100, 40);
    pivoted->setPivotX(50);
    pivoted->setPivotY(20);
    auto centred = std::make_shared<FluidObject>(pivoted, FluidObject::CENTER);
    auto offset = std::make_shared<FluidObject>(box(100, 40), FluidObject::LOWER_RIGHT, rt::Point{-5, -5});
    stage.addChild(centred);
    stage.addChild(offset);
    // Half of 800 is 400. With the pivot in the middle of the box no further shift is needed,
    // while the unpivoted box above stands at 350.
    EXPECT_EQ(centred->x(), 400);
    EXPECT_EQ(centred->y(), 300);
    // 800 - 5: a given offset takes the place of the one derived from the box's size.
    EXPECT_EQ(offset->x(), 795);
    EXPECT_EQ(offset->y(), 595);
}

TEST_F(FluidObjectTest, MarginsInsetTheContainer) {
    // The margins are left, right, top and bottom: 800 - 10 - 20 = 770 wide and 600 - 30 - 40 =
    // 530 high.
    auto holder = std::make_shared<FluidContainer>(10, 20, 30, 40);
    EXPECT_EQ(holder->containerWidth(), 0) << "not on the stage yet";
    stage.addChild(holder);
    EXPECT_EQ(holder->x(), 10);
    EXPECT_EQ(holder->y(), 30);
    EXPECT_EQ(holder->containerWidth(), 770);
    EXPECT_EQ(holder->containerHeight(), 530);
    auto fluid = std::make_shared<FluidObject>(box(70, 30), FluidObject::LOWER_RIGHT);
    holder->addChild(fluid);
    EXPECT_EQ(fluid->container(), holder.get());
    // Counted inside the margins: 770 - 70 and 530 - 30, without the holder's own 10 and 30.
    EXPECT_EQ(fluid->x(), 700);
    EXPECT_EQ(fluid->y(), 500);
}

TEST_F(FluidObjectTest, ResizeRepositionsAndRemovalDisposes) {
    auto fluid = std::make_shared<FluidObject>(box(100, 40), FluidObject::LOWER_RIGHT);
    stage.addChild(fluid);
    EXPECT_TRUE(tracedLine("[FluidObject] Got to stage without finding FluidContainer."));
    stage.setNativeSize(1024, 768);
    EXPECT_EQ(fluid->x(), 924);
    EXPECT_EQ(fluid->y(), 728);
    // With no offset left, the box's left edge lands on the stage's right edge, 1024.
    fluid->setOffsetX(0);
    fluid->reposition();
    EXPECT_EQ(fluid->x(), 1024);
    stage.removeChild(fluid);
    EXPECT_TRUE(fluid->isDisposed()) << "a fluid object is used once";
    stage.setNativeSize(640, 480);
    EXPECT_EQ(fluid->x(), 1024) << "a disposed fluid object no longer follows the stage";
}

}  // namespace
}  // namespace tarnwick::fluid
