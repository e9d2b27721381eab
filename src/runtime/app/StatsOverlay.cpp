/*
 * Counts frames and the stage's draw calls, turns them into a line of text at intervals, and draws
 * that text as a textured box over the finished stage. tick() makes the text and marks it changed;
 * drawBox(), called from endFrame() while visible, rebuilds the texture only when the text changed
 * or the texture is gone.
 */
#include "runtime/app/StatsOverlay.h"

#include <array>
#include <cmath>

#include "runtime/render/PixelOps.h"
#include "runtime/text/TextRasterizer.h"

namespace rt {

StatsOverlay::~StatsOverlay() {
    if (_boxTexture) _inner.destroyTexture(_boxTexture);
}

void StatsOverlay::tick(double seconds) {
    _elapsed += seconds;
    ++_frames;
    if (_elapsed < REFRESH_SECONDS) return;
    // The rate is an average over the whole interval: 30 frames in 0.5 s give 30 / 0.5 = 60.
    int fps = static_cast<int>(std::lround(_frames / _elapsed));
    _text = "FPS " + std::to_string(fps) + "  DRAW " + std::to_string(_lastDrawCalls);
    _textChanged = true;
    _elapsed = 0;
    _frames = 0;
}

void StatsOverlay::beginFrame(int width, int height, uint32_t clearArgb) {
    _stageDrawCalls = -1;
    _inner.beginFrame(width, height, clearArgb);
}

void StatsOverlay::endFrame() {
    // Read before drawBox() adds its own batch; _stageDrawCalls then keeps the box out of
    // drawCalls() until the next beginFrame().
    _lastDrawCalls = _inner.drawCalls();
    if (_visible) {
        drawBox();
        _stageDrawCalls = _lastDrawCalls;
    }
    _inner.endFrame();
}

bool StatsOverlay::texturesLost() {
    if (!_inner.texturesLost()) return false;
    _boxTexture = 0;  // gone with the others
    _textChanged = true;
    return true;
}

void StatsOverlay::drawBox() {
    if (_textChanged || !_boxTexture) {
        TextFormat format;
        format.font = "PT Sans";
        format.size = 13;
        format.hAlign = HAlign::Left;
        format.vAlign = VAlign::Center;
        format.wordWrap = false;
        TextRasterizer text;
        auto size = text.measure(_text, format);
        // Six pixels of margin left and right: text 80 wide and 16 high gets a box of 92 x 22.
        Bitmap box(size.width + 12, size.height + 6, 0xB0000000);
        auto raster = text.render(_text, format, box.width() - 12, box.height());
        for (int y = 0; y < raster.bitmap.height(); ++y)
            for (int x = 0; x < raster.bitmap.width(); ++x)
                box.setPixel(x + 6, y, pixel::over(raster.bitmap.getPixel(x, y), box.getPixel(x + 6, y)));
        // The texture is reused only at equal size; a longer text needs a new one.
        if (_boxTexture && box.width() == _boxWidth && box.height() == _boxHeight) {
            _inner.updateTexture(_boxTexture, box);
        } else {
            if (_boxTexture) _inner.destroyTexture(_boxTexture);
            _boxTexture = _inner.createTexture(box, false);
        }
        _boxWidth = box.width();
        _boxHeight = box.height();
        _textChanged = false;
    }
    auto w = static_cast<float>(_boxWidth), h = static_cast<float>(_boxHeight);
    std::array<Vertex, 4> v{Vertex{0, 0, 0, 0}, Vertex{w, 0, 1, 0}, Vertex{0, h, 0, 1}, Vertex{w, h, 1, 1}};
    std::array<int, 6> indices{0, 1, 2, 2, 1, 3};
    _inner.draw(DrawBatch{_boxTexture, BlendMode::Normal, std::nullopt, v, indices});
}

}  // namespace rt
