#include "Canvas.h"

#include <algorithm>
#include <stdexcept>

namespace contentc {

Canvas::Canvas(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    _cr = cairo_create(_surface);
    if (cairo_status(_cr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("[Canvas] cannot create a surface");
}

Canvas::~Canvas() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
}

Canvas::Canvas(Canvas&& other) noexcept
    : _width(other._width), _height(other._height), _surface(other._surface), _cr(other._cr) {
    other._surface = nullptr;
    other._cr = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        if (_cr) cairo_destroy(_cr);
        if (_surface) cairo_surface_destroy(_surface);
        _width = other._width;
        _height = other._height;
        _surface = other._surface;
        _cr = other._cr;
        other._surface = nullptr;
        other._cr = nullptr;
    }
    return *this;
}

static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string Canvas::png() const {
    cairo_surface_flush(_surface);
    std::string out;
    if (cairo_surface_write_to_png_stream(_surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("[Canvas] cannot encode PNG");
    return out;
}

rt::Bitmap Canvas::bitmap() const {
    cairo_surface_flush(_surface);
    rt::Bitmap out(_width, _height);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) {
                out.setPixel(x, y, 0);
                continue;
            }
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            uint32_t r = un((p >> 16) & 255), g = un((p >> 8) & 255), b = un(p & 255);
            out.setPixel(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return out;
}

PixelBox Canvas::opaqueBox() const {
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    int minX = _width, minY = _height, maxX = -1, maxY = -1;
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Canvas Canvas::copy(const PixelBox& box) const {
    Canvas out(box.width, box.height);
    cairo_set_source_surface(out.cr(), _surface, -box.x, -box.y);
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.cr());
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_OVER);
    return out;
}

void Canvas::paste(const Canvas& other, int x, int y) {
    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    cairo_set_source_surface(_cr, other.surface(), x, y);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

Rgba parseColor(const std::string& text) {
    auto hex = [&](size_t at) {
        return static_cast<double>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0;
    };
    if (text.size() != 7 && text.size() != 9) throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa");
    if (text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa");
    Rgba c{hex(1), hex(3), hex(5), 1};
    if (text.size() == 9) c.a = hex(7);
    return c;
}

void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

}  // namespace contentc
