// Feeds untrusted atlas descriptions (the XML beside a texture sheet) to the texture atlas, on a
// 64 x 64 texture. A description may only be refused with std::runtime_error; every region it
// accepts is a texture inside the sheet.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto sheet = rt::Texture::fromBitmap(rt::Bitmap(64, 64, 0xFF808080u));
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    try {
        rt::TextureAtlas atlas(sheet, xml);
        for (const auto& name : atlas.getTextureNames()) {
            auto texture = atlas.getTexture(name);
            if (!texture) std::abort();
            (void)texture->width();
            (void)texture->height();
        }
        (void)atlas.getTextures("a");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
