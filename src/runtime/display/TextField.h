#pragma once

// A box of text on the display list. The text is set and drawn on the CPU (TextRasterizer) into a
// texture, again only when the text, the format or the box size change, on the next render; moving,
// scaling or fading the field never redraws it. The field's bounds are its box; an outline or a
// shadow may draw past them. A text field never takes touches: hit tests pass through it.
//
// Width and height: through a TextField the setters change the box (`setWidth`, `setHeight`,
// `setSize`); through a DisplayObject reference they scale, as for any object.

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Texture.h"
#include "runtime/text/TextFormat.h"
#include "runtime/text/TextRasterizer.h"

namespace rt {

class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = "", TextFormat format = {});

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const TextFormat& format() const { return _format; }
    void setFormat(TextFormat format);

    const std::string& font() const { return _format.font; }
    void setFont(std::string name);
    float fontSize() const { return _format.size; }
    void setFontSize(float size);
    uint32_t color() const { return _format.color; }
    void setColor(uint32_t rgb);
    bool bold() const { return _format.bold; }
    void setBold(bool on);
    bool italic() const { return _format.italic; }
    void setItalic(bool on);
    HAlign hAlign() const { return _format.hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return _format.vAlign; }
    void setVAlign(VAlign align);
    float letterSpacing() const { return _format.letterSpacing; }
    void setLetterSpacing(float spacing);
    bool autoScale() const { return _format.autoScale; }
    void setAutoScale(bool on);
    bool wordWrap() const { return _format.wordWrap; }
    void setWordWrap(bool on);
    const std::optional<TextOutline>& outline() const { return _format.outline; }
    void setOutline(std::optional<TextOutline> outline);
    const std::optional<DropShadowFilter::Params>& shadow() const { return _format.shadow; }
    void setShadow(std::optional<DropShadowFilter::Params> shadow);

    float boxWidth() const { return _boxWidth; }
    float boxHeight() const { return _boxHeight; }
    void setSize(float width, float height);
    void setWidth(float width) { setSize(width, _boxHeight); }
    void setHeight(float height) { setSize(_boxWidth, height); }
    using DisplayObject::height;
    using DisplayObject::width;

    // The size of this field's text in its format (no auto-scale), wrapped at `maxWidth` when above 0;
    // for boxes that grow to fit their text.
    TextRasterizer::Size measureText(int maxWidth = 0) const;
    // Where the set text lies in the box (local space), and the size auto-scale chose.
    Rect textBounds();
    float usedFontSize();

    // How many times the text was drawn (for tests and statistics).
    int rasterizeCount() const { return _rasterizeCount; }
    // The drawn pixels (box plus outline or shadow margin), drawing first if needed.
    const RasterizedText& raster();

    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point) override { return nullptr; }
    void render(Painter& painter) override;

    // Where fonts come from (the shared registry by default).
    void setFontRegistry(FontRegistry& fonts);

protected:
    void onDispose() override;

private:
    void invalidate();
    void rasterizeIfNeeded();

    std::string _text;
    TextFormat _format;
    float _boxWidth;
    float _boxHeight;
    FontRegistry* _fonts;
    bool _dirty = true;
    bool _layoutDirty = true;
    int _rasterizeCount = 0;
    RasterizedText _raster;
    TextLayout _layout;
    std::shared_ptr<Texture> _texture;
};

}  // namespace rt
