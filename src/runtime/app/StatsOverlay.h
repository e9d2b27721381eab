#pragma once

// The debug statistics box: frames per second and draw calls of the stage, in a small
// dark box at the stage's top-left corner, drawn over everything. It sits between the stage and the
// real back end: it passes every call through and, while visible, draws its box just before the
// frame ends, so it is never part of the display list. The numbers are refreshed twice a second of
// frame time; the draw calls reported are the stage's own, without the box's.

#include <string>

#include "runtime/render/RenderBackend.h"

namespace rt {

class StatsOverlay : public RenderBackend {
public:
    static constexpr double REFRESH_SECONDS = 0.5;

    // The inner back end must outlive the overlay.
    explicit StatsOverlay(RenderBackend& inner) : _inner(inner) {}
    ~StatsOverlay() override;

    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    // One frame of `seconds` passed.
    void tick(double seconds);
    const std::string& text() const { return _text; }

    std::string name() const override { return _inner.name(); }
    TextureId createTexture(const Bitmap& pixels, bool smoothing = true) override {
        return _inner.createTexture(pixels, smoothing);
    }
    TextureId createTextureInPlace(int width, int height, const PixelWriter& write,
                                   bool smoothing = true) override {
        return _inner.createTextureInPlace(width, height, write, smoothing);
    }
    void updateTexture(TextureId id, const Bitmap& pixels) override { _inner.updateTexture(id, pixels); }
    void destroyTexture(TextureId id) override { _inner.destroyTexture(id); }
    void beginFrame(int width, int height, uint32_t clearArgb) override;
    void draw(const DrawBatch& batch) override { _inner.draw(batch); }
    void endFrame() override;
    Bitmap readPixels() override { return _inner.readPixels(); }
    bool texturesLost() override;
    int drawCalls() const override { return _stageDrawCalls >= 0 ? _stageDrawCalls : _inner.drawCalls(); }

private:
    void drawBox();

    RenderBackend& _inner;
    bool _visible = false;
    std::string _text = "FPS -";
    bool _textChanged = true;
    double _elapsed = 0;
    int _frames = 0;
    int _lastDrawCalls = 0;
    int _stageDrawCalls = -1;  // the stage's count once the box was drawn this frame
    TextureId _boxTexture = 0;
    int _boxWidth = 0, _boxHeight = 0;
};

}  // namespace rt
