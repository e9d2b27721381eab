// A fixture for the isometric views and the engine: fresh singletons, the shipped configuration,
// the test catalogue, atlases drawn in memory and served to the tile asset provider, culling on,
// and a 1280 x 800 stage driven frame by frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/render/Bitmap.h"
#include "support/FreshState.h"

namespace qlmtest::iso {

// Regions of one atlas image laid side by side; each region is filled by a painter of its own.
class AtlasBuilder {
public:
    using Paint = std::function<uint32_t(int x, int y)>;
    AtlasBuilder& add(const std::string& name, int w, int h, uint32_t argb = 0xFF80C060) {
        return add(name, w, h, [argb](int, int) { return argb; });
    }
    AtlasBuilder& add(const std::string& name, int w, int h, Paint paint) {
        _regions.push_back({name, w, h, std::move(paint)});
        return *this;
    }
    // `frames` textures named prefix + "0001" ...
    AtlasBuilder& frames(const std::string& prefix, int count, int w = 100, int h = 50) {
        for (int i = 1; i <= count; ++i) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04d", i);
            add(prefix + digits, w, h);
        }
        return *this;
    }
    std::shared_ptr<rt::TextureAtlas> build() const {
        int width = 0, height = 1;
        for (const auto& r : _regions) {
            width += r.w;
            height = std::max(height, r.h);
        }
        rt::Bitmap image(std::max(1, width), height, 0);
        std::string xml = "<TextureAtlas>";
        int x = 0;
        for (const auto& r : _regions) {
            for (int py = 0; py < r.h; ++py)
                for (int px = 0; px < r.w; ++px) image.setPixel(x + px, py, r.paint(px, py));
            xml += "<SubTexture name=\"" + r.name + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
                   std::to_string(r.w) + "\" height=\"" + std::to_string(r.h) + "\"/>";
            x += r.w;
        }
        xml += "</TextureAtlas>";
        return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(image)), xml);
    }

private:
    struct Region {
        std::string name;
        int w, h;
        Paint paint;
    };
    std::vector<Region> _regions;
};

class IsoViewFixture : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        loadShippedConfig();
        addBaseTypes();
        tarnwick::conf::PellSettings::cull = true;
        tarnwick::iso::TileAssetProvider::setAtlasSource([this](const std::string& id, bool) {
            auto it = atlases.find(id);
            return it == atlases.end() ? nullptr : it->second;
        });
    }
    // Serves the atlas under the id and makes it the only one the provider reads.
    void serve(const std::string& id, std::shared_ptr<rt::TextureAtlas> atlas) {
        atlases[id] = std::move(atlas);
        tarnwick::iso::TileAssetProvider::AtlasMaps.push_back(id);
        tarnwick::iso::TileAssetProvider::instance().dispose();
    }

    std::map<std::string, std::shared_ptr<rt::TextureAtlas>> atlases;
    rt::Stage stage{1280, 800};
};

}  // namespace qlmtest::iso
