// A thumbnail source over an atlas already at hand: the request is answered at once. The screen
// previews of the client's `--screen` mode and the benchmarks show the realms map with it, where the
// game asks the asset loader.
#pragma once

#include <memory>
#include <string>

#include "qlm/popups/components/MapContent.h"

namespace qlm::popups::components {

class GivenThumbnails : public ThumbnailSource {
public:
    explicit GivenThumbnails(std::shared_ptr<rt::TextureAtlas> atlas) : _atlas(std::move(atlas)) {}

    // The atlas from its picture (PNG bytes) and its XML description. Throws on a picture that does
    // not decode.
    static std::shared_ptr<rt::TextureAtlas> atlasFrom(const std::string& png, const std::string& xml);

    void request(Arrived arrived) override { arrived(_atlas); }
    void release() override {}

private:
    std::shared_ptr<rt::TextureAtlas> _atlas;
};

}  // namespace qlm::popups::components
