#pragma once

// Upload requests for loaded art: a loader that makes a root texture able to decode its pixels
// again (a pixel source) asks for it to be uploaded at once, and the painter of the next stage frame
// uploads it, so that its CPU pixels go ahead of its first draw instead of waiting, decoded, until
// some screen shows it. Textures are made on the display thread only, so the list needs no lock.

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

class Painter;
class Texture;

class TextureUploads {
public:
    static void request(const std::shared_ptr<Texture>& root);
    // Uploads what was asked for since the last call, by textures still alive and not disposed.
    static void uploadAll(Painter& painter);
    static std::size_t pending();
};

}  // namespace rt
