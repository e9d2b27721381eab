/*
 * Turns raw picture bytes and an XML description into a texture atlas, in one synchronous step.
 */
#include "qlm/popups/components/GivenThumbnails.h"

#include <cstdint>
#include <span>

#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"

namespace qlm::popups::components {

std::shared_ptr<rt::TextureAtlas> GivenThumbnails::atlasFrom(const std::string& png, const std::string& xml) {
    // The decoder takes unsigned bytes, so the string's buffer is viewed in place as uint8_t.
    auto bitmap = rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(bitmap)), xml);
}

}  // namespace qlm::popups::components
