/*
 * Checks how a tile view turns atlas frames into movies and then mirrors, measures, caches and
 * hit-tests them. SetUp draws small atlases in memory and registers an object for each piece of
 * art; the view picks its frames by the object's id. Art comes layered, with several movies per
 * view, or plain, with one, and the two differ in how they face. The bitmap cache is shared by all
 * views.
 */
#include "com/tarnwick/iso/IsoTileView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "com/tarnwick/iso/IsoViewFixture.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "runtime/display/MovieClip.h"

namespace {

using namespace tarnwick::iso;

class IsoTileViewTest : public qlmtest::iso::IsoViewFixture {
protected:
    void SetUp() override {
        IsoViewFixture::SetUp();
        qlmtest::iso::AtlasBuilder art;
        // In layered names the last four digits are two for the layer and two for the frame: _0001
        // and _0002 are layer 0, _0201 is layer 2. Layer 1 is left out to show that gaps are
        // skipped.
        art.add("hut_SW_0001", 40, 30).add("hut_SW_0002", 40, 30).add("hut_SW_0201", 40, 30);
        for (int n = 0; n < 5; ++n)
            art.add("tall_SW_0" + std::to_string(n) + "01", 10, 10)
                .add("tall_SW_0" + std::to_string(n) + "02", 10, 10);
        art.frames("lamp", 15, 10, 20);
        art.frames("lampPost", 2, 10, 20);
        // Green on the left, a black stroke, transparent on the right.
        art.add("rock0001", 20, 20, [](int x, int) {
            return x < 10 ? 0xFF40A040u : x < 14 ? 0xFF000000u : 0u;
        });
        // Served once complete, since build() lays out just the regions added so far.
        serve("art", art.build());
        hut = qlmtest::iso::addObject("hut", 2, 3);
        tall = qlmtest::iso::addObject("tall", 1, 1);
        lamp = qlmtest::iso::addObject("lamp", 1, 1);
        lampPost = qlmtest::iso::addObject("lampPost", 1, 1);
        rock = qlmtest::iso::addObject("rock", 1, 1);
        empty = qlmtest::iso::addObject("nothingDrawn", 1, 1);
    }
    // Each view gets a new tile, so flipping one, which changes its model, doesn't affect another.
    std::shared_ptr<IsoTileView> view(const std::shared_ptr<IsoTileInfo>& info, bool flipped = false,
                                      bool store = false) {
        return std::make_shared<IsoTileView>(std::make_shared<IsoTile>(0, 0, info, flipped), store);
    }
    std::shared_ptr<IsoTileInfo> hut, tall, lamp, lampPost, rock, empty;
};

// Layer 0 has two frames and layer 2 has one. The container is shifted by half the 40 x 30 art,
// which centres it on the view's position.
TEST_F(IsoTileViewTest, LayersZeroAndTwoGiveTwoMoviesAndTheFirstIsTheAsset) {
    auto v = view(hut);
    ASSERT_EQ(v->movies().size(), 2u);
    EXPECT_EQ(v->movies()[0]->numFrames(), 2);
    EXPECT_EQ(v->movies()[1]->numFrames(), 1);
    EXPECT_EQ(v->placementLayer(), v->movies()[0]);
    EXPECT_FLOAT_EQ(v->container()->x(), -20);
    EXPECT_FLOAT_EQ(v->container()->y(), -15);
}

// Layered art is mirrored while the model is not flipped. A scale of -1 turns the art about x = 0,
// so the movie is moved right by its width of 40 to cover the same strip.
TEST_F(IsoTileViewTest, UnflippedLayeredArtIsMirroredAndFlipTurnsItBack) {
    auto v = view(hut);
    auto& m = *v->movies()[0];
    EXPECT_FLOAT_EQ(m.scaleX(), -1);
    EXPECT_FLOAT_EQ(m.x(), 40);
    v->flip();
    EXPECT_TRUE(v->model()->flipped());
    EXPECT_FLOAT_EQ(m.scaleX(), 1);
    EXPECT_FLOAT_EQ(m.x(), 0);
    v->flip();
    EXPECT_FLOAT_EQ(m.scaleX(), -1);
    EXPECT_FLOAT_EQ(m.x(), 40);
    EXPECT_FLOAT_EQ(view(hut, true)->movies()[0]->scaleX(), 1) << "flipped layered art shows as drawn";
}

// Plain art used to land two widths to the left on its first flip.
TEST_F(IsoTileViewTest, PlainArtFlipsAboutItsOwnExtent) {
    auto v = view(lamp);
    // Bounds are measured in the container, so they take in the mirroring and the shift that makes
    // up for it.
    rt::Rect before = v->movies()[0]->getBounds(v->container().get());
    v->flip();
    rt::Rect after = v->movies()[0]->getBounds(v->container().get());
    EXPECT_FLOAT_EQ(v->movies()[0]->scaleX(), -1);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.width, before.width);
}

// One id is the beginning of the other. Matching by prefix alone would give the lamp 17 frames
// instead of 15.
TEST_F(IsoTileViewTest, AnIdTakesItsOwnFramesAndNotThoseOfALongerId) {
    auto shorter = view(lamp), longer = view(lampPost);
    ASSERT_EQ(shorter->movies().size(), 1u);
    ASSERT_EQ(longer->movies().size(), 1u);
    EXPECT_EQ(shorter->movies()[0]->numFrames(), 15) << "lamp must not take lampPost0001 and lampPost0002";
    EXPECT_EQ(longer->movies()[0]->numFrames(), 2);
}

TEST_F(IsoTileViewTest, FrameBeyondTheArtChangesNothing) {
    auto v = view(lamp);
    v->setCurrentFrame(3);
    EXPECT_EQ(v->currentFrame(), 3);
    // Frames count from 0, so 15 is one past the last of the lamp's 15.
    v->setCurrentFrame(15);
    EXPECT_EQ(v->currentFrame(), 3);
    EXPECT_EQ(v->movies()[0]->currentFrame(), 3);
}

// The depth is 50 less than y for the 2 x 3 hut. It must not vary with the zoom, or the drawing
// order of the tiles would change as the player zooms. The view is built after the zoom is set, so
// a zoom read in the constructor would show up as well.
TEST_F(IsoTileViewTest, DepthYTakesTheFootprintWhateverTheZoom) {
    struct Row {
        double zoom;
        float depthY;
    } rows[] = {{1, 250}, {0.4, 250}, {2, 250}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        IsoZoomController::instance().setZoom(row.zoom);
        auto v = view(hut);
        v->setY(300);
        EXPECT_FLOAT_EQ(v->depthY(), row.depthY);
    }
}

// The art has five layers of two frames; store mode keeps three of them with one frame each.
TEST_F(IsoTileViewTest, StoreModeShowsAtMostThreeStillLayers) {
    auto v = view(tall, false, true);
    ASSERT_EQ(v->movies().size(), 3u);
    for (const auto& m : v->movies()) {
        EXPECT_EQ(m->numFrames(), 1);
        EXPECT_FALSE(m->isPlaying());
    }
    EXPECT_EQ(view(tall)->movies().size(), 5u);
}

TEST_F(IsoTileViewTest, CacheHoldsOneEntryPerIdAndOrientation) {
    // The cache outlives the views, so entries from elsewhere must go before counting. Views a and
    // b share one entry; c needs its own because its flipped pixels differ.
    IsoTileView::clearBitmapCache();
    auto a = view(rock), b = view(rock), c = view(rock, true);
    a->getBitmapdataForIso();
    b->getBitmapdataForIso();
    EXPECT_EQ(IsoTileView::bitmapCacheSize(), 1u);
    c->getBitmapdataForIso();
    EXPECT_EQ(IsoTileView::bitmapCacheSize(), 2u);
    IsoTileView::clearBitmapCache();
    EXPECT_EQ(IsoTileView::bitmapCacheSize(), 0u);
    EXPECT_NE(a->getBitmapdataForIso(), nullptr) << "after clearing, the next request renders again";
}

// The cache used to be rendered on opaque black with black counted as transparent, and the moved
// point read the bitmap unchecked.
TEST_F(IsoTileViewTest, HitTestReadsAlphaAndRefusesPointsOffTheArt) {
    auto v = view(rock);
    v->setPosition(100, 100);  // the art spans 90..110 on both axes
    // Subtracting 90 gives the pixel: 95 is column 5, green; 101.5 is column 11, in the stroke;
    // 107 is column 17, transparent. 89.5 gives -0.5, which must not be truncated to column 0, as
    // that one is opaque.
    struct Row {
        const char* name;
        rt::Point p;
        bool hit;
    } rows[] = {
        {"opaque colour", {95, 100}, true},
        {"black stroke", {101.5f, 100}, true},
        {"transparent pixel", {107, 100}, false},
        {"off the art", {130, 100}, false},
        {"just left of the art", {89.5f, 100}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(v->checkIn(row.p), row.hit);
    }
}

// A view without movies used to keep the 32-bit extremes as its bounds.
TEST_F(IsoTileViewTest, ViewWithoutArtHasEmptyBounds) {
    // The atlas has no frames for this id. The view must still be usable, with zero size and no
    // hits.
    auto v = view(empty);
    EXPECT_TRUE(v->movies().empty());
    rt::Rect r = v->getFrameBounds();
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(v->getHeight(), 0);
    EXPECT_FALSE(v->checkIn({50, 50}));
}

TEST_F(IsoTileViewTest, HeightIsTheArtsExtent) {
    // The size is that of one 10 x 20 frame, though 15 of them lie side by side in the atlas.
    EXPECT_EQ(view(lamp)->getHeight(), 20);
    rt::Rect r = view(lamp)->getFrameBounds();
    EXPECT_FLOAT_EQ(r.width, 10);
}

// Reloading has to rebuild the movie with all its frames after the art was released.
TEST_F(IsoTileViewTest, DisposedArtComesBackOnReload) {
    auto v = view(lamp);
    v->setCurrentFrame(4);
    v->disposeArt();
    v->reloadTextures();
    ASSERT_EQ(v->movies().size(), 1u);
    EXPECT_EQ(v->movies()[0]->numFrames(), 15);
}

}  // namespace
