/*
 * Turns a string and its format into one textured quad, and puts the work off until something asks
 * for it. Setters that find a change call `invalidate`, which marks two caches stale: the layout
 * and the pixels. `textBounds` and `usedFontSize` refresh just the layout, while `render` and
 * `raster` go through `rasterizeIfNeeded`, which refreshes both. The texture object is kept
 * between drawings and given new pixels.
 */
#include "runtime/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/Painter.h"

namespace rt {

TextField::TextField(float width, float height, std::string text, TextFormat format)
    : _text(std::move(text)),
      _format(std::move(format)),
      _boxWidth(std::max(width, 0.0f)),
      _boxHeight(std::max(height, 0.0f)),
      _fonts(&FontRegistry::shared()) {
    setTouchable(false);
}

void TextField::invalidate() {
    _dirty = true;
    _layoutDirty = true;
    contentChanged();
}

void TextField::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    invalidate();
}

void TextField::setFormat(TextFormat format) {
    if (format == _format) return;
    _format = std::move(format);
    invalidate();
}

void TextField::setFont(std::string name) {
    // Changes a copy so that `setFormat` can compare old with new: naming the font already in use
    // costs no redraw.
    TextFormat f = _format;
    f.font = std::move(name);
    setFormat(std::move(f));
}

#define QLM_TEXT_FIELD_SETTER(Name, field, Type) \
    void TextField::Name(Type value) {           \
        TextFormat f = _format;                  \
        f.field = value;                         \
        setFormat(std::move(f));                 \
    }
QLM_TEXT_FIELD_SETTER(setFontSize, size, float)
QLM_TEXT_FIELD_SETTER(setColor, color, uint32_t)
QLM_TEXT_FIELD_SETTER(setBold, bold, bool)
QLM_TEXT_FIELD_SETTER(setItalic, italic, bool)
QLM_TEXT_FIELD_SETTER(setHAlign, hAlign, HAlign)
QLM_TEXT_FIELD_SETTER(setVAlign, vAlign, VAlign)
QLM_TEXT_FIELD_SETTER(setLetterSpacing, letterSpacing, float)
QLM_TEXT_FIELD_SETTER(setAutoScale, autoScale, bool)
QLM_TEXT_FIELD_SETTER(setWordWrap, wordWrap, bool)
QLM_TEXT_FIELD_SETTER(setOutline, outline, std::optional<TextOutline>)
QLM_TEXT_FIELD_SETTER(setShadow, shadow, std::optional<DropShadowFilter::Params>)
#undef QLM_TEXT_FIELD_SETTER

void TextField::setSize(float width, float height) {
    // Clamping comes before the comparison, so a width of -5 on a box already 0 wide counts as no
    // change.
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == _boxWidth && height == _boxHeight) return;
    _boxWidth = width;
    _boxHeight = height;
    invalidate();
}

// Keeps a pointer, so the registry must outlive the field. Passing the same registry again still
// marks layout and pixels stale.
void TextField::setFontRegistry(FontRegistry& fonts) {
    _fonts = &fonts;
    invalidate();
}

Rect TextField::textBounds() {
    if (_layoutDirty) {
        _layout = TextRasterizer(*_fonts).layout(_text, _format, static_cast<int>(std::lround(_boxWidth)),
                                                 static_cast<int>(std::lround(_boxHeight)));
        _layoutDirty = false;
    }
    if (_layout.lines.empty()) return {};
    // Lines can start at different x, so the extent is a union: a line at 10 of width 50 and one
    // at 20 of width 60 give left 10, right 80 and width 70.
    float left = static_cast<float>(_layout.lines.front().x), right = left;
    for (const auto& line : _layout.lines) {
        left = std::min(left, static_cast<float>(line.x));
        right = std::max(right, static_cast<float>(line.x + line.width));
    }
    return {left, static_cast<float>(_layout.lines.front().y), right - left,
            static_cast<float>(_layout.textHeight)};
}

TextRasterizer::Size TextField::measureText(int maxWidth) const {
    return TextRasterizer(*_fonts).measure(_text, _format, maxWidth);
}

float TextField::usedFontSize() {
    // Called to bring `_layout` up to date; the rectangle is dropped.
    textBounds();
    return _layout.fontSize;
}

void TextField::rasterizeIfNeeded() {
    if (!_dirty) return;
    _raster = TextRasterizer(*_fonts).render(_text, _format, static_cast<int>(std::lround(_boxWidth)),
                                             static_cast<int>(std::lround(_boxHeight)));
    // The drawing brings its own layout, so a later `textBounds` need not compute it again.
    _layout = _raster.layout;
    _layoutDirty = false;
    _dirty = false;
    ++_rasterizeCount;
    if (_texture)
        _texture->setBitmap(_raster.bitmap);
    else
        _texture = Texture::fromBitmap(_raster.bitmap);
}

const RasterizedText& TextField::raster() {
    rasterizeIfNeeded();
    return _raster;
}

Rect TextField::getBounds(const DisplayObject* targetSpace) const {
    return boundsOfLocalRect({0, 0, _boxWidth, _boxHeight}, targetSpace);
}

void TextField::render(Painter& painter) {
    // Leaves `_dirty` set, so text changed while the box is empty is drawn once there is something
    // to show.
    if (_text.empty() || _boxWidth <= 0 || _boxHeight <= 0) return;
    rasterizeIfNeeded();
    // The quad follows the bitmap, not the box: with an offset of -4 and a bitmap 108 wide it
    // spans -4 to 104.
    auto x = static_cast<float>(_raster.offsetX), y = static_cast<float>(_raster.offsetY);
    auto w = static_cast<float>(_raster.bitmap.width()), h = static_cast<float>(_raster.bitmap.height());
    std::array<Vertex, 4> v{Vertex{x, y, 0, 0, 0xFFFFFFFF}, Vertex{x + w, y, 1, 0, 0xFFFFFFFF},
                            Vertex{x, y + h, 0, 1, 0xFFFFFFFF}, Vertex{x + w, y + h, 1, 1, 0xFFFFFFFF}};
    painter.addQuad(_texture.get(), v);
}

void TextField::onDispose() {
    // Disposing ends the texture's liveness token even if another owner still holds the texture.
    // Before the first drawing there is none.
    if (_texture) _texture->dispose();
    _texture.reset();
}

}  // namespace rt
