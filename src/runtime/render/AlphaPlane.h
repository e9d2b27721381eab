#pragma once

// A plane of floats, one per pixel (an alpha mask in 0..1), for the CPU filters. Reads outside
// give 0.

#include <cstddef>
#include <vector>

namespace rt {

class AlphaPlane {
public:
    AlphaPlane(int width, int height)
        : _width(width), _height(height), _values(std::size_t(width) * height, 0.0f) {}

    int width() const { return _width; }
    int height() const { return _height; }
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= _width || y >= _height) ? 0.0f : _values[std::size_t(y) * _width + x];
    }
    float& ref(int x, int y) { return _values[std::size_t(y) * _width + x]; }
    std::vector<float>& values() { return _values; }

private:
    int _width;
    int _height;
    std::vector<float> _values;
};

}  // namespace rt
