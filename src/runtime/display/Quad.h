#pragma once

// A rectangle of (width, height) at the local origin, filled with a colour. Each of the four
// vertices (0 top left, 1 top right, 2 bottom left, 3 bottom right) has its own colour (0xRRGGBB)
// and alpha; `setColor` sets all four. A transparent quad (vertex alpha 0, or object alpha 0) still
// takes touches.

#include <array>
#include <cstdint>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Quad : public DisplayObject {
public:
    Quad(float width, float height, uint32_t color = 0xFFFFFF);

    // The rectangle's own size, before scaling (DisplayObject::width is the scaled one).
    float quadWidth() const { return _width; }
    float quadHeight() const { return _height; }
    void setSize(float width, float height);

    // The colour of vertex 0.
    uint32_t color() const { return _colors[0]; }
    void setColor(uint32_t rgb);
    uint32_t vertexColor(int vertex) const;
    void setVertexColor(int vertex, uint32_t rgb);
    float vertexAlpha(int vertex) const;
    void setVertexAlpha(int vertex, float alpha);

    Rect getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

protected:
    // The corners' straight ARGB colours, vertex alpha included.
    std::array<uint32_t, 4> vertexArgb() const;
    // The local rect drawn; the bounds stay (0, 0, width, height) (an image draws a trimmed texture
    // inside its frame).
    virtual Rect localRect() const { return {0, 0, _width, _height}; }

private:
    static int checkedVertex(int vertex);
    float _width, _height;
    std::array<uint32_t, 4> _colors;
    std::array<float, 4> _alphas{1, 1, 1, 1};
};

}  // namespace rt
