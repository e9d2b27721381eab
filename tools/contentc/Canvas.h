#pragma once

// A cairo image surface (premultiplied ARGB) that owns its drawing context, with what the
// compiler needs around it: PNG bytes, a straight-alpha rt::Bitmap, the box of its non-transparent
// pixels and copies of a part.

#include <cairo.h>

#include <string>

#include "runtime/render/Bitmap.h"

namespace contentc {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }

    std::string png() const;
    // JPEG bytes (through SDL_image); transparency is dropped onto black.
    std::string jpeg(int quality) const;
    rt::Bitmap bitmap() const;
    // The smallest box holding every pixel whose alpha is not 0; empty for a blank canvas.
    PixelBox opaqueBox() const;
    Canvas copy(const PixelBox& box) const;
    // Draws another canvas with its top-left corner at (x, y).
    void paste(const Canvas& other, int x, int y);

private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// "#rrggbb" or "#rrggbbaa" into components 0..1; throws std::invalid_argument otherwise.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba parseColor(const std::string& text);
void setSource(cairo_t* cr, const Rgba& c);

}  // namespace contentc
