#pragma once

// Our stand-in for GPU-compressed texture files: the atlas files of "_atf.zip" libraries
// (textureFormat "atf"). It keeps the pixels losslessly and is made to be cheap to check.
//
// Layout (all integers little-endian):
//   offset  size  field
//   0       4     magic "QATF"
//   4       2     format version, 1
//   6       2     flags, 0
//   8       4     width in pixels, 1 .. MAX_SIDE
//   12      4     height in pixels, 1 .. MAX_SIDE
//   16      4     length n of the zlib stream that follows; the file is exactly 20 + n bytes
//   20      n     zlib (RFC 1950) stream of width * height * 4 bytes: rows top to bottom, each pixel
//                 R, G, B, A with straight (not premultiplied) alpha
//
// decode() rejects a wrong magic, version or flags, a side of 0 or above MAX_SIDE, a length that
// does not match the file, and a stream that is corrupt or inflates to any other size, with
// LibraryFormatError.
//
// `loadTexture` is the asynchronous texture load of such bytes: the texture (scale 1, no mipmaps) is
// returned at once, so that it can be cached, and `onReady` follows on the juggler's next advance,
// the frame in which the upload is done. The bytes are checked at the call: damaged ones throw and
// no callback comes.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "runtime/display/Texture.h"
#include "runtime/render/Bitmap.h"
#include "runtime/tween/Juggler.h"

namespace rt::anim {

class CompressedTexture {
public:
    static constexpr int MAX_SIDE = 8192;
    static constexpr std::size_t HEADER_BYTES = 20;

    static std::vector<uint8_t> encode(const Bitmap& bitmap);
    static Bitmap decode(std::span<const uint8_t> bytes);
    // True when the bytes start with the magic (a cheap test, not a validation).
    static bool looksLike(std::span<const uint8_t> bytes);

    using ReadyCallback = std::function<void(const std::shared_ptr<Texture>&)>;
    static std::shared_ptr<Texture> loadTexture(std::span<const uint8_t> bytes, Juggler& juggler,
                                                ReadyCallback onReady, bool keepBitmap = false);
};

}  // namespace rt::anim
