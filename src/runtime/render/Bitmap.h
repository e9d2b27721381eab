#pragma once

// A CPU image of 32-bit pixels with straight (not premultiplied) alpha, each pixel 0xAARRGGBB,
// rows top to bottom. Reads outside the image give 0 (transparent black); writes outside are ignored.

#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

// Writes an image's pixels (ARGB words) into a buffer of its size whose rows are `pitch` words
// apart; throws when it cannot.
using PixelWriter = std::function<void(uint32_t* pixels, int pitch)>;

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, uint32_t fillArgb = 0);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }

    uint32_t getPixel(int x, int y) const;
    uint8_t getAlpha(int x, int y) const { return static_cast<uint8_t>(getPixel(x, y) >> 24); }
    void setPixel(int x, int y, uint32_t argb);
    void fill(uint32_t argb);

    // The part of this image inside (x, y, w, h), clipped to the image; pixels outside are transparent.
    Bitmap copyRect(int x, int y, int w, int h) const;
    // This image drawn at w x h: each new pixel is the mean of the pixels it covers, colours weighted
    // by their alpha (a pixel of an enlarged image repeats the one under it). An empty size or an
    // empty image gives an empty image.
    Bitmap scaled(int w, int h) const;

    const uint32_t* data() const { return _pixels.data(); }
    uint32_t* data() { return _pixels.data(); }
    const std::vector<uint32_t>& pixels() const { return _pixels; }

    bool operator==(const Bitmap&) const = default;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint32_t> _pixels;
};

}  // namespace rt
