/*
 * Exercises the display side of the world: sorting and replacing tile views in a layer, and hiding
 * what the camera does not see. Objects are filed by their corners in buckets of 50 pixels, and
 * localCull compares the window's bucket range with the one it kept from the call before, changing
 * visibility as strips enter or leave. A first cull therefore has to come before a camera move can
 * be judged. The fixture serves a small atlas, builds a world and wires up its layer views by
 * hand.
 */
#include "com/tarnwick/iso/IsoWorldView.h"

#include <gtest/gtest.h>

#include <random>

#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoViewFixture.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "runtime/display/Quad.h"

namespace {

using namespace tarnwick::iso;

class IsoWorldViewTest : public qlmtest::iso::IsoViewFixture {
protected:
    void SetUp() override {
        IsoViewFixture::SetUp();
        serve("art", qlmtest::iso::AtlasBuilder()
                         .add("lamp0001", 20, 40)
                         .add("hall0001", 300, 150)
                         .add("Gray0001", 100, 50)
                         .build());
        lamp = qlmtest::iso::addObject("lamp", 1, 1);
        hall = qlmtest::iso::addObject("hall", 3, 3);
        world = std::make_shared<IsoWorld>(20, 20);
        view = std::make_shared<IsoWorldView>(world);
        for (const auto& layer : world->layers())
            view->addLayerView(std::make_shared<IsoLayerView>(layer, view.get()));
        // This is a plain pointer into the view, and the layer views were given the view as a
        // plain pointer too, so view has to stay alive while they are used.
        objects = view->getLayerView("object");
    }
    // The model tile made here is not added to world, so these cases act on the views alone.
    std::shared_ptr<IsoTileView> make(const std::shared_ptr<IsoTileInfo>& info, int x, int z) {
        return IsoEngine::tileFactory().makeTileViewFromModel(std::make_shared<IsoTile>(x, z, info), 1);
    }
    std::shared_ptr<rt::Quad> quad(float x, float y, float w, float h) {
        auto q = std::make_shared<rt::Quad>(w, h);
        q->setPosition(x, y);
        return q;
    }
    std::shared_ptr<IsoTileInfo> lamp, hall;
    std::shared_ptr<IsoWorld> world;
    std::shared_ptr<IsoWorldView> view;
    IsoLayerView* objects = nullptr;
};

// The quad spans x -40 to 40 and y 10 to 60. Dividing by 50 and cutting toward zero puts both -40
// and 40 in column 0, where rounding down would put the left corners in column -1. The top corners
// fall in row 0 and the bottom ones, at 60, in row 1.
TEST_F(IsoWorldViewTest, CornersOfAnObjectAcrossTheOriginShareColumnZero) {
    auto q = quad(-40, 10, 80, 50);
    view->addToCullBucket(q);
    const auto* top = view->bucket({0, 0});
    const auto* bottom = view->bucket({0, 1});
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->tl.size(), 1u);
    EXPECT_EQ(top->tr.size(), 1u);
    EXPECT_EQ(bottom->bl.size(), 1u);
    EXPECT_EQ(bottom->br.size(), 1u);
    view->removeFromCullBucket(*q);
    EXPECT_TRUE(top->tl.empty());
    EXPECT_TRUE(bottom->br.empty());
}

// With the view at (640, -100) the window shows x -640 to 640 and y 100 to 900. The first column
// is -640 / 50 = -12.8, cut to -12, less one for the margin; the first row is 2 less one. At the
// far side 12.8 goes up to 13 and 18 stays, and one more gives 14 and 19.
TEST_F(IsoWorldViewTest, LocalCullWindowHasABucketOfMargin) {
    view->setPosition(640, -100);
    view->localCull(1280, 800);
    EXPECT_EQ(view->lastBucket(), (IsoBucketIndex{-13, 1}));
    EXPECT_EQ(view->lastMaxBucket(), (IsoBucketIndex{14, 19}));
}

// Moving the view 50 pixels left shifts the window one column to the right, to -12 .. 15. Two
// columns change on each side, the one just crossed and the margin next to it, so an object whose
// right corners are in the new first column is hidden as well.
TEST_F(IsoWorldViewTest, OneColumnToTheRightHidesAndShowsTheStrips) {
    view->setPosition(640, -100);
    view->localCull(1280, 800);  // columns -13 .. 14
    // Right corners in columns -13 and -12; left corners in columns 14 and 15.
    auto leaving = quad(-13 * 50 - 30, 300, 20, 20), alsoLeaving = quad(-12 * 50 - 30, 300, 20, 20);
    auto entering = quad(14 * 50 + 10, 300, 20, 20), alsoEntering = quad(15 * 50 + 10, 300, 20, 20);
    // These start hidden so that being visible afterwards can only come from the second cull. The
    // leaving pair keeps the default of visible for the same reason.
    for (const auto& q : {entering, alsoEntering}) q->setVisible(false);
    for (const auto& q : {leaving, alsoLeaving, entering, alsoEntering}) view->addToCullBucket(q);
    view->setPosition(590, -100);
    view->localCull(1280, 800);
    EXPECT_EQ(view->lastBucket().column, -12);
    EXPECT_FALSE(leaving->visible());
    EXPECT_FALSE(alsoLeaving->visible());
    EXPECT_TRUE(entering->visible());
    EXPECT_TRUE(alsoEntering->visible());
}

// Taking depth as x + z, the hall's anchor gives 12 and would draw after the lamp at (8, 3) with
// 11. Its back row, two cells further up, gives 6 + 4 = 10, the same as the lamp at (5, 5), which
// comes first although it was added last.
TEST_F(IsoWorldViewTest, LargerFootprintsSortAsFarBackAsTheirBackRowAtEveryZoom) {
    auto building = make(hall, 6, 6), front = make(lamp, 8, 3), tie = make(lamp, 5, 5);
    for (const auto& v : {front, building, tie}) objects->addTileView(v);
    for (double zoom : {1.0, 0.4, 2.0}) {
        SCOPED_TRACE(zoom);
        IsoZoomController::instance().setZoom(zoom);
        objects->sortTilesByY();
        ASSERT_EQ(objects->tileViews().size(), 3u);
        EXPECT_EQ(objects->tileViews()[0], tie);
        EXPECT_EQ(objects->tileViews()[1], building);
        EXPECT_EQ(objects->tileViews()[2], front);
        // Drawing follows the child order, so the children have to be rearranged along with the
        // list of tile views.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(objects->getChildIndex(objects->tileViews()[i].get()), i);
    }
    IsoZoomController::instance().setZoom(1);
}

// The old view must leave the parent, the list and the cull buckets together. Left in a bucket, it
// would still be reached by culling after it had gone from the layer.
TEST_F(IsoWorldViewTest, ViewAtATakenCellReplacesTheOldOneWithoutTrace) {
    auto a = make(lamp, 1, 1), b = make(lamp, 2, 2), c = make(hall, 1, 1);
    objects->addTileView(a);
    objects->addTileView(b);
    objects->addTileView(c);
    EXPECT_EQ(objects->getChildIndex(c.get()), 0) << "the new view takes the old one's drawing place";
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(objects->tileViews().size(), 2u);
    EXPECT_EQ(objects->getTileViewByCoords(1, 1), c);
    EXPECT_FALSE(view->isInCullBuckets(*a));
    EXPECT_TRUE(view->isInCullBuckets(*c));
    objects->removeTileView(*c);
    EXPECT_FALSE(view->isInCullBuckets(*c));
    EXPECT_EQ(objects->getTileViewByCoords(1, 1), nullptr);
}

TEST_F(IsoWorldViewTest, NonPlaceableTerrainTakesTheObjectViewAtItsCell) {
    auto object = make(lamp, 3, 3);
    view->addTileView(object, *objects);
    auto ground = IsoEngine::tileFactory().makeTileViewFromModel(
        std::make_shared<IsoTerrainTile>(3, 3, IsoTileLibrary::instance().getTileInfo("Gray")), 1);
    // This goes through the world view and not the terrain layer, because laying the ground has to
    // remove a view from a different layer.
    view->addTileView(ground, *view->getLayerView("terrain"));
    EXPECT_EQ(objects->getTileViewByCoords(3, 3), nullptr);
}

// The one caller inserts at the index answered, so an empty layer answers its end.
TEST_F(IsoWorldViewTest, ClosestYIndexOfAnEmptyLayerIsItsEnd) {
    // A plain quad is a child but no tile view, so the layer counts as empty while its end is
    // already index 1.
    objects->addChild(quad(0, 0, 5, 5));
    EXPECT_EQ(objects->getClosestYIndex(100), 1);
    auto a = make(lamp, 1, 1), b = make(lamp, 2, 2);
    objects->addTileView(a);
    objects->addTileView(b);
    objects->sortTilesByY();
    EXPECT_EQ(objects->getClosestYIndex(1000), objects->getChildIndex(b.get())) << "every view above y";
    EXPECT_EQ(objects->getClosestYIndex(60), objects->getChildIndex(b.get()));
    // The lamp at (1, 1) touches (0, 0) only at a corner, so it does not count as a neighbour.
    auto n = objects->getTileViewNeighbors(0, 0);
    EXPECT_EQ(n[0], nullptr);
    EXPECT_EQ(n[3], nullptr);
    EXPECT_EQ(view->getObjectAt(1, 1), a);
}

// After a full cull and random camera walks, every object smaller than the screen is shown when
// it reaches into the window and hidden when it lies wholly outside it (the margin buckets, where
// the direction of travel decides, are left out of the comparison).
TEST_F(IsoWorldViewTest, LocalCullAgreesWithABruteForceTestOfTheCorners) {
    // The seed is fixed, but the standard leaves the distributions to the library, so another
    // platform may draw other quads. Sizes stay at 400 or less, below the window's 800, so an
    // object reaching into the window cannot span it with all its corners outside.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> pos(-3000, 3000), size(10, 400);
    std::vector<std::pair<std::shared_ptr<rt::Quad>, rt::Rect>> entered;
    auto* layer = view->getLayerView("overlay");
    for (int i = 0; i < 600; ++i) {
        auto q = quad(pos(random), pos(random) + 1500, size(random), size(random));
        layer->addChild(q);
        view->addToCullBucket(q);
        // The bounds are taken in the layer's own coordinates, so they stay right while only the
        // view moves.
        entered.push_back({q, q->getBounds(layer)});
    }
    const double W = 1280, H = 800;
    view->setPosition(200, -900);
    // The full cull gives all quads a correct starting state, which the local culls then only
    // adjust. A step of up to 120 pixels crosses more than two columns at once.
    view->fullCull(W, H);
    view->localCull(W, H);
    std::uniform_int_distribution<int> step(-120, 120);
    for (int walk = 0; walk < 300; ++walk) {
        view->setPosition(view->x() + static_cast<float>(step(random)),
                          view->y() + static_cast<float>(step(random)));
        view->localCull(W, H);
        auto lo = view->lastBucket(), hi = view->lastMaxBucket();
        for (const auto& [q, r] : entered) {
            auto a = IsoWorldView::bucketOf(r.x, r.y), b = IsoWorldView::bucketOf(r.right(), r.bottom());
            // An object is inner when it reaches at least one bucket in from the window's edge,
            // and outer when it touches the bucket range at all. One that touches only the margin
            // is outer but not inner, and then neither check applies.
            bool inner = b.column >= lo.column + 1 && a.column <= hi.column - 1 && b.row >= lo.row + 1 &&
                         a.row <= hi.row - 1;
            bool outer = b.column >= lo.column && a.column <= hi.column && b.row >= lo.row && a.row <= hi.row;
            if (inner) {
                ASSERT_TRUE(q->visible()) << "walk " << walk << ": an object in the window is hidden";
            }
            if (!outer) {
                ASSERT_FALSE(q->visible())
                    << "walk " << walk << ": an object outside the window is shown: " << a.column << ","
                    << a.row << " .. " << b.column << "," << b.row << " window " << lo.column << "," << lo.row
                    << " .. " << hi.column << "," << hi.row;
            }
        }
    }
}

}  // namespace
