#pragma once

// A quad showing a texture. The size starts as the texture's; the colour is a tint multiplied into
// the texture (0xFFFFFF = none). A trimmed texture (one with a frame) is drawn at its offset
// inside the frame, and the bounds are the frame's.
//
// Each vertex has texture coordinates (0..1 across the texture); setting the right-hand ones to a
// fraction cuts the texture instead of squeezing it. With `setTiled(true)`, coordinates beyond 0..1
// repeat the texture: the image is drawn as one quad per whole or partial tile (back ends have no
// wrap mode).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/display/Quad.h"
#include "runtime/display/Texture.h"

namespace rt {

class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Keeps the current size unless `readjustSize`.
    void setTexture(std::shared_ptr<Texture> texture, bool readjustSize = false);
    void readjustSize();

    Point texCoords(int vertex) const;
    void setTexCoords(int vertex, Point uv);
    bool tiled() const { return _tiled; }
    void setTiled(bool tiled);

    // The texture's alpha under a local point, for pixel-exact hit tests; nullopt when the texture
    // keeps no CPU copy (made without keepBitmap). Outside the image, or on a trimmed margin, it is 0.
    std::optional<uint8_t> alphaAt(Point local) const;

    void render(Painter& painter) override;

protected:
    Rect localRect() const override;

private:
    void renderTiles(Painter& painter, const Rect& rect, const std::array<uint32_t, 4>& argb);
    std::shared_ptr<Texture> _texture;
    std::array<Point, 4> _uv{Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}};
    bool _tiled = false;
};

}  // namespace rt
