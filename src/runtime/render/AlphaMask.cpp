/*
 * Keeps the top byte of each 32-bit pixel, so 0x80FF0000 is stored as 0x80, or 128.
 */
#include "runtime/render/AlphaMask.h"

namespace rt {

AlphaMask::AlphaMask(const Bitmap& image) : _width(image.width()), _height(image.height()) {
    _alpha.resize(image.pixels().size());
    const uint32_t* from = image.data();
    for (std::size_t i = 0; i < _alpha.size(); ++i) _alpha[i] = static_cast<uint8_t>(from[i] >> 24);
}

}  // namespace rt
