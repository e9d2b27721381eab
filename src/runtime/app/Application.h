#pragma once

// The application shell: owns SDL's start-up, the window (resizable; none when headless), the
// render back end (SDL_Renderer in the window, the software renderer on a memory surface when
// headless), the stage and its touch processor, and drives the frame loop.
//
// One frame (`frame`): the SDL events waiting (`handleEvent` on each), then the poll hooks (network
// completions), then the stage's juggler, ENTER_FRAME and rendering. SDL events become:
//   - mouse: touch id 0; motion without a button is HOVER, the left button is the touch; the wheel
//     goes to the object under the pointer (+1 per notch away from the user);
//   - simulated multi-touch: a right-button drag is two touches, id 0 under the pointer and
//     MIRRORED_TOUCH_ID mirrored about the point where the drag began (a pinch);
//   - fingers: touch ids from 1 on (SDL's mouse events synthesised from them are ignored);
//   - keys: the game's key codes (KeyMapping) on the stage, and to the focused text input;
//     SDL_TEXTINPUT goes to the focused text input;
//   - a press outside the focused text input takes its focus away; a press on an input focuses it;
//   - window resize: the stage's native size (the stage raises RESIZE), the window's new size in
//     the device's pixels (see Options: the screen's pixels per window pixel stay as they began);
//   - focus gained or restored, focus lost or minimised: the activate and deactivate hooks (touches
//     are cancelled on deactivation);
//   - render resets: the back end reports lost textures and the painter uploads them again;
//   - quit: `quitRequested()`.
// With the stage's `showStats` the statistics box is drawn over the frame (StatsOverlay).
// The stage's full-screen state is applied to the window (desktop full screen) before each frame,
// and the pointer becomes a hand over objects that ask for it (after the input of each frame).
// The frame keeps the stage's shape in any window: it is shown as large as the window allows,
// centred, with black bars on the window's longer side, and window pixels map onto the stage
// through that same area (a press on a bar lies outside the stage).
//
// Frames are paced to the stage's frame rate (`Options::frameRate`): a frame that ends early waits
// for its turn, so a window without vsync (or with a faster one) does not spin a core. Endless
// headless runs are paced the same way; headless runs of a set number of frames are not.
//
// Sound: the application owns the audio engine. A window opens SDL's audio device; a headless run
// opens it only when SDL_AUDIODRIVER names a driver (SDL's "disk" driver writes what plays to a
// file). Where no device opens, the dummy driver takes its place; `audioNote()` says so in one
// line. Without any device the frame loop mixes by hand, so sounds still end on the frame clock.
//
// The stage stands for the device's full screen, which need not be the window's size: a tablet of
// 2048 x 1536 is shown in a window of 1024 x 768, its stage and native size staying 2048 x 1536, so
// that what the game lays out for the device's resolution (and its UI scale) fits the stage. A
// headless run draws its frames at the window's size (the stage scaled down as it is drawn), so a
// frame costs the pixels the window shows, not the device's.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/app/StatsOverlay.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchProcessor.h"
#include "runtime/render/SdlRenderBackend.h"

namespace rt {

class Clock;

class Application {
public:
    static constexpr int MIRRORED_TOUCH_ID = 100;

    struct Options {
        // The window (when headless, the size the screenshots are given at).
        int width = 1024;
        int height = 768;
        bool headless = false;
        bool vsync = true;
        std::string title = "Quillmere";
        // The device's screen in its own pixels: the stage's size and native size. 0 takes the
        // window's size.
        int screenWidth = 0;
        int screenHeight = 0;
        // The stage's frames per second, which the frame loop paces to.
        int frameRate = 60;

        // A window for a screen of `screenWidth` x `screenHeight`: the screen shrunk to fit within
        // `maxWidth` x `maxHeight` with its shape kept, never enlarged.
        static Options fitting(int screenWidth, int screenHeight, int maxWidth = 1024, int maxHeight = 768);
    };

    explicit Application(const Options& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Stage& stage() { return *_stage; }
    SdlRenderBackend& backend() { return *_backend; }
    const StatsOverlay& stats() const { return *_overlay; }
    TouchProcessor& touches() { return *_touches; }
    SDL_Window* window() const { return _window; }
    bool headless() const { return _window == nullptr; }
    // The stage's size in window pixels (what the window shows of it, bars left out).
    int shownWidth() const;
    int shownHeight() const;
    AudioEngine& audio() { return _audio; }
    // One line on the sound output when it is not a real device (the dummy driver, or none at all);
    // empty when sound goes to a device.
    const std::string& audioNote() const { return _audioNote; }

    // Hooks run once a frame after input, in the order added (network clients poll here).
    using PollId = uint64_t;
    PollId addPoll(std::function<void()> poll);
    void removePoll(PollId id);

    void setOnActivate(std::function<void()> hook) { _onActivate = std::move(hook); }
    void setOnDeactivate(std::function<void()> hook) { _onDeactivate = std::move(hook); }

    // One SDL event (tests feed synthetic ones here).
    void handleEvent(const SDL_Event& event);
    // One frame of `seconds`.
    void frame(double seconds);
    uint64_t frames() const { return _frames; }

    // Frames on the clock until quit, or until `maxFrames` frames when above 0. Headless runs step
    // a fixed 1/60 s each frame so that they are repeatable. A paced frame that ends early waits
    // (through `setFrameWait`, SDL_Delay by default) until the next frame is due on the clock.
    void run(Clock& clock, uint64_t maxFrames = 0);
    void setFrameWait(std::function<void(double seconds)> wait) { _frameWait = std::move(wait); }
    bool quitRequested() const { return _quit; }
    void requestQuit() { _quit = true; }

    // The mouse pointer (window only): an image with its hot spot stands for both the "auto" and
    // the "arrow" cursors; an empty image brings the system's arrow back. False when no custom
    // cursor could be made (headless, or a video driver without cursors).
    bool setArrowCursor(const Bitmap& image, int hotX, int hotY);
    // The same from an encoded picture (PNG), decoded only in a window; bytes that do not decode
    // keep the cursor as it is. False when no custom cursor was made.
    bool setArrowCursorPicture(std::span<const uint8_t> encoded, int hotX, int hotY);
    // True while the hand cursor is shown (the hovered object or an ancestor asks for it).
    bool handCursorShown() const { return _handShown; }

    // The pixels of the last frame as the window shows them: shrunk by the device's pixels per
    // window pixel (a 2048 x 1536 frame of a tablet in a 1024 x 768 window gives 1024 x 768).
    Bitmap screenshot();
    // The window's size (when headless, the size the options gave, changed by resize events).
    int windowWidth() const;
    int windowHeight() const;

private:
    Point toStage(float windowX, float windowY) const;
    void openAudio(bool headless);
    Point fingerToStage(float x, float y) const;
    Point mirror(Point p) const;
    void pumpEvents();
    void pointerPressed(Point p);
    void updateCursor();
    int fingerId(SDL_FingerID finger, bool create);

    Uint32 _sdlSystems = 0;
    SDL_Cursor* _arrowCursor = nullptr;
    SDL_Cursor* _handCursor = nullptr;
    bool _handShown = false;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderBackend> _backend;
    std::unique_ptr<StatsOverlay> _overlay;  // between the stage and the back end
    std::unique_ptr<Stage> _stage;
    std::unique_ptr<TouchProcessor> _touches;
    struct Poll {
        PollId id;
        std::function<void()> fn;
    };
    std::vector<Poll> _polls;
    PollId _nextPoll = 1;
    std::vector<std::pair<SDL_FingerID, int>> _fingers;
    std::function<void()> _onActivate, _onDeactivate;
    Point _mouse;
    // The window's size when there is none, and the device's pixels per window pixel.
    int _headlessWidth = 1, _headlessHeight = 1;
    double _screenPerWindowX = 1, _screenPerWindowY = 1;
    std::optional<Point> _pinchCentre;
    int _frameRate = 60;
    std::function<void(double)> _frameWait;
    AudioEngine _audio;
    std::string _audioNote;
    std::vector<float> _handMix;
    FullScreenState _fullScreenApplied = FullScreenState::Normal;
    bool _quit = false;
    uint64_t _frames = 0;
};

}  // namespace rt
