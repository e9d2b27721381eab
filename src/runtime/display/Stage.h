#pragma once

// The root of the display list. It has a stage size (the coordinate space the game lays out in), a
// native size (the window's pixels) kept apart, a viewport on the native surface, a background
// colour and a content scale factor. `setNativeSize` raises RESIZE (a ResizeEvent with the new
// native size) when the size changes; the game answers by setting the stage size and viewport.
//
// One frame (`advanceFrame`): the input hook, the network hook, the juggler, ENTER_FRAME to every
// object on the stage listening for it (collected first; an object taken off the stage meanwhile is
// skipped; the native overlay's listeners follow), then rendering into the given back end unless rendering is
// stopped.
//
// Hit tests that find nothing return the stage itself, so touches always have a target.
//
// The native overlay stands in for the device's own layer above the GPU surface (splash, video
// surface, partner overlays, debug buttons): a container owned by the stage but kept out of its
// children, in stage coordinates, drawn after the display list (also while the surface is hidden)
// and hit first. Its objects are not on the stage: their touches bubble to the overlay and stop.
// They get ENTER_FRAME like the stage's objects, after them.
// Full-screen state and the soft keyboard are plain state here; the window layer acts on them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/Painter.h"
#include "runtime/tween/Juggler.h"

namespace rt {

enum class FullScreenState { Normal, FullScreen, FullScreenInteractive };

class Stage : public DisplayObjectContainer {
public:
    // Raised on the stage by the touch processor for each release of a press (see TouchProcessor).
    static constexpr std::string_view NATIVE_RELEASE = "nativeRelease";

    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    void setStageSize(int width, int height);
    Point center() const { return {_stageWidth / 2.0f, _stageHeight / 2.0f}; }

    int nativeWidth() const { return _nativeWidth; }
    int nativeHeight() const { return _nativeHeight; }
    void setNativeSize(int width, int height);

    Rect viewport() const { return _viewport; }
    void setViewport(Rect viewport) { _viewport = viewport; }
    uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(uint32_t rgb) { _backgroundColor = rgb & 0xFFFFFF; }
    float contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float f) { _contentScaleFactor = f; }

    FullScreenState fullScreenState() const { return _fullScreen; }
    void setFullScreenState(FullScreenState s) { _fullScreen = s; }
    bool antiAliasing() const { return _antiAliasing; }
    void setAntiAliasing(bool on) { _antiAliasing = on; }
    bool showStats() const { return _showStats; }
    void setShowStats(bool on) { _showStats = on; }

    // The soft keyboard: on the desktop a rect of `fakeKeyboardHeight` (0 by default) at the bottom.
    bool softKeyboardOpen() const { return _keyboardOpen; }
    void setSoftKeyboardOpen(bool open) { _keyboardOpen = open; }
    float fakeKeyboardHeight() const { return _fakeKeyboardHeight; }
    void setFakeKeyboardHeight(float h) { _fakeKeyboardHeight = h; }
    Rect softKeyboardRect() const;

    // The window layer hides the drawing surface while this is set (video playing over it).
    bool surfaceHidden() const { return _surfaceHidden; }
    void setSurfaceHidden(bool hidden) { _surfaceHidden = hidden; }
    bool renderingEnabled() const { return _rendering; }
    void setRenderingEnabled(bool on) { _rendering = on; }

    Juggler& juggler() { return _juggler; }
    uint64_t frameCount() const { return _frameCount; }

    // Called at the start of each frame with the frame's seconds.
    void setInputHook(std::function<void(double)> hook) { _inputHook = std::move(hook); }
    void setNetworkHook(std::function<void(double)> hook) { _networkHook = std::move(hook); }

    // One whole frame; `backend` may be null (no rendering).
    void advanceFrame(double seconds, RenderBackend* backend);
    void broadcastEnterFrame(double seconds);
    // Draws the stage into the back end (a painter is kept per back end; it must outlive the stage
    // or be released with `releasePainter`), in a frame of the frame size.
    void render(RenderBackend& backend);
    // The size frames are drawn at, in the back end's pixels; the stage is scaled to fill it. 0 (the
    // default) draws at the stage's size.
    void setFrameSize(int width, int height);
    int frameWidth() const { return _frameWidth > 0 ? _frameWidth : _stageWidth; }
    int frameHeight() const { return _frameHeight > 0 ? _frameHeight : _stageHeight; }
    void releasePainter();
    Painter* painter() { return _painter.get(); }

    DisplayObjectContainer& nativeOverlay() { return *_nativeOverlay; }

    DisplayObject* hitTest(Point local) override;
    using DisplayObjectContainer::render;

private:
    int _stageWidth, _stageHeight, _nativeWidth, _nativeHeight;
    int _frameWidth = 0, _frameHeight = 0;
    Rect _viewport;
    uint32_t _backgroundColor = 0;
    float _contentScaleFactor = 1;
    FullScreenState _fullScreen = FullScreenState::Normal;
    bool _antiAliasing = false, _showStats = false, _keyboardOpen = false, _rendering = true;
    bool _surfaceHidden = false;
    float _fakeKeyboardHeight = 0;
    Juggler _juggler;
    uint64_t _frameCount = 0;
    std::function<void(double)> _inputHook, _networkHook;
    std::shared_ptr<DisplayObjectContainer> _nativeOverlay;
    std::unique_ptr<Painter> _painter;
    RenderBackend* _painterBackend = nullptr;
};

}  // namespace rt
