/*
 * Drives the isometric engine with simulated touches, wheel events and tween time, and checks how
 * the camera, the zoom and the tile views respond. Tests that need a world call show() first, then
 * act through the stage or the zoom controller and read the result from the world view or the
 * object layer. The zoom controller, its maximum and the tile factory are shared static state, so
 * they are changed before the views or gestures that depend on them. Expected pixels rest on 100 x
 * 50 tiles: at zoom 1 cell x,z stands at (x - z) * 50, (x + z) * 25.
 */
#include "com/tarnwick/iso/IsoEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "com/tarnwick/iso/IsoEngineFixture.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "runtime/events/WheelEvent.h"
#include "support/EventRecorder.h"

namespace {

using namespace tarnwick::iso;

class IsoEngineTest : public qlmtest::iso::IsoEngineFixture {
protected:
    IsoZoomController& zoom() { return IsoZoomController::instance(); }
};

// Inverting the projection for 50,125 gives x - z = 1 and x + z = 5, so cell 3,2. A point on an
// edge belongs to the lower cell: 75,37.5 works out to x = 1.5, z = 0 and must give 1,0. Points
// before the world clamp to 0,0 instead of turning negative.
TEST_F(IsoEngineTest, ClosestTileOfAPoint) {
    struct Row {
        const char* name;
        rt::Point p;
        IsoCell cell;
    } rows[] = {
        {"inside a cell", {50, 125}, {3, 2}},
        {"the origin", {0, 0}, {0, 0}},
        {"far before the world", {-500, -500}, {0, 0}},
        {"edge between x cells 1 and 2", {75, 37.5f}, {1, 0}},
        {"edge between z cells 0 and 1", {-25, 12.5f}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine->getClosestTile(row.p), row.cell);
    }
}

TEST_F(IsoEngineTest, EveryCellOfTheTownComesBackFromItsPosition) {
    // The maximum is raised first so that 1.3 and 1.6 lie within the zoom range.
    IsoZoomController::ZOOM_SCALE_MAX = 1.6;
    for (double z : {0.4, 0.7, 1.0, 1.3, 1.6}) {
        zoom().setZoom(z);
        // Both directions must work in the same scale, or cells far from the origin would come
        // back shifted. ASSERT stops at the first wrong cell.
        for (int x = 0; x < 63; ++x)
            for (int c = 0; c < 63; ++c)
                ASSERT_EQ(engine->getClosestTile(engine->getTilePosition({x, c})), (IsoCell{x, c}))
                    << "zoom " << z << " cell " << x << "," << c;
    }
}

TEST_F(IsoEngineTest, CameraStaysWithinTheLimits) {
    // Both rows fit x between width - 3300 * zoom and 3200 * zoom, and y between height - 3200 *
    // zoom and 50 * zoom. At zoom 0.4 on 1600 px the lower y bound, 320, exceeds the upper one,
    // 20; the lower bound wins, which pins the view at 320.
    struct Row {
        const char* name;
        double zoom;
        int w, h;
        float minX, maxX, minY, maxY;
    } rows[] = {
        {"zoom 1 on 1280 x 800", 1, 1280, 800, -2020, 3200, -2400, 50},
        {"zoom 0.4 on 2560 x 1600", 0.4, 2560, 1600, 1240, 1280, 320, 320},
    };
    // The limits are those of the 63 x 63 town, far wider than this 4 x 4 world.
    show(makeWorld(4, 4));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        stage.setStageSize(row.w, row.h);
        zoom().setZoom(row.zoom);
        auto& wv = *engine->worldView();
        wv.setPosition(100000, 100000);
        engine->enforceWorldLimits();
        EXPECT_FLOAT_EQ(wv.x(), row.maxX);
        EXPECT_FLOAT_EQ(wv.y(), row.maxY);
        wv.setPosition(-100000, -100000);
        engine->enforceWorldLimits();
        EXPECT_FLOAT_EQ(wv.x(), row.minX);
        EXPECT_FLOAT_EQ(wv.y(), row.minY);
    }
}

// The numbers fit a glide that starts at 0.8 of the last step and shrinks by 0.8 each frame: 8 +
// 6.4 + ... over 13 frames is 40 * (1 - 0.8^13) = 37.8. A fourteenth step would be about 0.44 px.
TEST_F(IsoEngineTest, LastStepOfTenPixelsGlidesThirteenFrames) {
    show(makeWorld(4, 4));
    auto& wv = *engine->worldView();
    touch.began({600, 400});
    for (int i = 1; i <= 4; ++i) touch.moved({600.0f + 10 * i, 400});
    float atRelease = wv.x();
    touch.ended({640, 400});
    int gliding = 0;
    float last = wv.x();
    // A shift made by the release itself counts as a gliding step too.
    gliding += last != atRelease;
    for (int i = 0; i < 20; ++i) {
        touch.frame();
        gliding += wv.x() != last;
        last = wv.x();
    }
    EXPECT_EQ(gliding, 13);
    EXPECT_NEAR(wv.x() - atRelease, 37.8, 0.05);
}

TEST_F(IsoEngineTest, ZoomChanges) {
    show(makeWorld(4, 4));
    rt::test::EventRecorder recorder;
    recorder.listen(zoom(), IsoZoomEvent::CHANGE_ZOOM);
    float x = engine->worldView()->x();
    // Setting the current zoom again must be a no-op: an event here would make listeners rescale
    // and could move the camera.
    zoom().setZoom(zoom().currentZoom());
    EXPECT_TRUE(recorder.lines().empty()) << "the current value raises nothing";
    EXPECT_EQ(engine->worldView()->x(), x);

    struct Row {
        double asked, max, got;
    } rows[] = {{0.3, 1, 0.4}, {1.2, 1, 1}, {1.2, 1.6, 1.2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        // The limit is read when the zoom is set, so it has to be in place before the call. 1.2 is
        // cut to 1 under a maximum of 1 but kept under 1.6, while 0.3 is raised to 0.4.
        IsoZoomController::ZOOM_SCALE_MAX = row.max;
        zoom().setAndLimitZoom(row.asked);
        EXPECT_DOUBLE_EQ(zoom().currentZoom(), row.got);
    }
}

// The fingers go from 200 to 300 px apart, so the pinch asks for 0.8 * 1.5 = 1.2 and gets the
// maximum of 1.
TEST_F(IsoEngineTest, PinchWideningByHalfAtZeroPointEightIsCutToTheMaximum) {
    show(makeWorld(4, 4));
    zoom().setZoom(0.8);
    touch.began({540, 400}, 1);
    touch.began({740, 400}, 2);
    touch.moved({840, 400}, 2);
    EXPECT_DOUBLE_EQ(zoom().currentZoom(), 1);
    touch.ended({840, 400}, 2);
    touch.ended({540, 400}, 1);
}

// Going from 0.5 to 1 doubles the view's offset from the stage corner, 300,-200 to 600,-400, so
// the world point in that corner stays put. The zoom itself sits in the scale of the layers.
TEST_F(IsoEngineTest, ResetZoomTurnsAboutTheTopLeftCorner) {
    show(makeWorld(4, 4));
    zoom().setZoom(0.5);
    auto& wv = *engine->worldView();
    wv.setPosition(300, -200);
    zoom().resetZoom();
    EXPECT_FLOAT_EQ(wv.x(), 600);
    EXPECT_FLOAT_EQ(wv.y(), -400);
    for (const auto& layer : wv.layerViews()) EXPECT_FLOAT_EQ(layer->scaleX(), 1);
}

TEST_F(IsoEngineTest, WheelZoomsAboutThePointer) {
    show(makeWorld(4, 4));
    zoom().setZoom(0.6);
    auto& wv = *engine->worldView();
    wv.setPosition(500, -300);
    rt::Point pointer{900, 300};
    // Measured anew at each call, because the position and the scale both change with the zoom.
    // The layer point under the pointer must be the same before and after one wheel step from 0.6
    // to 0.8.
    auto layerPoint = [&] { return wv.layerViews()[0]->globalToLocal(pointer); };
    rt::Point before = layerPoint();
    rt::WheelEvent wheel(1, pointer);
    stage.dispatchEvent(wheel);
    EXPECT_NEAR(zoom().currentZoom(), 0.8, 1e-9);
    EXPECT_NEAR(layerPoint().x, before.x, 0.01);
    EXPECT_NEAR(layerPoint().y, before.y, 0.01);
}

// Half a second in, the camera has covered 0.75 of the way, as a quadratic ease-out over one
// second does: 1 - (1 - 0.5)^2. Scrolling is off while the tween runs, so a drag can't compete
// with it, and comes back once the end event has been raised.
TEST_F(IsoEngineTest, CameraTweenEasesOutOntoTheTile) {
    show(makeWorld(20, 20));
    place(lamp, 14, 12);
    auto view = objects().getTileViewByCoords(14, 12);
    rt::test::EventRecorder recorder;
    recorder.listen(*engine, IsoEngine::CAMERA_CENTER_ENDED);
    auto& wv = *engine->worldView();
    float startX = wv.x(), startY = wv.y();
    float targetX = 640 - view->x(), targetY = 400 - view->y();
    engine->centerCameraOnTile(*view, "CENTER");
    EXPECT_FALSE(engine->scrollingEnable);
    stage.juggler().advanceTime(0.5);
    EXPECT_NEAR(wv.x(), startX + 0.75f * (targetX - startX), 0.5);
    EXPECT_NEAR(wv.y(), startY + 0.75f * (targetY - startY), 0.5);
    // Brings the total to 1.1 s, past the end, so that the completion has run.
    stage.juggler().advanceTime(0.6);
    EXPECT_NEAR(wv.x(), targetX, 0.5);
    EXPECT_EQ(recorder.lines().size(), 1u);
    EXPECT_TRUE(engine->scrollingEnable);
    // With "left" the world view ends at 0,0 instead of centring the lamp.
    engine->centerCameraOnTile(*view, "left");
    stage.juggler().advanceTime(1.1);
    EXPECT_FLOAT_EQ(wv.x(), 0);
    EXPECT_FLOAT_EQ(wv.y(), 0);
}

// The flag gates one-finger scrolling and the glide after it, hence the 20 extra frames. A pinch
// has its own path: both fingers shift by 20 px and end 200 px apart again, so the change in x
// comes from panning.
TEST_F(IsoEngineTest, DragWithScrollingOffMovesNothingButAPinchStillPans) {
    show(makeWorld(4, 4));
    auto& wv = *engine->worldView();
    engine->scrollingEnable = false;
    float x = wv.x();
    touch.drag({600, 400}, {700, 400});
    touch.frames(20);
    EXPECT_EQ(wv.x(), x);
    touch.began({500, 400}, 1);
    touch.began({700, 400}, 2);
    touch.moved({520, 400}, 1);
    touch.moved({720, 400}, 2);
    EXPECT_NE(wv.x(), x);
    touch.ended({720, 400}, 2);
    touch.ended({520, 400}, 1);
}

class TapRecordingView : public IsoTileView {
public:
    using IsoTileView::IsoTileView;
    void onTapped(const rt::Touch&) override { ++taps; }
    int taps = 0;
};

// Lets the base factory work out position and scale, then copies them to a recording view over the
// same tile, so taps hit it where the ordinary view would stand.
class TapRecordingFactory : public IsoTileFactory {
public:
    std::shared_ptr<IsoTileView> makeTileViewFromModel(std::shared_ptr<IsoTile> tile, double zoom,
                                                       bool icon) override {
        auto plain = IsoTileFactory::makeTileViewFromModel(tile, zoom, icon);
        auto v = std::make_shared<TapRecordingView>(tile);
        v->setPosition(plain->x(), plain->y());
        v->setScale(plain->scale());
        return v;
    }
};

// Lifting one finger of a pinch used to count as a tap on the object under it.
TEST_F(IsoEngineTest, TapsReachTheObjectButTheEndOfAPinchDoesNot) {
    // Must precede show() and place(), since a view is of whatever class the factory in use
    // builds.
    IsoEngine::setTileFactory(std::make_shared<TapRecordingFactory>());
    show(makeWorld(6, 6));
    place(lamp, 3, 3);
    auto* view = dynamic_cast<TapRecordingView*>(objects().getTileViewByCoords(3, 3).get());
    ASSERT_NE(view, nullptr) << "the fixture's factory must make recording views";
    tapCell(3, 3);
    EXPECT_EQ(view->taps, 1);
    rt::Point p = screenOf(3, 3);
    // The first finger rests on the lamp without moving, so taken alone its release at the end
    // looks just like a tap.
    touch.began(p, 1);
    touch.began({p.x + 200, p.y}, 2);
    touch.moved({p.x + 260, p.y}, 2);
    touch.ended({p.x + 260, p.y}, 2);
    touch.ended(p, 1);
    EXPECT_EQ(view->taps, 1);
    tapCell(3, 3);
    EXPECT_EQ(view->taps, 2) << "the next tap counts again";
}

// The engine used to ask for views at the current zoom, which the base factory applied again
// inside layers that already carry it.
TEST_F(IsoEngineTest, PlacedViewsStandInLayerSpaceAtAnyZoom) {
    show(makeWorld(6, 6));
    zoom().setZoom(0.5);
    engine->startPlacement("lamp");
    tapCell(2, 1);
    auto v = objects().getTileViewByCoords(2, 1);
    ASSERT_NE(v, nullptr) << "the tap must place the lamp";
    // Cell 2,1 stands at 50,75 in layer space. The layer already carries the 0.5, so a view scaled
    // as well would show at a quarter size.
    EXPECT_FLOAT_EQ(v->scaleX(), 1);
    EXPECT_FLOAT_EQ(v->x(), 50);
    EXPECT_FLOAT_EQ(v->y(), 75);
}

// Called directly, the factory does apply the zoom: 50,75 becomes 25,37.5 with scale 0.5. Callers
// that add the view to a zoomed layer have to ask for 1.
TEST_F(IsoEngineTest, FactoryPlacesAViewAtTheZoomAskedFor) {
    auto v = IsoEngine::tileFactory().makeTileViewFromModel(std::make_shared<IsoTile>(2, 1, lamp), 0.5);
    EXPECT_FLOAT_EQ(v->x(), 25);
    EXPECT_FLOAT_EQ(v->y(), 37.5);
    EXPECT_FLOAT_EQ(v->scaleX(), 0.5);
}

TEST_F(IsoEngineTest, WorldWithoutTerrainIsRefused) {
    auto world = std::make_shared<IsoWorld>(2, 2);
    // The terrain layer is the first one in a new world.
    world->layers().erase(world->layers().begin());
    try {
        engine->addWorld(world);
        FAIL() << "a world without terrain must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "[IsoCanvasControl : Error] World does not have a terrain layer.");
    }
}

}  // namespace
