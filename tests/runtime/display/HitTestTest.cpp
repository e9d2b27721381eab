/*
 * Checks which object a touch lands on by building a small tree and asking the stage for the
 * object at a point. The search runs from the front child to the back one and tests the point in
 * each object's local space; the stage itself is the answer when nothing else takes the point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

// A stage with a back quad and a front panel holding a button; each case changes one thing and
// says what a touch at (15, 15) hits.
struct HitCase {
    const char* name;
    void (*setup)(Sprite& panel, Quad& button, Quad& back);
    const char* expected;
};

TEST(HitTest, FrontToBackSkippingInvisibleAndUntouchable) {
    const HitCase cases[] = {
        {"FrontmostWins", [](Sprite&, Quad&, Quad&) {}, "button"},
        {"InvisibleSkipped", [](Sprite&, Quad& b, Quad&) { b.setVisible(false); }, "back"},
        {"UntouchableSubtreeSkipped", [](Sprite& p, Quad&, Quad&) { p.setTouchable(false); }, "back"},
        {"AlphaZeroStillHit", [](Sprite& p, Quad&, Quad&) { p.setAlpha(0); }, "button"},
        {"TransparentVertexQuadStillHit",
         [](Sprite&, Quad& b, Quad&) {
             for (int i = 0; i < 4; ++i) b.setVertexAlpha(i, 0);
         },
         "button"},
        {"FallsThroughToStage",
         [](Sprite& p, Quad&, Quad& back) {
             p.setVisible(false);
             back.setTouchable(false);
         },
         "stage"},
        {"ClipOutsidePointBlocksSubtree",
         [](Sprite& p, Quad&, Quad&) {
             // The panel sits at the origin, so the clip covers 0 to 12 in stage units too and
             // leaves out 15, although the button itself spans 10 to 20.
             p.setClipRect(Rect{0, 0, 12, 12});
         },
         "back"},
        {"ClipAroundPointAllowsHit",
         [](Sprite& p, Quad&, Quad&) {
             p.setClipRect(Rect{10, 10, 10, 10});
         },
         "button"},
        {"TransformedPanelMovesButtonAway", [](Sprite& p, Quad&, Quad&) { p.setX(100); }, "back"},
        {"ScaledToNothingNeverHit",
         [](Sprite&, Quad& b, Quad&) {
             // Zero scale squeezes the quad to a line at x = 15, right through the touch point,
             // but such a matrix has no inverse, so there is no local point to test.
             b.setScaleX(0);
             b.setX(15);
         },
         "back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps one setup's change from leaking into the next.
        Stage stage(200, 200);
        stage.setName("stage");
        auto back = std::make_shared<Quad>(50, 50);
        back->setName("back");
        stage.addChild(back);
        auto panel = std::make_shared<Sprite>();
        panel->setName("panel");
        stage.addChild(panel);
        auto button = std::make_shared<Quad>(10, 10);
        button->setName("button");
        button->setPosition(10, 10);
        panel->addChild(button);
        c.setup(*panel, *button, *back);
        DisplayObject* hit = stage.hitTest({15, 15});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expected);
    }
}

TEST(HitTest, RotatedAndScaledChildUsesItsLocalSpace) {
    Stage stage(200, 200);
    auto q = std::make_shared<Quad>(20, 10);
    q->setPosition(100, 100);
    q->setRotation(3.14159265f / 2);  // now covers x 90..100, y 100..120
    q->setName("q");
    stage.addChild(q);
    // Undoing the quarter turn takes (95, 115) to local (15, 5), inside 20 x 10, while (105, 105)
    // becomes (5, -5) and misses, though it would hit the quad unrotated.
    EXPECT_EQ(stage.hitTest({95, 115})->name(), "q");
    EXPECT_EQ(stage.hitTest({105, 105}), &stage);
}

}  // namespace
}  // namespace rt
