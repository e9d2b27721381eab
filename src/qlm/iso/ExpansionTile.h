// The view of one owned 3 x 3 plot: the full grass under the plot in `background` (the terrain
// layer) with snow edges on the sides that face land not owned, and in `corners` (the border
// layer) the snow corners that the diagonal neighbours call for. Textures come from the tile
// asset provider, each from the atlas of its own name; a missing one is left out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/iso/IsoWorld.h"
#include "runtime/display/Sprite.h"

namespace tarnwick::iso {
class IsoEngine;
}

namespace qlm::iso {

class ExpansionTile {
public:
    static constexpr std::string_view GRASS = "grassFull";

    // Builds the grass at once; the edges wait for setupBoarder.
    ExpansionTile(tarnwick::iso::IsoCell corner, tarnwick::iso::IsoEngine& engine);
    ~ExpansionTile();
    ExpansionTile(const ExpansionTile&) = delete;
    ExpansionTile& operator=(const ExpansionTile&) = delete;

    // The edge textures for the sides whose neighbouring plot is not owned, in drawing order, and
    // the corner textures the diagonal neighbours call for.
    static std::vector<std::string> edgesFor(const tarnwick::iso::IsoWorld& world,
                                             tarnwick::iso::IsoCell corner);
    static std::vector<std::string> cornersFor(const tarnwick::iso::IsoWorld& world,
                                               tarnwick::iso::IsoCell corner);

    void setupBoarder();
    void reloadTextures();
    void dispose();

    tarnwick::iso::IsoCell corner() const { return _corner; }
    const std::shared_ptr<rt::Sprite>& background() const { return _background; }
    const std::shared_ptr<rt::Sprite>& corners() const { return _corners; }

private:
    void createTexture();
    std::shared_ptr<rt::DisplayObject> image(const std::string& name) const;

    tarnwick::iso::IsoCell _corner;
    tarnwick::iso::IsoEngine& _engine;
    std::shared_ptr<rt::Sprite> _background = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> _corners = std::make_shared<rt::Sprite>();
};

}  // namespace qlm::iso
