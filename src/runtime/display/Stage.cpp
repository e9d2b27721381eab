/*
 * Runs one frame at a time: input, network, animation, enter-frame events, then drawing. The
 * painter is made on the first render, kept while the same backend is passed in, and registered
 * with TextureUploads between frames. The native overlay is a separate tree that is walked, drawn
 * and hit-tested beside the stage's own children, and it lies on top of them.
 */
#include "runtime/display/Stage.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/TextureUploads.h"

namespace rt {

Stage::Stage(int width, int height)
    : _stageWidth(width),
      _stageHeight(height),
      _nativeWidth(width),
      _nativeHeight(height),
      _viewport{0, 0, static_cast<float>(width), static_cast<float>(height)},
      _nativeOverlay(std::make_shared<DisplayObjectContainer>()) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("[Stage] size must be positive");
}

Stage::~Stage() {
    releasePainter();
}

void Stage::releasePainter() {
    // Detached first, so that TextureUploads is told while the painter still exists.
    if (_painter) TextureUploads::detach(*_painter);
    _painter.reset();
}

void Stage::setStageSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("[Stage] size must be positive");
    _stageWidth = width;
    _stageHeight = height;
}

void Stage::setNativeSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("[Stage] size must be positive");
    // An unchanged size raises no event. Otherwise both fields are stored before dispatch, so
    // handlers read the new size.
    if (width == _nativeWidth && height == _nativeHeight) return;
    _nativeWidth = width;
    _nativeHeight = height;
    ResizeEvent event(width, height);
    dispatchEvent(event);
}

void Stage::setFrameSize(int width, int height) {
    _frameWidth = std::max(width, 0);
    _frameHeight = std::max(height, 0);
}

Rect Stage::softKeyboardRect() const {
    // With no keyboard the rect is empty and sits at the bottom edge; a height of 300 on an 800
    // high stage gives y 500.
    if (!_keyboardOpen || _fakeKeyboardHeight <= 0) return {0, static_cast<float>(_stageHeight), 0, 0};
    return {0, _stageHeight - _fakeKeyboardHeight, static_cast<float>(_stageWidth), _fakeKeyboardHeight};
}

// Drawing comes last, so changes made by the hooks, the juggler and the enter-frame handlers show
// in the same frame. A null backend skips only the drawing.
void Stage::advanceFrame(double seconds, RenderBackend* backend) {
    ++_frameCount;
    if (_inputHook) _inputHook(seconds);
    if (_networkHook) _networkHook(seconds);
    _juggler.advanceTime(seconds);
    broadcastEnterFrame(seconds);
    if (backend && _rendering) render(*backend);
}

void Stage::broadcastEnterFrame(double seconds) {
    // Collected first: handlers may change the tree. Only the branches holding a listener are walked.
    std::vector<std::shared_ptr<DisplayObject>> targets, overlayTargets;
    std::vector<DisplayObject*> plain;  // the stage itself when it is not owned by a shared_ptr
    collectEnterFrameListeners(targets, plain);
    // The native layer runs every frame as well.
    std::vector<DisplayObject*> unused;
    _nativeOverlay->collectEnterFrameListeners(overlayTargets, unused);
    EnterFrameEvent event(seconds);
    for (DisplayObject* o : plain) o->dispatchEvent(event);
    // An earlier handler may have taken a target off this stage, so each is checked again just
    // before its event; the shared pointers keep removed ones alive until then.
    for (auto& t : targets)
        if (t->stage() == this) t->dispatchEvent(event);
    for (auto& t : overlayTargets)
        if (t->root() == _nativeOverlay.get()) t->dispatchEvent(event);
}

void Stage::render(RenderBackend& backend) {
    // A painter is bound to one backend, so a different one needs a new painter.
    if (!_painter || _painterBackend != &backend) {
        releasePainter();
        _painter = std::make_unique<Painter>(backend);
        _painterBackend = &backend;
    }
    int w = frameWidth(), h = frameHeight();
    // Stretches stage units to frame pixels on each axis: an 800 wide stage in a 1600 wide frame
    // is scaled by 2.
    Matrix toFrame = Matrix::scaling(static_cast<float>(w) / static_cast<float>(_stageWidth),
                                     static_cast<float>(h) / static_cast<float>(_stageHeight));
    _painter->beginFrame(w, h, 0xFF000000 | _backgroundColor, toFrame);
    // Uploads come before any object is drawn.
    TextureUploads::uploadAll(*_painter);
    if (!_surfaceHidden) _painter->drawObject(*this);
    // Drawn even while the surface is hidden, and after the stage so that it covers it.
    if (_nativeOverlay->numChildren() > 0) _painter->drawObject(*_nativeOverlay);
    _painter->endFrame();
    // Art loaded until the next frame is uploaded as it is made.
    TextureUploads::attach(*_painter);
}

// The overlay is asked first because it is drawn on top. A point that hits nothing falls to the
// stage itself, so the result is never null.
DisplayObject* Stage::hitTest(Point local) {
    if (_nativeOverlay->numChildren() > 0) {
        if (DisplayObject* overlayHit = _nativeOverlay->hitTest(local)) return overlayHit;
    }
    DisplayObject* hit = DisplayObjectContainer::hitTest(local);
    return hit ? hit : this;
}

}  // namespace rt
