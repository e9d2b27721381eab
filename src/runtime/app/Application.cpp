#include "runtime/app/Application.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "runtime/app/KeyMapping.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/Painter.h"
#include "runtime/text/TextInput.h"
#include "runtime/tween/Clock.h"

namespace rt {

namespace {

// The object counts as inside itself; a null object, as from a hit test that found nothing, is
// inside nothing.
bool isInside(const DisplayObject* object, const DisplayObject* ancestor) {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Returns the nearest text field at or above the object, so a press on a part inside a field
// counts as a press on the field.
TextInput* textInputAt(DisplayObject* object) {
    for (DisplayObject* o = object; o; o = o->parent())
        if (auto* input = dynamic_cast<TextInput*>(o)) return input;
    return nullptr;
}

}  // namespace

Application::Options Application::Options::fitting(int screenWidth, int screenHeight, int maxWidth,
                                                   int maxHeight) {
    Options options;
    options.screenWidth = std::max(screenWidth, 1);
    options.screenHeight = std::max(screenHeight, 1);
    // The 1.0 keeps a small screen from being enlarged. A 1536 x 2048 screen in at most 1200 x
    // 1000 gives min(1, 0.781, 0.488) = 0.488, so the window is 750 x 1000 and keeps the screen's
    // proportions.
    double fit = std::min({1.0, static_cast<double>(std::max(maxWidth, 1)) / options.screenWidth,
                           static_cast<double>(std::max(maxHeight, 1)) / options.screenHeight});
    options.width = std::max(1, static_cast<int>(std::lround(options.screenWidth * fit)));
    options.height = std::max(1, static_cast<int>(std::lround(options.screenHeight * fit)));
    return options;
}

Application::Application(const Options& options) : _frameRate(std::max(options.frameRate, 1)) {
    int w = std::max(options.width, 1), h = std::max(options.height, 1);
    int sw = options.screenWidth > 0 ? options.screenWidth : w;
    int sh = options.screenHeight > 0 ? options.screenHeight : h;
    _headlessWidth = w;
    _headlessHeight = h;
    // Stage units per window unit, fixed for the life of the application: 1536 / 750 = 2.048 in
    // the case above, and 1 when no screen size is given. A resized window changes the stage size
    // by this ratio.
    _screenPerWindowX = static_cast<double>(sw) / w;
    _screenPerWindowY = static_cast<double>(sh) / h;
    // By default SDL can make mouse events out of touches, and touches out of mouse events on some
    // platforms; one press would then arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    _sdlSystems = options.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_InitSubSystem(_sdlSystems) != 0)
        throw std::runtime_error(std::string("[Application] cannot start SDL: ") + SDL_GetError());
    try {
        if (options.headless) {
            _backend = SdlRenderBackend::headless();
        } else {
            _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!_window)
                throw std::runtime_error(std::string("[Application] cannot open a window: ") +
                                         SDL_GetError());
            _backend = SdlRenderBackend::forWindow(_window, options.vsync);
            // SDL may begin with text input on; it stays off until a text field opens the keyboard
            // through the hook below.
            SDL_StopTextInput();
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the window and the SDL
        // subsystems are given back here.
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(_sdlSystems);
        throw;
    }
    openAudio(options.headless);
    _overlay = std::make_unique<StatsOverlay>(*_backend);
    // Filters render their objects offscreen on the software renderer.
    Painter::setDefaultOffscreenFactory([] { return createSoftwareBackend(); });
    _stage = std::make_unique<Stage>(sw, sh);
    _stage->setNativeSize(sw, sh);
    _stage->setViewport({0, 0, static_cast<float>(sw), static_cast<float>(sh)});
    _touches = std::make_unique<TouchProcessor>(*_stage);
    // The cursor is chosen after the events are handled, so it fits the newest pointer position.
    _stage->setInputHook([this](double) {
        pumpEvents();
        updateCursor();
    });
    _stage->setNetworkHook([this](double) {
        // Hooks added or removed by a hook take effect next frame.
        std::vector<Poll> polls = _polls;
        for (const Poll& poll : polls)
            if (poll.fn) poll.fn();
        _audio.poll();
    });
    // The hook belongs to the TextInput class, not to one field, and captures this application, so
    // it must be cleared before the application goes. The stage learns of the keyboard in headless
    // runs too; only the SDL calls are left out.
    TextInput::setKeyboardHook([this](bool open, Rect bounds) {
        _stage->setSoftKeyboardOpen(open);
        if (headless()) return;
        if (open) {
            SDL_Rect rect{static_cast<int>(bounds.x), static_cast<int>(bounds.y),
                          static_cast<int>(bounds.width), static_cast<int>(bounds.height)};
            SDL_SetTextInputRect(&rect);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
}

// Sound is never a reason to fail the start. The order is the usual device, then SDL's dummy
// driver, then no device at all; _audioNote records why nothing is heard. A headless run opens a
// device only if the environment names a driver.
void Application::openAudio(bool headless) {
    const char* named = SDL_getenv("SDL_AUDIODRIVER");
    if (headless && !(named && *named)) {
        _audioNote = "no audio device in a headless run (SDL_AUDIODRIVER names none): sound is mixed unheard";
        return;
    }
    if (_audio.openDevice()) {
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && std::string_view(driver) == "dummy")
            _audioNote = "sound on SDL's dummy audio driver: nothing is heard";
        return;
    }
    // Taken before the second attempt, whose own error could replace it.
    std::string why = _audio.lastError();
    // The override priority is needed because SDL otherwise lets an SDL_AUDIODRIVER environment
    // variable win over the hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (_audio.openDevice())
        _audioNote = why + "; sound plays on SDL's dummy audio driver: nothing is heard";
    else
        _audioNote = why + "; no audio driver either: sound is mixed unheard";
}

Application::~Application() {
    // First of all, so that a text field closing during the teardown cannot call into a
    // half-destroyed application.
    TextInput::setKeyboardHook(nullptr);
    // The default cursor is selected before the application's own cursors are freed, as one of
    // them may be in use.
    if (_window) SDL_SetCursor(SDL_GetDefaultCursor());
    if (_arrowCursor) SDL_FreeCursor(_arrowCursor);
    if (_handCursor) SDL_FreeCursor(_handCursor);
    // The touch processor refers to the stage and the overlay to the backend, so each goes before
    // what it refers to; the backend goes before the window it draws in. Leaving SDL comes last.
    _touches.reset();
    if (_stage) _stage->releasePainter();
    _stage.reset();
    _overlay.reset();
    _backend.reset();
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(_sdlSystems);
}

Application::PollId Application::addPoll(std::function<void()> poll) {
    // Ids count up and are not handed out again, so removing an id twice cannot hit a newer poll.
    PollId id = _nextPoll++;
    _polls.push_back({id, std::move(poll)});
    return id;
}

void Application::removePoll(PollId id) {
    std::erase_if(_polls, [id](const Poll& p) { return p.id == id; });
}

int Application::windowWidth() const {
    // These sizes stand without a window; with one, SDL overwrites both.
    int ww = _headlessWidth, wh = _headlessHeight;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    return ww;
}

int Application::windowHeight() const {
    int ww = _headlessWidth, wh = _headlessHeight;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    return wh;
}

int Application::shownWidth() const {
    // Goes back from stage to window units: a stage 1536 wide at 2.048 units per window unit is
    // shown 750 wide.
    return std::max(1, static_cast<int>(std::lround(_stage->stageWidth() / _screenPerWindowX)));
}

int Application::shownHeight() const {
    return std::max(1, static_cast<int>(std::lround(_stage->stageHeight() / _screenPerWindowY)));
}

Bitmap Application::screenshot() {
    Bitmap frame = _backend->readPixels();
    int w = shownWidth(), h = shownHeight();
    // The pixels read back can differ from the shown size, as on a high-density display, and are
    // scaled to it. An empty picture is passed on as it is.
    if (frame.empty() || (frame.width() == w && frame.height() == h)) return frame;
    return frame.scaled(w, h);
}

Point Application::toStage(float windowX, float windowY) const {
    int sw = _stage->stageWidth(), sh = _stage->stageHeight();
    // The stage may fill only part of the window, so the offset of that part comes off first. With
    // an area 750 wide starting at 125 and a stage 1536 wide, window x 500 becomes 375 * 1536 /
    // 750 = 768. Points beside the area give coordinates outside the stage.
    SDL_Rect area = SdlRenderBackend::fitted(sw, sh, windowWidth(), windowHeight());
    return {(windowX - area.x) * sw / area.w, (windowY - area.y) * sh / area.h};
}

Point Application::mirror(Point p) const {
    // Reflects the point through the pinch centre: with the centre at x 100, a pointer at 130 has
    // its partner at 70. Call it only while _pinchCentre is set.
    return {2 * _pinchCentre->x - p.x, 2 * _pinchCentre->y - p.y};
}

Point Application::fingerToStage(float x, float y) const {
    // SDL gives finger positions as fractions of the window, 0 to 1, so they are scaled to window
    // units first.
    return toStage(x * windowWidth(), y * windowHeight());
}

int Application::fingerId(SDL_FingerID finger, bool create) {
    for (const auto& [sdl, id] : _fingers)
        if (sdl == finger) return id;
    if (!create) return -1;
    // Touch 0 is the mouse, so fingers start at 1 and take the lowest free number: with 1 and 3
    // down, a new finger gets 2. An unknown finger gives -1 unless create is set.
    int id = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    _fingers.emplace_back(finger, id);
    return id;
}

// Moves the keyboard focus before the touch itself is delivered. The old field lets go before the
// new one takes over, and a press inside the focused field does not clear it.
void Application::pointerPressed(Point p) {
    TextInput* focused = TextInput::focused();
    DisplayObject* hit = _stage->hitTest(p);
    if (focused && !isInside(hit, focused)) focused->clearFocus();
    if (TextInput* input = textInputAt(hit)) input->setFocus();
}

void Application::handleEvent(const SDL_Event& e) {
    _backend->handleEvent(e);
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            _mouse = toStage(e.motion.x, e.motion.y);
            // Pointer 0 being down makes the motion a drag; otherwise it is only a hover.
            if (_touches->isDown(0)) {
                _touches->pointerMove(0, _mouse);
                if (_pinchCentre && _touches->isDown(MIRRORED_TOUCH_ID))
                    _touches->pointerMove(MIRRORED_TOUCH_ID, mirror(_mouse));
            } else {
                _touches->mouseHover(_mouse);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // While one button holds pointer 0 down, a press of another is ignored, so a gesture
            // cannot start twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || _touches->isDown(0)) break;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            _mouse = toStage(e.button.x, e.button.y);
            pointerPressed(_mouse);
            _touches->pointerDown(0, _mouse);
            // The right button plays a two-finger gesture with the mouse: a second touch starts on
            // the same spot and then moves as the mirror image of the pointer.
            if (e.button.button == SDL_BUTTON_RIGHT) {
                _pinchCentre = _mouse;
                _touches->pointerDown(MIRRORED_TOUCH_ID, _mouse);
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Only the button that began the gesture ends it: during a pinch, letting go of the
            // left button does nothing.
            bool mirrored = _pinchCentre.has_value();
            if (e.button.button != (mirrored ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT)) break;
            _mouse = toStage(e.button.x, e.button.y);
            if (_touches->isDown(0)) _touches->pointerUp(0, _mouse);
            if (mirrored && _touches->isDown(MIRRORED_TOUCH_ID))
                _touches->pointerUp(MIRRORED_TOUCH_ID, mirror(_mouse));
            // Cleared only now, since mirror() reads it for the release above.
            _pinchCentre.reset();
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float delta = e.wheel.preciseY;
            // SDL reports the opposite sign when the system scrolls in the flipped direction; this
            // gives both settings one meaning.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (delta != 0) _touches->wheel(delta, _mouse);
            break;
        }
        case SDL_FINGERDOWN: {
            Point p = fingerToStage(e.tfinger.x, e.tfinger.y);
            pointerPressed(p);
            _touches->pointerDown(fingerId(e.tfinger.fingerId, true), p);
            break;
        }
        case SDL_FINGERMOTION: {
            int id = fingerId(e.tfinger.fingerId, false);
            // Motion of a finger whose press was not seen is dropped, as is its release below.
            if (id > 0) _touches->pointerMove(id, fingerToStage(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = fingerId(e.tfinger.fingerId, false);
            if (id <= 0) break;
            _touches->pointerUp(id, fingerToStage(e.tfinger.x, e.tfinger.y));
            // The number becomes free only after the release has been delivered under it.
            std::erase_if(_fingers, [&](const auto& f) { return f.second == id; });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int code = KeyMapping::keyCode(e.key.keysym.sym);
            // Keys without a mapping are dropped, both for the field and for the stage.
            if (code == 0) break;
            SDL_Keycode sym = e.key.keysym.sym;
            // Made from the key, not from the typed text: the A key gives 97 with or without
            // Shift. Enter gives 13 and other keys outside 32..126 give 0. Typed characters reach
            // a field through SDL_TEXTINPUT instead.
            uint32_t charCode = sym >= 32 && sym < 127 ? static_cast<uint32_t>(sym) : (code == 13 ? 13u : 0u);
            Uint16 mod = e.key.keysym.mod;
            bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
            if (e.type == SDL_KEYDOWN) {
                // The focused field gets the key before the stage does; releases go to the stage
                // alone.
                if (TextInput* input = TextInput::focused()) input->keyDown(code);
                _touches->keyDown(static_cast<uint32_t>(code), charCode, shift, ctrl, alt);
            } else {
                _touches->keyUp(static_cast<uint32_t>(code), charCode, shift, ctrl, alt);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (TextInput* input = TextInput::focused()) input->insertText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // An empty size is ignored, so the stage keeps its last usable one.
                    if (e.window.data1 <= 0 || e.window.data2 <= 0) break;
                    _headlessWidth = e.window.data1;
                    _headlessHeight = e.window.data2;
                    _stage->setNativeSize(
                        std::max(1, static_cast<int>(std::lround(e.window.data1 * _screenPerWindowX))),
                        std::max(1, static_cast<int>(std::lround(e.window.data2 * _screenPerWindowY))));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    // Coming back from minimized can raise both events, so the callback may run
                    // twice for one return.
                    if (_onActivate) _onActivate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Releases may not reach a window that lost the focus, so touches in progress
                    // are ended here, and the pinch with them.
                    _touches->cancelAll();
                    _pinchCentre.reset();
                    if (_onDeactivate) _onDeactivate();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    _touches->mouseLeave();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// An empty picture, or a failure to make the cursor, brings back the default arrow and returns
// false. Without a window nothing happens.
bool Application::setArrowCursor(const Bitmap& image, int hotX, int hotY) {
    if (!_window) return false;
    SDL_Cursor* made = nullptr;
    if (!image.empty()) {
        // The surface borrows the bitmap's pixels without copying, at 4 bytes a pixel, so it must
        // not outlive the image; it is freed as soon as the cursor is made.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(image.data()), image.width(), image.height(), 32, image.width() * 4,
            SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            made = SDL_CreateColorCursor(surface, std::clamp(hotX, 0, image.width() - 1),
                                         std::clamp(hotY, 0, image.height() - 1));
            SDL_FreeSurface(surface);
        }
    }
    if (_arrowCursor) SDL_FreeCursor(_arrowCursor);
    _arrowCursor = made;
    // While the hand is shown the new arrow only waits; updateCursor() puts it up when the hand
    // goes.
    if (!_handShown) SDL_SetCursor(_arrowCursor ? _arrowCursor : SDL_GetDefaultCursor());
    return _arrowCursor != nullptr;
}

bool Application::setArrowCursorPicture(std::span<const uint8_t> encoded, int hotX, int hotY) {
    if (!_window) return false;
    Bitmap image;
    try {
        image = ImageCodec::decode(encoded);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the cursor picture could not be read: %s\n", e.what());
        return false;
    }
    // A picture that cannot be read or is empty leaves the present cursor alone, whereas an empty
    // bitmap given to setArrowCursor() would reset it.
    if (image.empty()) return false;
    return setArrowCursor(image, hotX, hotY);
}

void Application::updateCursor() {
    bool hand = _touches->wantsHandCursor();
    // SDL is called only when the wish changes, not on each frame.
    if (hand == _handShown) return;
    _handShown = hand;
    if (!_window) return;
    // The hand is made on first use; if SDL has none, the arrow is shown instead.
    if (hand && !_handCursor) _handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_Cursor* arrow = _arrowCursor ? _arrowCursor : SDL_GetDefaultCursor();
    SDL_SetCursor(hand && _handCursor ? _handCursor : arrow);
}

void Application::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void Application::frame(double seconds) {
    // The stage only states the mode it wants; the window follows at the start of the next frame,
    // once per change.
    if (_window && _stage->fullScreenState() != _fullScreenApplied) {
        _fullScreenApplied = _stage->fullScreenState();
        SDL_SetWindowFullscreen(
            _window, _fullScreenApplied == FullScreenState::Normal ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    _overlay->setVisible(_stage->showStats());
    _overlay->tick(seconds);
    // Headless frames are drawn at the size the window would show, not at the device's whole
    // screen (the stage scaled down as it is drawn).
    if (headless()) _stage->setFrameSize(shownWidth(), shownHeight());
    _stage->advanceFrame(seconds, _overlay.get());
    if (!_audio.hasDevice()) {
        // No device pulls the mixer: it is pulled here, so that sounds run on the frame clock.
        _handMix.resize(
            static_cast<size_t>(std::lround(std::clamp(seconds, 0.0, 0.25) * Sound::SAMPLE_RATE)) *
            Sound::CHANNELS);
        // The buffer holds one sample per channel for each audio frame, hence the division. The
        // 0.25 s cap above bounds its size after a long frame, and a zero step mixes nothing.
        if (!_handMix.empty()) _audio.mix(_handMix.data(), _handMix.size() / Sound::CHANNELS);
    }
    // Counts over the application's life, so the maxFrames of a second run() includes the frames
    // of the first.
    ++_frames;
}

void Application::run(Clock& clock, uint64_t maxFrames) {
    constexpr double HEADLESS_STEP = 1.0 / 60.0;
    const double period = 1.0 / _frameRate;
    // Vsync may be missing, or faster than the stage: each frame keeps to its turn on the clock.
    const bool paced = !headless() || maxFrames == 0;
    double last = clock.applicationSeconds();
    double due = last;
    while (!_quit && (maxFrames == 0 || _frames < maxFrames)) {
        double now = clock.applicationSeconds();
        // A fixed step makes a headless run independent of the machine's speed. With a window, a
        // long pause counts as 0.25 s at most, and a clock that went back counts as 0.
        double dt = headless() ? HEADLESS_STEP : std::clamp(now - last, 0.0, 0.25);
        last = now;
        frame(dt);
        // A headless run with a frame limit does not wait at all.
        if (!paced) continue;
        // The due time moves on by whole periods, not from the present moment, so a small delay is
        // made up. At 60 frames a second, a first frame that took 10 ms waits about 6.7 ms; if it
        // took 20 ms there is no wait, and the next is due at 33.3 ms all the same.
        due += period;
        double early = due - clock.applicationSeconds();
        if (early > 0) {
            if (_frameWait)
                _frameWait(early);
            else
                SDL_Delay(static_cast<Uint32>(early * 1000));
        } else if (early < -period) {
            // Far behind (a slow frame, a stop in a debugger): start counting again from now.
            due = clock.applicationSeconds();
        }
    }
}

}  // namespace rt
