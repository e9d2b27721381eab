// A hidden-object scene of the compiled sample content, downloaded through the asset loader from
// quillmere-server on loopback (fresh data and content folders, no device cache): the scene atlas,
// the animation atlas when the manifest lists one, the atlas image's pixels and the items file.
// The server stops once the files are in memory.
#pragma once

#include <memory>
#include <string>

#include "runtime/display/TextureAtlas.h"
#include "runtime/render/Bitmap.h"

namespace qlmtest {

struct LoadedScene {
    std::shared_ptr<rt::TextureAtlas> atlas;
    std::shared_ptr<rt::TextureAtlas> animationAtlas;  // none when the manifest lacks it
    std::shared_ptr<const rt::Bitmap> pixels;
    std::string items;
    std::string error;  // why loading failed; empty on success
};

// `key` is the scene's asset key ("SCNRABBITHOLE_SCENE"). Resets the singletons before and after.
LoadedScene loadSceneThroughServer(const std::string& key);

}  // namespace qlmtest
