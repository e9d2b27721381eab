#pragma once

// PNG and JPEG to and from CPU bitmaps, through SDL2_image. Only these two formats are accepted;
// the header is read first and images wider or taller than the bound are refused before any pixel
// is decoded. Bad input raises ImageCodecError with a message naming the cause.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/render/Bitmap.h"

namespace rt {

class ImageCodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageCodec {
public:
    enum class Format { Unknown, Png, Jpeg };

    static constexpr int MAX_DIMENSION = 8192;

    // The format told by the first bytes.
    static Format sniff(std::span<const uint8_t> bytes);

    // Width and height from the header, without decoding; throws on bytes of no known format.
    struct Size {
        int width = 0;
        int height = 0;
    };
    static Size readSize(std::span<const uint8_t> bytes);

    static Bitmap decode(std::span<const uint8_t> bytes, int maxDimension = MAX_DIMENSION);

    // Decodes into a buffer of the image's size (`readSize`) whose rows are `pitch` words apart: a
    // PNG is decoded there straight, with no bitmap between.
    static void decodeInto(std::span<const uint8_t> bytes, uint32_t* pixels, int pitch,
                           int maxDimension = MAX_DIMENSION);

    // Checks a file for damage without decoding a pixel: the header and the size bound as `decode`
    // reads them, then for a PNG every chunk's length and CRC up to its end chunk, for a JPEG its
    // end marker. A file that passes can still fail to decode if it was made wrong, never because
    // it was cut short or changed after it was made.
    static void check(std::span<const uint8_t> bytes, int maxDimension = MAX_DIMENSION);

    static std::vector<uint8_t> encodePng(const Bitmap& bitmap);
    // Writes the PNG file (replacing it); throws when the file cannot be written.
    static void writePng(const Bitmap& bitmap, const std::string& path);

private:
    // `readSize`, and a throw when either side is over `maxDimension`.
    static Size sizeWithin(std::span<const uint8_t> bytes, int maxDimension);
};

}  // namespace rt
