// Feeds untrusted bitmap-font descriptions to the bitmap font, on a 32 x 32 page, and draws and
// measures a text with the result. The first byte picks the drawing size (0: the font's own). A
// description may only be refused with std::runtime_error; drawing stays inside the target.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "runtime/render/Bitmap.h"
#include "runtime/text/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    rt::Bitmap page(32, 32, 0xFFFFFFFFu);
    std::string xml(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        rt::BitmapFont font(page, xml);
        auto sized = data[0] == 0 ? font.withSize(0) : font.withSize(float(data[0]) * float(data[0]));
        rt::Bitmap target(48, 24);
        const rt::BitmapFont* faces[] = {&font, sized.get()};
        for (const rt::BitmapFont* face : faces) {
            (void)face->measure("AB?x", 1.5f);
            (void)face->lineHeight();
            face->draw(target, -4, 2, "AB?x\xE2\x82\xAC", 0xFF8040, 0.5f);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
