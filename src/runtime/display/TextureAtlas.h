#pragma once

// Named regions of one texture, read from atlas XML:
//   <TextureAtlas><SubTexture name="..." x y width height [frameX frameY frameWidth frameHeight]/>...
// Numbers are the atlas image's pixels. Regions are never rotated. Malformed XML, a missing or negative
// number, a duplicate name or a region outside the texture throws std::runtime_error tagged "[TextureAtlas]".
//
// Name order: `getTextureNames` and `getTextures(prefix)` sort alphabetically ignoring case; names
// equal but for case keep a stable byte order between them (upper case first). Numbers are compared
// as text ("_10" before "_2").

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Texture.h"

namespace rt {

class TextureAtlas {
public:
    TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // nullptr when there is no such name.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
    int size() const { return static_cast<int>(_textures.size()); }

    // Adds or replaces a named region (in the atlas texture's pixels).
    void addRegion(const std::string& name, Rect region, std::optional<Rect> frame = {});
    void removeRegion(std::string_view name);

    // The comparison used for name order.
    static bool nameLess(std::string_view a, std::string_view b);

private:
    std::shared_ptr<Texture> _texture;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

}  // namespace rt
