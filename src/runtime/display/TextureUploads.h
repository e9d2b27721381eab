#pragma once

// Upload requests for loaded art: a loader that makes a root texture able to decode its pixels
// again (a pixel source) asks for it to be uploaded at once, so that its CPU pixels go ahead of its
// first draw instead of waiting, decoded, until some screen shows it. The painter of the last stage
// frame drawn uploads it on the spot; before any frame (or once that painter is gone) the painter of
// the next stage frame does. Textures are made on the display thread only, so nothing needs a lock.

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {

class Painter;
class Texture;

class TextureUploads {
public:
    static void request(const std::shared_ptr<Texture>& root);
    // The painter that takes requests at once from now on (a stage's, after its frame), and its
    // leaving (only when it is still the one attached).
    static void attach(Painter& painter);
    static void detach(const Painter& painter);
    // Uploads what was asked for since the last call, by textures still alive and not disposed.
    static void uploadAll(Painter& painter);
    static std::size_t pending();
};

}  // namespace rt
