// Feeds untrusted bytes to the image decoder (PNG and JPEG as downloads and the cache deliver them).
// A decode may only fail with ImageCodecError; what decodes has the size its header gave.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/io/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    try {
        rt::ImageCodec::Size header = rt::ImageCodec::readSize(bytes);
        rt::Bitmap bitmap = rt::ImageCodec::decode(bytes, 1024);
        if (bitmap.width() != header.width || bitmap.height() != header.height) std::abort();
    } catch (const rt::ImageCodecError&) {
    }
    return 0;
}
