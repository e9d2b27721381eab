/*
 * Keeps the image as one row-major array, so a pixel lies at y * width + x, with the product taken
 * in size_t so that large images do not overflow an int. getPixel and setPixel check their bounds
 * and copyRect relies on that; scaled indexes the array directly because its spans stay inside the
 * source.
 */
#include "runtime/render/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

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
    // Negative sizes become 0 here, since the constructor would throw on them.
    Bitmap out(std::max(w, 0), std::max(h, 0));
    for (int row = 0; row < out._height; ++row)
        for (int col = 0; col < out._width; ++col) out.setPixel(col, row, getPixel(x + col, y + row));
    return out;
}

Bitmap Bitmap::scaled(int w, int h) const {
    if (w <= 0 || h <= 0 || empty()) return {};
    Bitmap out(w, h);
    // The source columns and rows behind each new one, at least one of each.
    auto span = [](int i, int from, int to) {
        // Shrinking 5 columns to 2 gives the spans 0..2 and 2..5, ends excluded; enlarging 2 to 4
        // gives first columns 0, 0, 1, 1, each span one wide.
        int first = static_cast<int>(static_cast<int64_t>(i) * from / to);
        int last = static_cast<int>(static_cast<int64_t>(i + 1) * from / to);
        return std::pair{first, std::max(last, first + 1)};
    };
    for (int row = 0; row < h; ++row) {
        auto [y0, y1] = span(row, _height, h);
        for (int col = 0; col < w; ++col) {
            auto [x0, x1] = span(col, _width, w);
            uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    uint32_t p = _pixels[static_cast<size_t>(y) * _width + x];
                    uint32_t alpha = p >> 24;
                    a += alpha;
                    r += ((p >> 16) & 0xFF) * alpha;
                    g += ((p >> 8) & 0xFF) * alpha;
                    b += (p & 0xFF) * alpha;
                }
            uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            uint32_t pixel = 0;
            // Alpha is averaged over all n pixels but colour over the alpha sum: opaque red beside
            // a clear pixel gives alpha (255 + 1) / 2 = 128 and red still 255. The test also
            // avoids dividing by a zero sum.
            if (a > 0)
                pixel = static_cast<uint32_t>((a + n / 2) / n) << 24 |
                        static_cast<uint32_t>((r + a / 2) / a) << 16 |
                        static_cast<uint32_t>((g + a / 2) / a) << 8 | static_cast<uint32_t>((b + a / 2) / a);
            out._pixels[static_cast<size_t>(row) * w + col] = pixel;
        }
    }
    return out;
}

}  // namespace rt
