// The scene view: on a small hand-made atlas whose pixels the cases choose (stacking, pieces, the
// hit test's edges, gestures, pan, zoom and sizing), and on the compiled sample scene downloaded
// through the asset loader from quillmere-server (its layers, copy names, pieces and taps on its
// own pixels). Taps go through the runtime's touch driver; frames run on a fixed length.
#include "com/tarnwick/hog/StageHOGView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "runtime/display/Image.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/render/Bitmap.h"
#include "runtime/render/RecordingBackend.h"
#include "support/FreshState.h"
#include "support/SceneContent.h"
#include "support/TouchDriver.h"

namespace tarnwick::hog {
namespace {

using rt::Point;

// Colours are ARGB; the top byte is the alpha, full here. The hit tests depend on that byte, not
// on the grey.
constexpr uint32_t OPAQUE = 0xFF808080;

// Covers x up to but not including x + w, and y likewise, so fills that touch do not overlap.
void fill(rt::Bitmap& b, int x, int y, int w, int h, uint32_t argb = OPAQUE) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) b.setPixel(i, j, argb);
}

// Records the view's reports as "hit <name>" and "misclick <x>,<y>".
struct Reports {
    explicit Reports(StageHOGView& view) {
        subs += view.addEventListener(HiddenObjectEvent::OBJECT_FOUND, [this](rt::Event& e) {
            // The cast needs the event to carry Props and throws on any other type, so a changed
            // payload fails loudly.
            const auto& data = std::any_cast<const core::Props&>(e.data());
            lines.push_back("hit " + std::get<std::string>(data.at("objectName").base()));
        });
        subs += view.addEventListener(HiddenObjectGameEvent::MISCLICK, [this](rt::Event& e) {
            auto at = static_cast<HiddenObjectGameEvent&>(e).clickLocation().value();
            // Rounded to whole pixels, so small float errors from the view's scaling do not upset
            // the text comparison.
            lines.push_back("misclick " + std::to_string(std::lround(at.x)) + "," +
                            std::to_string(std::lround(at.y)));
        });
    }
    // Returns the lines and leaves the list empty, so each check sees only what was reported since
    // the one before.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
    rt::SubscriptionBag subs;
};

// Children run from the bottom of the stack to the top, so the result reads as the drawing order.
std::vector<std::string> childNames(const rt::DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& child : c.children()) out.push_back(child->name());
    return out;
}

// A 40 x 30 picture: the background; "ho_cup" at (15..25, 0..10), fully opaque, shown by the piece
// "ho_cup_spin" and pulsed by "ho_cupGLOW"; "ho_box" above it at (20..30, 0..10), transparent in its
// left half; a foreground over (20..30, 0..10); pieces "cloud_bg" and "star". The atlas pixels right
// of and below the cup's region are opaque, so a test that reads past a region shows.
class StageHOGViewTest : public qlmtest::FreshState {
protected:
    // Lays out the atlas pixels that the regions in sceneAtlas() cut from. Whatever is not filled
    // keeps alpha 0 and counts as transparent.
    void SetUp() override {
        FreshState::SetUp();
        atlasPixels = rt::Bitmap(100, 40, 0);
        fill(atlasPixels, 0, 0, 40, 30);   // background
        fill(atlasPixels, 40, 0, 10, 10);  // cup
        // The cup's region covers x 40 to 49 and y 0 to 9. This column at x 50 and the row at y 10
        // lie just outside it.
        fill(atlasPixels, 50, 0, 1, 11);   // beside the cup
        fill(atlasPixels, 40, 10, 11, 1);  // below the cup
        // The box's region starts at x 52 and only 57 to 61 are filled, so its first five columns
        // stay transparent.
        fill(atlasPixels, 57, 0, 5, 10);   // the box's right half
        fill(atlasPixels, 64, 0, 10, 10);  // foreground
        // The stage has the picture's size, so at the fit a stage point is the same as a picture
        // point and the tests can tap picture coordinates directly.
        stage = std::make_unique<rt::Stage>(40, 30);
        driver = std::make_unique<rt::test::TouchDriver>(*stage, nullptr, 0.1);
    }
    void TearDown() override {
        // The subscriptions on the view go first, then the view, while the stage and driver still
        // exist.
        reports.reset();
        view.reset();
        FreshState::TearDown();
    }
    // A negative frame offset puts a trimmed region back into the 40 by 30 picture: frameX -15
    // means that the region's left edge stands at x 15. The box and the foreground share the same
    // place, 20 to 30.
    std::shared_ptr<rt::TextureAtlas> sceneAtlas(bool withBackground = true, bool keepBitmap = true) {
        auto texture = rt::Texture::fromBitmap(atlasPixels, {.keepBitmap = keepBitmap});
        std::string xml = "<TextureAtlas>";
        if (withBackground) xml += "<SubTexture name='background' x='0' y='0' width='40' height='30'/>";
        xml +=
            "<SubTexture name='a_ho_cup' x='40' y='0' width='10' height='10' frameX='-15' frameY='0' "
            "frameWidth='40' frameHeight='30'/>"
            "<SubTexture name='a_ho_box' x='52' y='0' width='10' height='10' frameX='-20' frameY='0' "
            "frameWidth='40' frameHeight='30'/>"
            "<SubTexture name='a_foreground' x='64' y='0' width='10' height='10' frameX='-20' frameY='0' "
            "frameWidth='40' frameHeight='30'/></TextureAtlas>";
        return std::make_shared<rt::TextureAtlas>(texture, xml);
    }
    // Five frames of 5 by 5 pixels, set 6 apart, fill x 0 to 28 of the 40 pixel strip. The digits
    // at the end number the frames of one piece, so ho_cup_spin has two. Apart from its pixels,
    // what matters is the name, which decides where the view puts the piece.
    std::shared_ptr<rt::TextureAtlas> animationAtlas() {
        rt::Bitmap pixels(40, 10, 0xFFFFFFFF);
        auto texture = rt::Texture::fromBitmap(pixels);
        std::string xml = "<TextureAtlas>";
        int x = 0;
        for (const char* name :
             {"ho_cup_spin_0001", "ho_cup_spin_0002", "ho_cupGLOW_0001", "cloud_bg_0001", "star_0001"}) {
            xml += "<SubTexture name='" + std::string(name) + "' x='" + std::to_string(x) +
                   "' y='0' width='5' height='5'/>";
            x += 6;
        }
        return std::make_shared<rt::TextureAtlas>(texture, xml + "</TextureAtlas>");
    }
    StageHOGView& make(bool withAnimations = true, bool withBackground = true) {
        // The view gets a copy of the atlas pixels besides the atlas itself; its hit test reads
        // alpha from them.
        view = std::make_unique<StageHOGView>(sceneAtlas(withBackground),
                                              withAnimations ? animationAtlas() : nullptr,
                                              std::make_shared<rt::Bitmap>(atlasPixels));
        reports = std::make_unique<Reports>(*view);
        stage->addChild(view->asset());
        return *view;
    }
    // Objects start out not touchable, and without this call a tap on one would be a misclick.
    void enableAll() {
        for (const auto& name : view->objectNames()) view->showHiddenObject(name, true);
    }
    // Two fingers from (a0, b0) to (a1, b1) in one move each.
    void pinch(Point a0, Point b0, Point a1, Point b1) {
        // The fingers move one after the other, so the view sees two steps: from 10 and 20 to 5
        // and 25 the distance goes 10, 15, 20. Only the whole gesture doubles it.
        driver->began(a0, 1);
        driver->began(b0, 2);
        driver->moved(a1, 1);
        driver->moved(b1, 2);
        driver->ended(a1, 1);
        driver->ended(b1, 2);
    }

    rt::Bitmap atlasPixels;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<rt::test::TouchDriver> driver;
    std::unique_ptr<StageHOGView> view;
    std::unique_ptr<Reports> reports;
};

TEST_F(StageHOGViewTest, LayersStackInReverseListingOrderWithPiecesInTheirThreePlaces) {
    auto& v = make();
    // The background lies lowest with the _bg piece directly above it. The cup's pieces follow the
    // cup, and the star, which belongs to no layer, comes last. The layers stand against the
    // alphabetical order of their region names: a_ho_cup, a_ho_box, a_foreground.
    EXPECT_EQ(childNames(*v.container()),
              (std::vector<std::string>{"background", "cloud_bg_anim", "ho_cup", "ho_cupGLOW_anim",
                                        "ho_cup_spin_anim", "ho_box", "a_foreground", "star_anim"}));
    EXPECT_EQ(v.objectNames(), (std::vector<std::string>{"ho_cup", "ho_box"}));
    EXPECT_FALSE(v.getHiddenObjectViewByName("ho_cup")->visible()) << "its piece shows it";
    EXPECT_TRUE(v.getHiddenObjectViewByName("ho_box")->visible());
    for (const auto& name : v.objectNames()) EXPECT_FALSE(v.getHiddenObjectViewByName(name)->touchable());
    v.showHiddenObject("ho_cup", true);
    // Enabling makes the object touchable but not visible; its piece goes on showing it. The hit
    // test must therefore go by touchable.
    EXPECT_FALSE(v.getHiddenObjectViewByName("ho_cup")->visible());
    EXPECT_TRUE(v.getHiddenObjectViewByName("ho_cup")->touchable());
}

// The glow fades through 0.5 to 0 in 20 frames and climbs back to 0.5 in ten more, about 0.05 a
// frame. The tolerance of 0.06 therefore allows for one frame more or less.
TEST_F(StageHOGViewTest, GlowPiecesPulseUntilDisposal) {
    auto& v = make();
    auto glow = v.animation("ho_cupGLOW");
    driver->frames(10);
    EXPECT_NEAR(glow->alpha(), 0.5, 0.06);
    driver->frames(10);
    EXPECT_NEAR(glow->alpha(), 0.0, 0.06);
    driver->frames(10);
    EXPECT_NEAR(glow->alpha(), 0.5, 0.06);
    EXPECT_TRUE(v.animation("ho_cup_spin")->isPlaying());
    v.dispose();
    // A tween or clip still in the juggler after disposal would go on working on pieces that are
    // gone, so the juggler has to end up empty.
    driver->frames(50);
    EXPECT_EQ(stage->juggler().size(), 0);
}

TEST_F(StageHOGViewTest, HidingAnObjectTakesAllItsPiecesAwayGlowIncluded) {
    auto& v = make();
    v.hideHiddenObject("ho_cup");
    // Eight children become six: the spin and glow pieces leave the container, while the cup's own
    // layer stays in it. Hiding the cup again changes nothing, and an unknown name is only traced.
    EXPECT_EQ(childNames(*v.container()), (std::vector<std::string>{"background", "cloud_bg_anim", "ho_cup",
                                                                    "ho_box", "a_foreground", "star_anim"}));
    v.hideHiddenObject("ho_cup");
    EXPECT_EQ(v.container()->numChildren(), 6);
    v.hideHiddenObject("ho_none");
    EXPECT_TRUE(tracedLine("No such hidden object 'ho_none'."));
}

TEST_F(StageHOGViewTest, TapsHitTheUpperOpaqueEnabledObject) {
    make();
    // The points follow from the atlas. At x 27 the box reads atlas column 52 + 7 = 59, which is
    // opaque. At x 22 it reads 54, transparent, and the cup below reads 40 + 7 = 47. At x 25 the
    // cup's column would be 40 + 10 = 50, one past its region, where the atlas is opaque: a limit
    // off by one would report a hit. The box is disabled there because it is opaque at that point.
    struct Case {
        const char* name;
        Point at;
        std::vector<std::string> disabled;
        const char* report;
    } cases[] = {
        {"upper object's opaque pixel", {27, 5}, {}, "hit ho_box"},
        {"lower object where the upper is transparent, through the foreground", {22, 5}, {}, "hit ho_cup"},
        {"object shown by its piece", {17, 5}, {}, "hit ho_cup"},
        {"background only", {5, 5}, {}, "misclick 5,5"},
        {"an object that is not enabled", {17, 5}, {"ho_cup"}, "misclick 17,5"},
        {"at the region's exact width", {25, 5}, {"ho_box"}, "misclick 25,5"},
        {"at the region's exact height", {18, 10}, {"ho_box"}, "misclick 18,10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also brings back what the case before had disabled.
        enableAll();
        for (const auto& d : c.disabled) view->getHiddenObjectViewByName(d)->setTouchable(false);
        driver->tap(c.at);
        EXPECT_EQ(reports->take(), (std::vector<std::string>{c.report}));
    }
}

// The atlas as the game loads it: its CPU pixels go once they are uploaded, and the view was handed
// the decoded pixels only to keep their alpha. Taps still find opaque pixels and pass transparent ones.
TEST_F(StageHOGViewTest, TapsReadTheKeptAlphaOnceTheAtlasPixelsAreReleased) {
    auto atlas = sceneAtlas(true, false);
    // Gives the texture a way to fetch its pixels again, so the last check can tell whether a hit
    // test made use of it.
    atlas->texture()->setPixelSource([pixels = atlasPixels] { return pixels; });
    view = std::make_unique<StageHOGView>(atlas, nullptr, std::make_shared<rt::Bitmap>(atlasPixels));
    reports = std::make_unique<Reports>(*view);
    stage->addChild(view->asset());
    rt::RecordingBackend backend;
    // The pixels go only after they have been handed to a backend, so the scene has to be drawn
    // once before the taps.
    stage->render(backend);
    stage->releasePainter();
    // Without this the taps could read the atlas itself, and the test would pass without using the
    // kept alpha.
    ASSERT_FALSE(atlas->texture()->holdsPixels()) << "the fixture's atlas should have let its pixels go";
    enableAll();
    struct Case {
        const char* name;
        Point at;
        const char* report;
    } cases[] = {
        {"upper object's opaque pixel", {27, 5}, "hit ho_box"},
        {"lower object where the upper is transparent", {22, 5}, "hit ho_cup"},
        {"background only", {5, 5}, "misclick 5,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver->tap(c.at);
        EXPECT_EQ(reports->take(), (std::vector<std::string>{c.report}));
    }
    EXPECT_FALSE(atlas->texture()->holdsPixels()) << "a hit test needs no pixels back";
}

TEST_F(StageHOGViewTest, OnlyALoneShortTouchIsATap) {
    make();
    enableAll();
    // The second finger's tap does not count while the first is down. The first finger stays a
    // candidate and hits when it is lifted.
    driver->began({27, 5}, 1);
    driver->tap({22, 5}, 2);  // while the first finger is down
    EXPECT_TRUE(reports->take().empty());
    driver->ended({27, 5}, 1);
    EXPECT_EQ(reports->take(), (std::vector<std::string>{"hit ho_box"}));
    // The limit lies between 14 and 15 px. A touch that drifts less is reported at its end point,
    // not where it began.
    driver->drag({5, 5}, {20, 5}, 3);  // 15 px: a swipe
    EXPECT_TRUE(reports->take().empty());
    driver->drag({1, 20}, {15, 20}, 2);  // 14 px: still a tap, where it ended
    EXPECT_EQ(reports->take(), (std::vector<std::string>{"misclick 15,20"}));
}

TEST_F(StageHOGViewTest, PinchZoomsBetweenTheFitAndTwiceItKeepingTheFocalPoint) {
    auto& v = make();
    // The distance grows from 10 to 20, so the zoom doubles around the midpoint (15, 10), and the
    // picture point under it must stay there.
    pinch({10, 10}, {20, 10}, {5, 10}, {25, 10});
    EXPECT_FLOAT_EQ(v.zoom(), 2);
    EXPECT_FALSE(v.zoomToFit);
    Point under = v.globalToScenePoint({15, 10});
    EXPECT_NEAR(under.x, 15, 0.01);
    EXPECT_NEAR(under.y, 10, 0.01);
    // Four times the distance on top of a zoom of 2 would be 8. The next pinch shrinks 20 to 4,
    // which would give 0.4. Both are held to the range from 1 to 2.
    pinch({10, 10}, {20, 10}, {0, 10}, {40, 10});
    EXPECT_FLOAT_EQ(v.zoom(), 2) << "held to twice the fit";
    pinch({10, 10}, {30, 10}, {18, 10}, {22, 10});
    EXPECT_FLOAT_EQ(v.zoom(), 1) << "held to the fit";
    // The distance starts at 0, so there is nothing to divide by. The zoom must stay a usable
    // number even though the fingers then spread to 30.
    pinch({10, 10}, {10, 10}, {0, 10}, {30, 10});
    EXPECT_FLOAT_EQ(v.zoom(), 1) << "two fingers on one point do not zoom";
}

TEST_F(StageHOGViewTest, PanStaysWithinThePicture) {
    auto& v = make();
    driver->drag({30, 20}, {5, 5}, 5);
    EXPECT_EQ(v.upperLeft(), (Point{0, 0})) << "at the fit the picture cannot move";
    pinch({10, 10}, {20, 10}, {5, 10}, {25, 10});
    // At zoom 2 the picture is 80 by 60 and can move 40 by 30. Two drags of 28 by 23 go past both
    // limits, so the result is the limit itself. The upper left is a share of the picture: 40 / 80
    // and 30 / 60 are both 0.5.
    driver->drag({30, 25}, {2, 2}, 7);
    driver->drag({30, 25}, {2, 2}, 7);
    EXPECT_FLOAT_EQ(v.upperLeft().x, 0.5f);
    EXPECT_FLOAT_EQ(v.upperLeft().y, 0.5f);
    EXPECT_FLOAT_EQ(v.viewport()->x(), -40);
    // Twice 36 by 26 is again more than the way back, so the picture stops at its other corner.
    driver->drag({2, 2}, {38, 28}, 9);
    driver->drag({2, 2}, {38, 28}, 9);
    EXPECT_EQ(v.upperLeft(), (Point{0, 0}));
}

TEST_F(StageHOGViewTest, ResizeKeepsTheFitBeforeAPinchAndTheZoomAfter) {
    auto& v = make();
    // The native size change is what makes the view size itself again. Unlike the fluid tests,
    // this fixture has no listener that copies it to the stage, so the stage size is set by hand
    // first.
    stage->setStageSize(80, 60);
    stage->setNativeSize(80, 60);
    EXPECT_FLOAT_EQ(v.zoom(), 1);
    // Zoom is relative to the fit and zoomScaleX is the real scale: 80 / 40 = 2 at a zoom of 1.
    // After the pinch and the return to 40 by 30 it is 2 * 1, again 2.
    EXPECT_FLOAT_EQ(v.zoomScaleX(), 2);
    pinch({10, 10}, {20, 10}, {5, 10}, {25, 10});
    EXPECT_FLOAT_EQ(v.zoom(), 2);
    stage->setStageSize(40, 30);
    stage->setNativeSize(40, 30);
    EXPECT_FLOAT_EQ(v.zoom(), 2);
    EXPECT_FLOAT_EQ(v.zoomScaleX(), 2);
}

TEST_F(StageHOGViewTest, WindowedSizingKeepsTheMarginsAndFullScreenFillsTheStage) {
    stage->setStageSize(40, 155);
    view = std::make_unique<StageHOGView>(sceneAtlas(), nullptr, std::make_shared<rt::Bitmap>(atlasPixels));
    // Has to be set before the view joins the stage, as joining causes the first sizing. The 25
    // shows up as the view's y and the 100 as its bottom margin.
    view->sizeObject = {0, 25, 0, 100};
    stage->addChild(view->asset());
    EXPECT_FLOAT_EQ(view->asset()->y(), 25);
    // 155 - 100 = 55: the top 25 is not taken off yet. The next sizing takes off both, 155 - 25 -
    // 100 = 30.
    EXPECT_FLOAT_EQ(view->visibleSize().y, 55) << "the first sizing stands at y 0";
    // The width changes by a pixel at each step while the height stays 155, so the expected
    // heights differ only by the margins.
    stage->setNativeSize(41, 155);
    EXPECT_FLOAT_EQ(view->visibleSize().y, 30);
    EXPECT_FLOAT_EQ(view->bottomMargin, 100);
    // Full screen drops both margins, and the resize that follows applies it: y 0 and the whole
    // height of 155.
    stage->setFullScreenState(rt::FullScreenState::FullScreen);
    stage->setNativeSize(42, 155);
    EXPECT_FLOAT_EQ(view->asset()->y(), 0);
    EXPECT_FLOAT_EQ(view->visibleSize().y, 155);
    EXPECT_FLOAT_EQ(view->bottomMargin, 0);
}

TEST_F(StageHOGViewTest, ReappliedTexturesKeepNamesZoomAndScroll) {
    auto& v = make();
    // Moves the view away from the fit and the corner, so that a reset of zoom or scroll would be
    // noticed.
    pinch({10, 10}, {20, 10}, {5, 10}, {25, 10});
    driver->drag({30, 25}, {20, 20}, 3);
    auto names = v.objectNames();
    Point upperLeft = v.upperLeft();
    // Plain green for the scene and plain blue for the pieces, so a single pixel tells whether a
    // layer or a frame uses the new texture.
    rt::Bitmap fresh(100, 40, 0xFF00FF00);
    v.reapplyTextures(rt::Texture::fromBitmap(fresh),
                      rt::Texture::fromBitmap(rt::Bitmap(40, 10, 0xFF0000FF)));
    EXPECT_EQ(v.getHiddenObjectViewByName("ho_box")->texture()->root().pixels().getPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(v.animation("star")->frameTexture(0)->root().pixels().getPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(v.objectNames(), names);
    EXPECT_FLOAT_EQ(v.zoom(), 2);
    EXPECT_EQ(v.upperLeft(), upperLeft);
    // Without textures nothing is replaced in this check; it only looks for the names that the
    // call traces.
    v.reapplyTextures(nullptr, nullptr);
    EXPECT_TRUE(tracedLine("Texture Name:  ho_box"));
}

TEST_F(StageHOGViewTest, WithoutABackgroundTheLargestFrameIsThePicture) {
    auto& v = make(false, false);
    // Every layer has a frame of 40 by 30, so the largest frame gives the same size as the
    // background would.
    EXPECT_EQ(v.pictureSize(), (Point{40, 30}));
    EXPECT_TRUE(
        tracedLine("[StageHOGView : Warning] No background region; the picture's size is the largest frame "
                   "of the atlas"));
    pinch({10, 10}, {20, 10}, {5, 10}, {25, 10});
    driver->drag({30, 25}, {2, 2}, 7);
    // A picture size of zero would turn the scroll share into a division by zero, so both parts
    // must be finite.
    EXPECT_TRUE(std::isfinite(v.upperLeft().x) && std::isfinite(v.upperLeft().y));
    EXPECT_GT(v.upperLeft().x, 0);
}

// The compiled sample scene, downloaded once for the suite.
class StageHOGViewSampleSceneTest : public qlmtest::FreshState {
protected:
    // The loaded scene is shared by all tests of the suite and must not be changed by them. Each
    // test puts its own view and stage on top of it.
    static void SetUpTestSuite() {
        scene =
            std::make_unique<qlmtest::LoadedScene>(qlmtest::loadSceneThroughServer("SCNRABBITHOLE_SCENE"));
    }
    static void TearDownTestSuite() { scene.reset(); }
    void SetUp() override {
        FreshState::SetUp();
        // A failed download stops here and the test body is skipped. TearDown still runs, and its
        // resets accept the members that were not set.
        ASSERT_TRUE(scene->error.empty()) << scene->error;
        // The tests tap picture points as they are, which holds only while the stage shows the
        // picture at scale 1 and unscrolled.
        stage = std::make_unique<rt::Stage>(1024, 640);
        driver = std::make_unique<rt::test::TouchDriver>(*stage, nullptr, 0.1);
        view = std::make_unique<StageHOGView>(scene->atlas, scene->animationAtlas, scene->pixels);
        reports = std::make_unique<Reports>(*view);
        stage->addChild(view->asset());
    }
    void TearDown() override {
        reports.reset();
        view.reset();
        FreshState::TearDown();
    }
    // The alpha of a layer's pixel at a picture point, read from the atlas pixels (0 outside it).
    int alphaOf(const rt::Image& layer, Point p) const {
        const auto& t = layer.texture();
        rt::Rect r = t->region();
        // From picture to region: a frame x of -15 turns picture x 17 into region x 2. A texture
        // without a frame starts at 0.
        float x = p.x + (t->frame() ? t->frame()->x : 0), y = p.y + (t->frame() ? t->frame()->y : 0);
        // The upper limits are excluded, so a point outside the region reads as transparent and
        // never as a neighbour's pixel in the atlas.
        if (x < 0 || y < 0 || x >= r.width || y >= r.height) return 0;
        return scene->pixels->getAlpha(static_cast<int>(r.x + x), static_cast<int>(r.y + y));
    }
    // A picture point where the object's own pixel is opaque (and, when asked, another layer's too).
    std::optional<Point> opaquePoint(const std::string& name, const rt::Image* alsoOpaque = nullptr) const {
        // Goes through the region row by row and gives the first match. The layer's texture needs
        // a frame, as the way back to picture points uses its offset.
        auto image = view->getHiddenObjectViewByName(name);
        const auto& t = image->texture();
        rt::Rect r = t->region();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                if (scene->pixels->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) < 255)
                    continue;
                // The reverse of the mapping in alphaOf(). The half puts the point in the middle
                // of the pixel, so rounding cannot move it to the next one.
                Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
                // The object's own pixel must have full alpha, but for the other layer anything
                // above 0 is enough.
                if (alsoOpaque && alphaOf(*alsoOpaque, p) == 0) continue;
                return p;
            }
        return std::nullopt;
    }
    static std::unique_ptr<qlmtest::LoadedScene> scene;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<rt::test::TouchDriver> driver;
    std::unique_ptr<StageHOGView> view;
    std::unique_ptr<Reports> reports;
};

// The class only declares the static member; this is its one definition, empty until
// SetUpTestSuite fills it.
std::unique_ptr<qlmtest::LoadedScene> StageHOGViewSampleSceneTest::scene;

TEST_F(StageHOGViewSampleSceneTest, LayersCopyNamesAndPieces) {
    auto names = childNames(*view->container());
    EXPECT_EQ(names.front(), "background");
    EXPECT_EQ(names[1], "clouds_bg_anim") << "the _bg piece lies just above the background";
    EXPECT_EQ(names.back(), "sunGLOW_anim") << "a piece of nothing lies on top";
    auto balloon = std::find(names.begin(), names.end(), "ho_balloon");
    ASSERT_NE(balloon, names.end());
    // Looking one further is fine as long as the balloon is not the last child, and the check
    // above has the sun's glow there.
    EXPECT_EQ(*(balloon + 1), "ho_balloon_bob_anim");
    EXPECT_FALSE(view->getHiddenObjectViewByName("ho_balloon")->visible());
    EXPECT_EQ(view->objectNames().size(), 53u);
    for (const char* n : {"ho_game_die", "ho_game_die2", "ho_game_die3", "ho_key", "ho_key2", "ho_lantern"})
        EXPECT_TRUE(view->getHiddenObjectViewByName(n)) << n;
    auto foreground = std::find(names.begin(), names.end(), "a_foreground");
    ASSERT_NE(foreground, names.end());
    // A name that is not among the children gives end(), which lies behind the foreground and
    // fails the check as well.
    for (const auto& n : view->objectNames())
        EXPECT_LT(std::find(names.begin(), names.end(), n), foreground) << n << " lies above the foreground";
}

TEST_F(StageHOGViewSampleSceneTest, TapsOnTheScenesOwnPixels) {
    for (const auto& n : view->objectNames()) view->showHiddenObject(n, true);
    auto lantern = opaquePoint("ho_lantern");
    ASSERT_TRUE(lantern);
    driver->tap(*lantern);
    EXPECT_EQ(reports->take(), (std::vector<std::string>{"hit ho_lantern"}));
    auto balloon = opaquePoint("ho_balloon");
    ASSERT_TRUE(balloon);
    driver->tap(*balloon);
    EXPECT_EQ(reports->take(), (std::vector<std::string>{"hit ho_balloon"})) << "shown by its piece";

    // The container hands out display objects, and the pixel lookup needs an Image. The cast is
    // unchecked, so this child has to be one.
    auto foreground = std::static_pointer_cast<rt::Image>(view->container()->getChildByName("a_foreground"));
    bool throughForeground = false;
    for (const auto& n : view->objectNames()) {
        auto p = opaquePoint(n, foreground.get());
        // Skips an object that has no pixel under the foreground, or whose first such pixel
        // belongs to another object above it. One object that passes is enough.
        if (!p || view->hitTestPicture(*p) != n) continue;
        driver->tap(*p);
        EXPECT_EQ(reports->take(), (std::vector<std::string>{"hit " + n}));
        throughForeground = true;
        break;
    }
    EXPECT_TRUE(throughForeground) << "no object of the scene lies under its foreground";

    view->disableAllHiddenObjects();
    driver->tap(*lantern);
    // With everything disabled the tap still gives exactly one report, although the hit test finds
    // no object at that point.
    EXPECT_EQ(reports->take().size(), 1u);
    EXPECT_FALSE(view->hitTestPicture(*lantern));
}

TEST_F(StageHOGViewSampleSceneTest, OverlappingObjectsGoToTheUpperWhereItsPixelIsOpaque) {
    // All objects must be enabled, as topAt below looks at pixels alone and would otherwise name
    // objects that a tap passes over.
    for (const auto& n : view->objectNames()) view->showHiddenObject(n, true);
    const auto& names = view->objectNames();
    auto image = [&](std::size_t i) { return view->getHiddenObjectViewByName(names[i]); };
    // The topmost object whose pixel at p is not fully transparent, by the atlas pixels.
    auto topAt = [&](Point p) -> std::optional<std::size_t> {
        // Later names lie higher, so the search runs from the last to the first. Testing before
        // the decrement lets the unsigned index reach 0 and stop there.
        for (std::size_t k = names.size(); k-- > 0;)
            if (alphaOf(*image(k), p) > 0) return k;
        return std::nullopt;
    };
    int upperHits = 0, lowerHits = 0;
    // Starts at 1, since the lowest object has none below it, and ends when both kinds of overlap
    // have been tapped.
    for (std::size_t upper = 1; upper < names.size() && (upperHits == 0 || lowerHits == 0); ++upper) {
        const auto& t = image(upper)->texture();
        rt::Rect r = t->region();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
                auto top = topAt(p);
                if (!top) continue;
                bool lowerOpaqueToo = false;
                // Despite its name the flag asks only for an alpha above 0, the same rule as in
                // topAt.
                for (std::size_t lower = 0; lower < upper; ++lower)
                    if (alphaOf(*image(lower), p) > 0) lowerOpaqueToo = true;
                bool upperTransparent = alphaOf(*image(upper), p) == 0;
                // First kind: the upper object is on top and another has a pixel below it. Second
                // kind: the point lies in the upper object's region, but its pixel is transparent
                // and the topmost solid one belongs to an object below. The counters let each kind
                // be tapped once, although the pixel loops run on.
                if (*top == upper && lowerOpaqueToo && upperHits == 0) {
                    driver->tap(p);
                    EXPECT_EQ(reports->take(), (std::vector<std::string>{"hit " + names[upper]}));
                    ++upperHits;
                } else if (upperTransparent && *top < upper && lowerHits == 0) {
                    driver->tap(p);
                    EXPECT_EQ(reports->take(), (std::vector<std::string>{"hit " + names[*top]}));
                    ++lowerHits;
                }
            }
    }
    // Guards the test itself: a scene without such overlaps would tap nothing and pass unnoticed.
    EXPECT_EQ(upperHits, 1) << "no two objects of the scene overlap";
    EXPECT_EQ(lowerHits, 1) << "no object shows through a transparent pixel of one above it";
}

}  // namespace
}  // namespace tarnwick::hog
