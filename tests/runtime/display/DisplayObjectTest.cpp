/*
 * Checks display object geometry against points and boxes worked out by hand, then covers size
 * setters, alpha, tree lookup and removal. Objects that join a tree are held by shared pointers,
 * since a parent shares ownership of its children. The geometry rests on one chain: a local point
 * passes through the object's own matrix, then its parent's, up to the stage.
 */
#include "runtime/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <numbers>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The tolerance is absolute because sines and cosines of float angles leave tiny residues where
// the expected value is 0, which an exact or relative comparison would reject.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

void expectNear(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

struct TransformCase {
    const char* name;
    float x, y, pivotX, pivotY, scaleX, scaleY, rotation, skewX, skewY;
    Point local;
    Point parent;
};

// The transform applies pivot, then scale, then skew and rotation, then translation.
TEST(DisplayObject, TransformOrder) {
    // AllTogether, traced: local (10, 1) less the pivot (10, 0) is (0, 1), scaling by 2 gives (0,
    // 2), a quarter turn maps (x, y) to (-y, x) and gives (-2, 0), and adding the position (100,
    // 50) gives (98, 50).
    const TransformCase cases[] = {
        {"Identity", 0, 0, 0, 0, 1, 1, 0, 0, 0, {3, 4}, {3, 4}},
        {"Translation", 10, 20, 0, 0, 1, 1, 0, 0, 0, {3, 4}, {13, 24}},
        {"PivotBeforeScale", 0, 0, 5, 5, 2, 2, 0, 0, 0, {5, 5}, {0, 0}},
        {"ScaleBeforeTranslation", 10, 0, 0, 0, 2, 3, 0, 0, 0, {1, 1}, {12, 3}},
        {"NegativeScaleMirrors", 0, 0, 0, 0, -1, 1, 0, 0, 0, {4, 2}, {-4, 2}},
        {"RotationAfterScale", 0, 0, 0, 0, 2, 1, PI / 2, 0, 0, {1, 0}, {0, 2}},
        {"AllTogether", 100, 50, 10, 0, 2, 2, PI / 2, 0, 0, {10, 1}, {98, 50}},
        {"SkewX", 0, 0, 0, 0, 1, 1, 0, PI / 4, 0, {0, 1}, {-0.70710678f, 0.70710678f}},
        {"SkewY", 0, 0, 0, 0, 1, 1, 0, 0, PI / 4, {1, 0}, {0.70710678f, 0.70710678f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quad q(10, 10);
        q.setPosition(c.x, c.y);
        q.setPivotX(c.pivotX);
        q.setPivotY(c.pivotY);
        q.setScaleX(c.scaleX);
        q.setScaleY(c.scaleY);
        q.setRotation(c.rotation);
        q.setSkewX(c.skewX);
        q.setSkewY(c.skewY);
        expectNear(q.transformationMatrix().transformPoint(c.local), c.parent);
    }
}

TEST(DisplayObject, BoundsInOwnParentStageAndSiblingSpace) {
    Stage stage(800, 600);
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(100, 50);
    outer->setScale(2);
    stage.addChild(outer);
    auto q = std::make_shared<Quad>(10, 20);
    q->setPosition(5, 5);
    outer->addChild(q);
    auto sibling = std::make_shared<Sprite>();
    sibling->setPosition(-5, 0);
    outer->addChild(sibling);

    // On the stage the quad starts at 100 + 2 * 5 = 110 and 50 + 2 * 5 = 60 and doubles in size.
    // In the sibling's space the sibling's own offset is taken away, so x is 5 - (-5) = 10.
    expectNear(q->getBounds(q.get()), {0, 0, 10, 20});
    expectNear(q->getBounds(outer.get()), {5, 5, 10, 20});
    expectNear(q->getBounds(&stage), {110, 60, 20, 40});
    expectNear(q->getBounds(nullptr), {110, 60, 20, 40});
    expectNear(q->getBounds(sibling.get()), {10, 5, 10, 20});
    // An empty child counts as a point at its origin, (90, 50) on the stage.
    expectNear(outer->getBounds(&stage), {90, 50, 40, 50});

    // The stranger shares no ancestor with the quad, so no path joins the two spaces.
    Quad stranger(1, 1);
    EXPECT_THROW(q->getBounds(&stranger), std::invalid_argument);
}

TEST(DisplayObject, RotatedBoundsAreTheEnclosingBox) {
    Quad q(10, 20);
    // A quarter turn sends corner (10, 20) to (-20, 10), so the box lies left of the origin and
    // width and height swap.
    q.setRotation(PI / 2);
    auto parent = std::make_shared<Sprite>();
    expectNear(q.getBounds(nullptr), {-20, 0, 20, 10});
}

TEST(DisplayObject, LocalToGlobalAndBackThroughNestedTransforms) {
    Stage stage(800, 600);
    auto a = std::make_shared<Sprite>();
    a->setPosition(30, 40);
    a->setRotation(0.3f);
    a->setScaleX(-1.5f);
    stage.addChild(a);
    auto b = std::make_shared<Sprite>();
    b->setPivotX(7);
    b->setSkewY(0.2f);
    b->setScale(0.5f);
    a->addChild(b);
    Point local{12, -3};
    Point global = b->localToGlobal(local);
    expectNear(b->globalToLocal(global), local);
    expectNear(global,
               a->transformationMatrix().transformPoint(b->transformationMatrix().transformPoint(local)));
}

TEST(DisplayObject, SettingWidthAndHeightChangesScale) {
    auto parent = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(40, 10);
    parent->addChild(q);
    q->setWidth(80);
    EXPECT_FLOAT_EQ(q->scaleX(), 2);
    EXPECT_FLOAT_EQ(q->width(), 80);
    q->setScaleY(-1);
    // The height gives only the size of the scale, 30 / 10 = 3; the sign comes from the current
    // scale of -1.
    q->setHeight(30);
    EXPECT_FLOAT_EQ(q->scaleY(), -3) << "mirroring is kept when the height is set";
    q->setScaleX(0);
    // At scale 0 the current width is 0 and no ratio to it exists, so the scale has to come from
    // the unscaled width: 20 / 40 = 0.5.
    q->setWidth(20);
    EXPECT_FLOAT_EQ(q->scaleX(), 0.5f) << "a zero scale must not stay stuck at zero";
}

TEST(DisplayObject, AlphaIsKeptRawAndConcatenatedScaleMultiplies) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Quad>(1, 1);
    outer->addChild(inner);
    for (float a : {-1.0f, 0.5f, 3.0f}) {
        inner->setAlpha(a);
        EXPECT_FLOAT_EQ(inner->alpha(), a);
    }
    outer->setScaleX(2);
    inner->setScaleX(-3);
    inner->setScaleY(0.5f);
    EXPECT_FLOAT_EQ(inner->concatenatedScaleX(), -6);
    EXPECT_FLOAT_EQ(inner->concatenatedScaleY(), 0.5f);
}

TEST(DisplayObject, TypeTestsAndStageLookup) {
    Stage stage(10, 10);
    auto s = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(1, 1);
    s->addChild(q);
    EXPECT_TRUE(s->is<DisplayObjectContainer>());
    EXPECT_FALSE(q->is<DisplayObjectContainer>());
    EXPECT_EQ(q->stage(), nullptr);
    stage.addChild(s);
    EXPECT_EQ(q->stage(), &stage);
    EXPECT_EQ(q->root(), &stage);
}

TEST(DisplayObject, RemoveFromParentMayDisposeAndCanBeCalledFromOwnHandler) {
    auto parent = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(1, 1);
    parent->addChild(q);
    std::weak_ptr<Quad> weak = q;
    // The handler captures only the weak pointer; a shared one would let the quad own itself
    // through its listener.
    Subscription s = q->addEventListener("bye", [&](Event&) { weak.lock()->removeFromParent(true); });
    q.reset();  // only the parent holds it now
    // The temporary from lock() keeps the quad alive until the whole statement ends, so the
    // dispatch can finish after the parent has let go.
    weak.lock()->dispatchEventWith("bye");
    EXPECT_TRUE(weak.expired()) << "removed, disposed and released while its own listener ran";
    EXPECT_EQ(parent->numChildren(), 0);
}

}  // namespace
}  // namespace rt
