/*
 * Converts between a Bitmap's 32-bit ARGB pixels and a file made of a 20-byte header and a zlib
 * stream of R, G, B, A bytes. encode and decode mirror each other, so a change of byte order or
 * header offset in one must be made in the other. loadTexture runs decode, wraps the result in a
 * texture and hands the callback to the juggler.
 */
#include "runtime/anim/CompressedTexture.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "runtime/anim/LibraryModel.h"

namespace rt::anim {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw LibraryFormatError("[CompressedTexture] " + what);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool CompressedTexture::looksLike(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "QATF", 4) == 0;
}

std::vector<uint8_t> CompressedTexture::encode(const Bitmap& bitmap) {
    if (bitmap.empty() || bitmap.width() > MAX_SIDE || bitmap.height() > MAX_SIDE)
        throw std::invalid_argument("[CompressedTexture] image size outside 1.." + std::to_string(MAX_SIDE));
    std::vector<uint8_t> rgba;
    rgba.reserve(bitmap.pixels().size() * 4);
    for (uint32_t argb : bitmap.pixels()) {
        // A pixel 0x80FF4020 is stored as FF 40 20 80, and decode puts it back together.
        rgba.push_back(static_cast<uint8_t>(argb >> 16));
        rgba.push_back(static_cast<uint8_t>(argb >> 8));
        rgba.push_back(static_cast<uint8_t>(argb));
        rgba.push_back(static_cast<uint8_t>(argb >> 24));
    }
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites packedSize
    // with the real length, so only that much is copied out.
    uLongf packedSize = compressBound(static_cast<uLong>(rgba.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rgba.data(), static_cast<uLong>(rgba.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("[CompressedTexture] compression failed");

    std::vector<uint8_t> out = {'Q', 'A', 'T', 'F', 1, 0, 0, 0};
    put32(out, static_cast<uint32_t>(bitmap.width()));
    put32(out, static_cast<uint32_t>(bitmap.height()));
    put32(out, static_cast<uint32_t>(packedSize));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    return out;
}

Bitmap CompressedTexture::decode(std::span<const uint8_t> bytes) {
    // Must come first: the fixed offsets read below and the subtraction of HEADER_BYTES rely on at
    // least 20 bytes.
    if (bytes.size() < HEADER_BYTES) fail("file too short");
    if (!looksLike(bytes)) fail("not a compressed texture");
    const uint8_t* p = bytes.data();
    if (p[4] != 1 || p[5] != 0) fail("unsupported version");
    if (p[6] != 0 || p[7] != 0) fail("unsupported flags");
    uint32_t w = get32(p + 8), h = get32(p + 12), n = get32(p + 16);
    // Checked before the bitmap is allocated, which caps the pixels at 8192 * 8192 * 4 bytes, 256
    // MiB.
    if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE)
        fail("image size outside 1.." + std::to_string(MAX_SIDE));
    if (n != bytes.size() - HEADER_BYTES) fail("stream length does not match the file");

    // Inflated straight into the bitmap's storage, then each pixel's bytes put in place.
    std::size_t expected = std::size_t(w) * h * 4;
    Bitmap bitmap(static_cast<int>(w), static_cast<int>(h));
    uint32_t* px = bitmap.data();
    auto* bytesOut = reinterpret_cast<uint8_t*>(px);
    uLongf size = static_cast<uLongf>(expected);
    int rc = uncompress(bytesOut, &size, p + HEADER_BYTES, n);
    // A stream that inflates to too much makes uncompress fail, but one that ends early returns
    // Z_OK and only the size shows it.
    if (rc != Z_OK || size != expected) fail("corrupt pixel stream");
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        const uint8_t* q = bytesOut + 4 * i;
        // All four bytes are read before px[i] overwrites them, so this works in place and on
        // either host byte order.
        px[i] = uint32_t(q[3]) << 24 | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    }
    return bitmap;
}

std::shared_ptr<Texture> CompressedTexture::loadTexture(std::span<const uint8_t> bytes, Juggler& juggler,
                                                        ReadyCallback onReady, bool keepBitmap) {
    TextureOptions options;
    options.keepBitmap = keepBitmap;
    options.scale = 1;
    auto texture = Texture::fromBitmap(decode(bytes), options);
    if (onReady) {
        // The lambda shares ownership of the texture, which keeps it alive until the callback has
        // run.
        juggler.delayCall([texture, onReady = std::move(onReady)] { onReady(texture); }, 0);
    }
    return texture;
}

}  // namespace rt::anim
