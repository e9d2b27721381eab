#pragma once

// The alpha channel of an image, one byte per pixel, rows top to bottom: what a pixel hit test
// reads, at a quarter of the image's memory. Reads outside give 0 (transparent).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/render/Bitmap.h"

namespace rt {

class AlphaMask {
public:
    AlphaMask() = default;
    explicit AlphaMask(const Bitmap& image);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    uint8_t getAlpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
        return _alpha[static_cast<std::size_t>(y) * _width + x];
    }

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _alpha;
};

}  // namespace rt
