#include "runtime/render/Bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

Bitmap::Bitmap(int width, int height, uint32_t fillArgb) {
    if (width < 0 || height < 0) throw std::invalid_argument("[Bitmap] negative size");
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fillArgb);
}

uint32_t Bitmap::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void Bitmap::setPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = argb;
}

void Bitmap::fill(uint32_t argb) {
    std::fill(_pixels.begin(), _pixels.end(), argb);
}

Bitmap Bitmap::copyRect(int x, int y, int w, int h) const {
    Bitmap out(std::max(w, 0), std::max(h, 0));
    for (int row = 0; row < out._height; ++row)
        for (int col = 0; col < out._width; ++col) out.setPixel(col, row, getPixel(x + col, y + row));
    return out;
}

}  // namespace rt
