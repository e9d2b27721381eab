/*
 * Drives an Application with hand-made SDL events and checks what comes out on the stage: touches,
 * keys, wheel, text, focus, window changes, frame order, pacing and pixels. Most tests call
 * handleEvent directly, which delivers an event at once; a few push onto SDL's own queue and call
 * frame, which takes the events from there. The fixture's app is headless, with a window as large
 * as its stage, so window and stage points are equal until a test changes one of the sizes.
 * Window, pacing and device tests build their own Application because they need other options.
 */
#include "runtime/app/Application.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/events/WheelEvent.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/text/TextInput.h"
#include "runtime/tween/DelayedCall.h"
#include "runtime/tween/ManualClock.h"

namespace rt {
namespace {

// For motion, buttons is the mask of held buttons and decides between hover and drag. For presses
// and releases it is ignored and the left button is filled in. The event starts zeroed, so fields
// not set here read as 0. Points are window pixels.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.state = buttons;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// For presses and releases: SDL_Event is a union, so the same write on a motion event would land
// in the motion's own fields.
SDL_Event rightButton(Uint32 type, int x, int y) {
    SDL_Event e = mouse(type, x, y);
    e.button.button = SDL_BUTTON_RIGHT;
    return e;
}

// Just the key symbol is set; the scancode and modifiers stay 0, so whatever a test expects must
// follow from the symbol alone.
SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// SDL carries the new width and height of a size change in data1 and data2; the other window
// events used here leave them 0.
SDL_Event window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w, e.window.data2 = h;
    return e;
}

// A 320 x 240 headless app with one red box that covers (50, 50) up to (150, 150). The tests use
// (60, 60) as a point on the box and (300, 200) as a point beside it.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        // SDL's event queue belongs to the process, not to the app, so an event left by an earlier
        // test would turn up in this one's first frame. The app member is built before this body
        // runs, so events queued by its start are dropped as well.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        box = std::make_shared<Quad>(100, 100, 0xFF0000);
        box->setName("box");
        box->setPosition(50, 50);
        app.stage().addChild(box);
    }

    // Sends the events one by one and notes each touch on the target as phase and id, such as
    // "began 0". The listener writes to a local vector by reference, so it must not be called
    // after this method returns.
    std::vector<std::string> phasesOn(DisplayObject& target, const std::vector<SDL_Event>& events) {
        std::vector<std::string> seen;
        auto sub = target.addEventListener(TouchEvent::TOUCH, [&](Event& e) {
            for (const Touch& t : static_cast<TouchEvent&>(e).getTouches(&target)) {
                // Indexed by the phase's numeric value, so the names must stand in the order of
                // the TouchPhase enumerators.
                const char* names[] = {"hover", "began", "moved", "stationary", "ended"};
                seen.push_back(std::string(names[static_cast<int>(t.phase())]) + " " +
                               std::to_string(t.id()));
            }
        });
        for (const SDL_Event& e : events) app.handleEvent(e);
        return seen;
    }

    // Declared ahead of box, and built before the constructor's body, which needs the stage to add
    // the box to.
    Application app{Application::Options{320, 240, true}};
    std::shared_ptr<Quad> box;
};

// The two motions differ in their button mask: with none held the touch hovers, with the left
// button held it moves. All four events keep id 0.
TEST_F(ApplicationTest, MouseIsTouchZeroWithHoverFromMotionWithoutButtons) {
    auto seen =
        phasesOn(*box, {mouse(SDL_MOUSEMOTION, 60, 60), mouse(SDL_MOUSEBUTTONDOWN, 60, 60),
                        mouse(SDL_MOUSEMOTION, 70, 60, SDL_BUTTON_LMASK), mouse(SDL_MOUSEBUTTONUP, 70, 60)});
    EXPECT_EQ(seen, (std::vector<std::string>{"hover 0", "began 0", "moved 0", "ended 0"}));
}

TEST_F(ApplicationTest, ButtonReleaseIsTheNativeReleaseAndComesBeforeEnded) {
    std::vector<std::string> seen;
    // The touch travels in the event's std::any data. The cast to a reference throws if the data
    // holds another type, so a changed payload fails the test and is not read wrongly.
    auto native = app.stage().addEventListener(Stage::NATIVE_RELEASE, [&](Event& e) {
        seen.push_back("native " + std::to_string(std::any_cast<const Touch&>(e.data()).id()));
    });
    auto touches = box->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (static_cast<TouchEvent&>(e).getTouch(box.get(), TouchPhase::Ended)) seen.push_back("ended");
    });
    app.handleEvent(mouse(SDL_MOUSEBUTTONUP, 60, 60));  // no press: nothing to release
    app.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 60, 60));
    // Released at a point beside the box, yet the box must still hear the end: a touch stays with
    // the object it began on.
    app.handleEvent(mouse(SDL_MOUSEBUTTONUP, 300, 200));
    EXPECT_EQ(seen, (std::vector<std::string>{"native 0", "ended"}));
}

// SDL gives finger positions as fractions of the window, so 0.25 of 320 is 80. Id 0 is the
// mouse's, so fingers 71, 72 and 73 become 1, 2 and 3. Lifting 71 frees id 1, which finger 74 then
// takes.
TEST_F(ApplicationTest, FingersAreTouchesFromOneOnAndFreedIdsAreReused) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    };
    std::vector<std::string> seen;
    auto sub = app.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        // One row for each event, pushed even when empty. An event sent for the unknown finger 99
        // would therefore show up as a sixth entry.
        std::string row;
        for (const Touch& t : static_cast<TouchEvent&>(e).touches())
            if (t.phase() == TouchPhase::Began || t.phase() == TouchPhase::Ended)
                row += (t.phase() == TouchPhase::Began ? "+" : "-") + std::to_string(t.id()) + "@" +
                       std::to_string(int(t.globalX()));
        seen.push_back(row);
    });
    app.handleEvent(finger(SDL_FINGERDOWN, 71, 0.25f, 0.5f));
    app.handleEvent(finger(SDL_FINGERDOWN, 72, 0.5f, 0.5f));
    app.handleEvent(finger(SDL_FINGERDOWN, 73, 0.75f, 0.5f));
    EXPECT_EQ(app.touches().activeTouches(), 3);
    app.handleEvent(finger(SDL_FINGERUP, 71, 0.25f, 0.5f));
    app.handleEvent(finger(SDL_FINGERDOWN, 74, 0.0f, 0.5f));
    app.handleEvent(finger(SDL_FINGERUP, 99, 0.0f, 0.5f));  // never went down: ignored
    EXPECT_EQ(seen, (std::vector<std::string>{"+1@80", "+2@160", "+3@240", "-1@80", "+1@0"}));
}

// The second touch is the pointer mirrored through the point of the press. Pressed at (100, 100)
// and dragged to (120, 90), it lies at 2 * 100 - 120 = 80 and 2 * 100 - 90 = 110. Both touches
// begin on the same point and both must be up after the release.
TEST_F(ApplicationTest, RightDragSimulatesAMirroredSecondTouch) {
    std::vector<std::string> seen;
    auto sub = app.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        for (const Touch& t : static_cast<TouchEvent&>(e).touches())
            if (t.phase() != TouchPhase::Stationary)
                seen.push_back(std::to_string(t.id()) + "@" + std::to_string(int(t.globalX())) + "," +
                               std::to_string(int(t.globalY())));
    });
    app.handleEvent(rightButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    app.handleEvent(mouse(SDL_MOUSEMOTION, 120, 90, SDL_BUTTON_RMASK));
    app.handleEvent(rightButton(SDL_MOUSEBUTTONUP, 120, 90));
    EXPECT_EQ(seen, (std::vector<std::string>{"0@100,100", "100@100,100", "0@120,90", "100@80,110",
                                              "0@120,90", "100@80,110"}));
    EXPECT_FALSE(app.touches().isDown(0));
    EXPECT_FALSE(app.touches().isDown(Application::MIRRORED_TOUCH_ID));
}

// Goes through SDL's queue and a whole frame, since the cursor is looked at as the result of a
// frame and not of a single event.
TEST_F(ApplicationTest, HandCursorFollowsTheHoveredObject) {
    box->setUseHandCursor(true);
    SDL_Event over = mouse(SDL_MOUSEMOTION, 60, 60);
    SDL_PushEvent(&over);
    app.frame(1.0 / 60);
    EXPECT_TRUE(app.handCursorShown());
    SDL_Event away = mouse(SDL_MOUSEMOTION, 300, 200);
    SDL_PushEvent(&away);
    app.frame(1.0 / 60);
    EXPECT_FALSE(app.handCursorShown());
}

TEST(ApplicationWindow, OpensAWindowAndTakesACustomArrowCursor) {
    Application app(Application::Options{160, 120, false, false});
    ASSERT_NE(app.window(), nullptr);
    EXPECT_FALSE(app.backend().isHeadless());
    // The dummy video driver has no cursors; where one can be made it must be the current one.
    if (app.setArrowCursor(Bitmap(8, 8, 0xFFFFFFFF), 2, 2)) {
        EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    }
    app.frame(1.0 / 60);
    EXPECT_EQ(app.screenshot().width(), 160);
    // An empty bitmap must be refused whether or not the video driver can make cursors, so this
    // stands outside the condition above.
    EXPECT_FALSE(app.setArrowCursor(Bitmap(), 0, 0));
}

// The program's cursor comes as an encoded picture: decoded in a window only, and bytes that are no
// picture keep the system's arrow.
TEST(ApplicationWindow, ACursorPictureIsTakenInAWindowOnly) {
    std::vector<uint8_t> png = ImageCodec::encodePng(Bitmap(32, 32, 0xFFF4E1C1));
    std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    {
        // The same good picture is used here as in the window below, so the refusal can come from
        // the missing window alone. The inner scope ends this app before the next one starts.
        Application headless(Application::Options{160, 120, true});
        EXPECT_FALSE(headless.setArrowCursorPicture(png, 2, 2));
    }
    Application app(Application::Options{160, 120, false, false});
    ASSERT_NE(app.window(), nullptr);
    // Junk is tried twice: here while the system's arrow is current, and again once a custom
    // cursor is in place. A failed decode must leave either one as it was.
    EXPECT_FALSE(app.setArrowCursorPicture(junk, 2, 2));
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    // The dummy video driver has no cursors; where one can be made it must be the current one.
    if (app.setArrowCursorPicture(png, 2, 2)) {
        EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
        EXPECT_FALSE(app.setArrowCursorPicture(junk, 2, 2));
        EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "a bad picture keeps the cursor as it is";
    }
}

TEST(ApplicationWindow, FullScreenStatesBecomeTheWindowsFullScreenFlag) {
    Application app(Application::Options{160, 120, false, false});
    ASSERT_NE(app.window(), nullptr);
    struct Row {
        FullScreenState state;
        bool fullScreen;
    };
    // Normal stands after each full-screen state, so both states are entered from a plain window
    // and left again.
    const Row rows[] = {{FullScreenState::FullScreenInteractive, true},
                        {FullScreenState::Normal, false},
                        {FullScreenState::FullScreen, true},
                        {FullScreenState::Normal, false}};
    for (const Row& row : rows) {
        // The stage just holds the state; the window's flag is read after a frame has passed.
        app.stage().setFullScreenState(row.state);
        app.frame(1.0 / 60);
        // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit and includes that of
        // SDL_WINDOW_FULLSCREEN. Comparing with the whole mask keeps a partial match from counting
        // as true.
        bool flag = (SDL_GetWindowFlags(app.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                    SDL_WINDOW_FULLSCREEN_DESKTOP;
        EXPECT_EQ(flag, row.fullScreen) << static_cast<int>(row.state);
    }
}

TEST_F(ApplicationTest, StatsBoxShowsOverTheFrameOnlyWhenAsked) {
    app.stage().setBackgroundColor(0x808080);
    app.frame(1.0 / 60);
    // The pixel (2, 2) is clear of the fixture's box, so it shows the grey background until the
    // stats cover it. The draw count is also taken before they are on, as the number to compare
    // with later.
    uint32_t background = app.screenshot().getPixel(2, 2);
    int stageCalls = app.stats().drawCalls();
    app.stage().setShowStats(true);
    // Forty frames of 1/60 s are about 0.67 s of frame time, by which the text must show the rate.
    // The rate comes from the time passed to frame, so the result doesn't depend on the machine's
    // speed.
    for (int i = 0; i < 40; ++i) app.frame(1.0 / 60);
    EXPECT_EQ(app.stats().text(), "FPS 60  DRAW " + std::to_string(stageCalls));
    EXPECT_NE(app.screenshot().getPixel(2, 2), background) << "the dark box covers the top-left corner";
    EXPECT_EQ(app.stats().drawCalls(), stageCalls) << "the box's own draw is not counted";
    app.stage().setShowStats(false);
    app.frame(1.0 / 60);
    EXPECT_EQ(app.screenshot().getPixel(2, 2), background);
}

TEST_F(ApplicationTest, WindowPixelsMapOntoTheStage) {
    // Without the factor of 2 the press at (30, 30) would miss the box, which starts at 50, and no
    // phases would be seen.
    app.stage().setStageSize(640, 480);  // a stage twice the window's size
    auto seen = phasesOn(*box, {mouse(SDL_MOUSEBUTTONDOWN, 30, 30), mouse(SDL_MOUSEBUTTONUP, 30, 30)});
    EXPECT_EQ(seen.size(), 2u) << "window (30, 30) is stage (60, 60), inside the box";
}

// A window of another shape than the stage shows the whole stage, its shape kept, with bars on the
// window's longer side; presses map through the same area, and one on a bar lies off the stage.
TEST_F(ApplicationTest, AResizedWindowKeepsTheStagesShapeWithBarsOnTheLongerSide) {
    struct Row {
        int windowWidth, windowHeight;
        SDL_Rect area;         // where the 320 x 240 stage shows
        int pressX, pressY;    // a window point
        float stageX, stageY;  // the stage point it maps to
    } rows[] = {
        {320, 240, {0, 0, 320, 240}, 160, 120, 160, 120},
        {640, 240, {160, 0, 320, 240}, 160, 120, 0, 120},  // wider: bars left and right
        {640, 240, {160, 0, 320, 240}, 480, 240, 320, 240},
        {640, 240, {160, 0, 320, 240}, 100, 120, -60, 120},  // on the left bar
        {320, 480, {0, 120, 320, 240}, 160, 120, 160, 0},    // taller: bars above and below
        {640, 960, {0, 240, 640, 480}, 320, 480, 160, 120},
        {1000, 500, {166, 0, 667, 500}, 500, 250, 160, 120},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.windowWidth) + "x" + std::to_string(row.windowHeight));
        // The area is checked on its own first, then through a size event and a press, so a wrong
        // row tells the layout from the touch mapping.
        SDL_Rect area = SdlRenderBackend::fitted(320, 240, row.windowWidth, row.windowHeight);
        EXPECT_EQ(area.x, row.area.x);
        EXPECT_EQ(area.y, row.area.y);
        EXPECT_EQ(area.w, row.area.w);
        EXPECT_EQ(area.h, row.area.h);
        app.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, row.windowWidth, row.windowHeight));
        // No row expects a point near this one, so a press that starts no touch fails the
        // comparison. A press on a bar must start one too.
        Point seen{-1000, -1000};
        auto sub = app.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
            for (const Touch& t : static_cast<TouchEvent&>(e).touches())
                if (t.phase() == TouchPhase::Began) seen = {t.globalX(), t.globalY()};
        });
        app.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, row.pressX, row.pressY));
        // The touch must be up before the next row, whose press would otherwise not begin a new
        // one.
        app.handleEvent(mouse(SDL_MOUSEBUTTONUP, row.pressX, row.pressY));
        // Whole window pixels don't map to whole stage points: in the last row (500 - 166) * 320 /
        // 667 is 160.24, not 160.
        EXPECT_NEAR(seen.x, row.stageX, 0.5f);
        EXPECT_NEAR(seen.y, row.stageY, 0.5f);
    }
}

// Frames keep to the stage's frame rate on the clock: a frame that ends early waits for its turn,
// a late one waits not at all, and one far behind starts the count again.
TEST(ApplicationPacing, FramesWaitForTheirTurnOnTheClock) {
    Application app(Application::Options{160, 120, true});
    ManualClock clock;
    std::vector<double> work(60, 0.005);
    // After 30 ms and the next frame's 5 ms the clock is at 35 ms, counted from the start of the
    // slow frame, still past two periods (33.3 ms). One more frame ends at 40 ms, before 50 ms,
    // and waits again, so this delay is caught up.
    work[20] = 0.030;  // a slow frame: the next is due at once
    work[40] = 0.200;  // far behind
    std::vector<double> waits;
    // Takes the place of a real sleep. The clock moves only here and in the frame listener, so the
    // test runs at once and gives the same times on each run.
    app.setFrameWait([&](double seconds) {
        waits.push_back(seconds);
        clock.advance(seconds);
    });
    // The frame counter still holds the number of finished frames here, so it is the current
    // frame's index into work. Quitting on the last index also keeps the index within the vector.
    auto sub = app.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        clock.advance(work[app.frames()]);
        if (app.frames() + 1 == work.size()) app.requestQuit();
    });
    app.run(clock);
    ASSERT_EQ(app.frames(), work.size());
    const double period = 1.0 / 60;
    // A lower bound, as the late frames need not call the wait at all.
    ASSERT_GE(waits.size(), 50u);
    EXPECT_NEAR(waits.front(), period - 0.005, 1e-6);
    for (double w : waits) EXPECT_LE(w, period + 1e-9);
    // 60 frames take a second, but for the frame far behind, whose lateness is not made up.
    EXPECT_NEAR(clock.applicationSeconds(), 60 * period + 0.200 - period, 1e-3);
}

TEST_F(ApplicationTest, KeysReachTheStageWithTheGameCodes) {
    std::vector<uint32_t> codes;
    auto sub = app.stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        codes.push_back(static_cast<KeyboardEvent&>(e).keyCode());
    });
    app.handleEvent(key(SDLK_BACKQUOTE));
    app.handleEvent(key(SDLK_RETURN));
    app.handleEvent(key(SDLK_a));
    // The codes are not SDL's symbols: SDLK_a is 97 and arrives as 65, the code of the capital
    // letter.
    EXPECT_EQ(codes, (std::vector<uint32_t>{192, 13, 65}));
}

TEST_F(ApplicationTest, WheelGoesToTheObjectUnderThePointer) {
    std::vector<float> deltas;
    auto sub = box->addEventListener(
        WheelEvent::MOUSE_WHEEL, [&](Event& e) { deltas.push_back(static_cast<WheelEvent&>(e).delta()); });
    // The wheel event built below has no position, so this motion is what puts the pointer on the
    // box.
    app.handleEvent(mouse(SDL_MOUSEMOTION, 60, 60));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Both the whole and the precise step are set, so the expected delta is the same whichever of
    // them is read. The sign must come through unchanged.
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    app.handleEvent(wheel);
    EXPECT_EQ(deltas, (std::vector<float>{-1}));
}

TEST_F(ApplicationTest, WindowEventsResizeActivateAndLoseTextures) {
    std::vector<std::string> log;
    app.setOnActivate([&] { log.push_back("activate"); });
    app.setOnDeactivate([&] { log.push_back("deactivate"); });
    auto sub = app.stage().addEventListener(Event::RESIZE, [&](Event& e) {
        auto& r = static_cast<ResizeEvent&>(e);
        log.push_back("resize " + std::to_string(r.width()) + "x" + std::to_string(r.height()));
    });
    app.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    app.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    app.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    app.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    app.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Minimizing and losing the focus both count as deactivation, and restoring and gaining the
    // focus both as activation.
    EXPECT_EQ(log, (std::vector<std::string>{"resize 800x600", "deactivate", "activate", "deactivate",
                                             "activate"}));
    EXPECT_EQ(app.stage().nativeWidth(), 800);

    // After a render reset the next frame uploads every texture again.
    auto image = std::make_shared<Image>(Texture::fromBitmap(Bitmap(8, 8, 0xFF00FF00)));
    image->setPosition(200, 150);
    app.stage().addChild(image);
    app.frame(1.0 / 60);
    // The image's is the one texture: the box on the stage is a plain quad and adds none.
    // Asserted, because the count after the reset means nothing without it.
    ASSERT_EQ(app.backend().textureCount(), 1);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    app.handleEvent(reset);
    app.frame(1.0 / 60);
    EXPECT_FALSE(app.backend().texturesLost()) << "the painter must have collected the loss";
    EXPECT_EQ(app.backend().textureCount(), 1) << "the old texture released, the new one made";
    EXPECT_EQ(app.screenshot().getPixel(204, 154), 0xFF00FF00u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Read before the quit event, to show that none of the earlier window and reset events asks
    // for a quit.
    EXPECT_FALSE(app.quitRequested());
    app.handleEvent(quit);
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(ApplicationTest, FrameRunsInputThenPollsThenJugglerThenEnterFrameThenRenders) {
    std::vector<std::string> order;
    auto keySub =
        app.stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { order.push_back("input"); });
    auto enterSub =
        box->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("enter frame"); });
    // The first poll's id is kept to remove it later; the second must keep running after that, in
    // its place in the order.
    auto pollId = app.addPoll([&] { order.push_back("poll"); });
    app.addPoll([&] { order.push_back("second poll"); });
    // A delay of 0 falls due in the next frame and fires once, so "juggler" is missing from the
    // second frame's list.
    app.stage().juggler().add(std::make_shared<DelayedCall>([&] { order.push_back("juggler"); }, 0.0));
    SDL_Event k = key(SDLK_SPACE);
    ASSERT_EQ(SDL_PushEvent(&k), 1) << "fixture: SDL's event queue must work headless";
    app.frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "poll", "second poll", "juggler", "enter frame"}));

    app.removePoll(pollId);
    order.clear();
    app.frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"second poll", "enter frame"}));
    EXPECT_EQ(app.frames(), 2u);

    Bitmap shot = app.screenshot();
    ASSERT_EQ(shot.width(), 320);
    // The middle of the box. Its colour was given without alpha and reads back opaque.
    EXPECT_EQ(shot.getPixel(100, 100), 0xFFFF0000u) << "the box is drawn";
}

TEST_F(ApplicationTest, PressesMoveTheTextFocusAndTextGoesToTheFocusedInput) {
    auto input = std::make_shared<TextInput>();
    // The input covers (200, 10) up to (300, 40), clear of the box, so a press at (210, 20)
    // reaches the input and one at (60, 60) the box.
    input->setSize(100, 30);
    input->setPosition(200, 10);
    app.stage().addChild(input);
    app.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 210, 20));
    app.handleEvent(mouse(SDL_MOUSEBUTTONUP, 210, 20));
    ASSERT_TRUE(input->hasFocus());
    EXPECT_TRUE(app.stage().softKeyboardOpen());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array; snprintf with its size bounds the copy and ends it with a
    // zero.
    std::snprintf(text.text.text, sizeof(text.text.text), "hi");
    app.handleEvent(text);
    // Backspace comes as a key, not as text, and must reach the focused input as well: "hi"
    // becomes "h".
    app.handleEvent(key(SDLK_BACKSPACE));
    EXPECT_EQ(input->text(), "h");
    // No release follows: the press alone must take the focus away and close the keyboard.
    app.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 60, 60));
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(app.stage().softKeyboardOpen());
}

// Each device the window offers, shown in a window that fits 1024 x 768: the stage is the device's
// whole screen, a press maps onto it, a resize keeps the device's pixels per window pixel, and the
// screenshot is what the window shows.
TEST(ApplicationDevice, TheStageIsTheDevicesScreenWhateverTheWindow) {
    struct Row {
        const char* device;
        int windowWidth, windowHeight;
    } rows[] = {
        {"tablet", 1024, 768},
        {"phone", 1024, 576},
        {"small-tablet", 1024, 600},
        {"pc", 1024, 768},
    };
    // A device added to the profiles without a row here fails at once and doesn't go untested.
    ASSERT_EQ(std::size(rows), DeviceProfile::all().size()) << "a device without a row";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        const DeviceProfile* device = DeviceProfile::find(row.device);
        ASSERT_NE(device, nullptr);
        // The window size comes from the device's screen, and headless is set afterwards, since
        // fitting takes sizes only.
        Application::Options options =
            Application::Options::fitting(device->screenWidth, device->screenHeight);
        EXPECT_EQ(options.width, row.windowWidth);
        EXPECT_EQ(options.height, row.windowHeight);
        options.headless = true;
        Application app(options);
        Stage& stage = app.stage();
        EXPECT_EQ(stage.stageWidth(), device->screenWidth);
        EXPECT_EQ(stage.stageHeight(), device->screenHeight);
        EXPECT_EQ(stage.nativeWidth(), device->screenWidth);
        EXPECT_EQ(stage.viewport().width, static_cast<float>(device->screenWidth));

        // A box in the screen's lower right corner, pressed at the window's lower right corner.
        auto corner = std::make_shared<Quad>(64, 64, 0x00FF00);
        corner->setPosition(static_cast<float>(device->screenWidth - 64),
                            static_cast<float>(device->screenHeight - 64));
        stage.addChild(corner);
        int presses = 0;
        auto sub = corner->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
            for (const Touch& t : static_cast<TouchEvent&>(e).getTouches(corner.get()))
                presses += t.phase() == TouchPhase::Began;
        });
        // Four window pixels in from the corner fall within the 64-pixel box as long as the screen
        // is less than 16 times the window's size.
        app.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, row.windowWidth - 4, row.windowHeight - 4));
        app.handleEvent(mouse(SDL_MOUSEBUTTONUP, row.windowWidth - 4, row.windowHeight - 4));
        EXPECT_EQ(presses, 1) << "the window's corner is the screen's";

        app.frame(1.0 / 60);
        // The raw pixels are checked apart from the screenshot: both must have the window's size,
        // not the larger stage's.
        Bitmap drawn = app.backend().readPixels();
        EXPECT_EQ(drawn.width(), row.windowWidth) << "the frame is drawn at the window's size";
        EXPECT_EQ(drawn.height(), row.windowHeight);
        Bitmap shot = app.screenshot();
        EXPECT_EQ(shot.width(), row.windowWidth);
        EXPECT_EQ(shot.height(), row.windowHeight);
        EXPECT_EQ(shot.getPixel(row.windowWidth - 2, row.windowHeight - 2), 0xFF00FF00u);

        // Doubling the window's width alone doubles the native width in device pixels and leaves
        // the height, so the pixels per window pixel stay the same.
        app.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, row.windowWidth * 2, row.windowHeight));
        EXPECT_EQ(stage.nativeWidth(), device->screenWidth * 2);
        EXPECT_EQ(stage.nativeHeight(), device->screenHeight);
    }
}

// One factor serves both sides and is at most 1. For 1536 x 2048 the ratios are 0.667 and 0.375;
// the smaller gives 576 x 768. An 800 x 600 screen already fits and isn't enlarged, and an empty
// screen still gets a window of 1 x 1.
TEST(ApplicationDevice, AWindowForAScreenIsNeverLargerThanTheScreen) {
    struct Row {
        int screenWidth, screenHeight, maxWidth, maxHeight, width, height;
    } rows[] = {
        {800, 600, 1024, 768, 800, 600},   {2048, 1536, 1024, 768, 1024, 768},
        {1536, 2048, 1024, 768, 576, 768}, {2560, 1600, 1024, 768, 1024, 640},
        {0, 0, 1024, 768, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.screenWidth) + "x" + std::to_string(row.screenHeight));
        auto options =
            Application::Options::fitting(row.screenWidth, row.screenHeight, row.maxWidth, row.maxHeight);
        EXPECT_EQ(options.width, row.width);
        EXPECT_EQ(options.height, row.height);
    }
}

}  // namespace
}  // namespace rt
