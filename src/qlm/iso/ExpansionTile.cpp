/*
 * Draws one owned-land plot as two sprites, grass with its snow edges in one and the corner pieces
 * in the other, so that they can be placed in the display list separately. Construction lays and
 * positions only the grass. The snow is added by setupBoarder, which reads the ownership of the
 * surrounding land at the moment of the call, so a later change of that land does not show until
 * the pieces are rebuilt.
 */
#include "qlm/iso/ExpansionTile.h"

#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "runtime/display/Image.h"
#include "runtime/display/TextureAtlas.h"

namespace qlm::iso {

using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoWorld;

ExpansionTile::ExpansionTile(IsoCell corner, tarnwick::iso::IsoEngine& engine)
    : _corner(corner), _engine(engine) {
    createTexture();
}

ExpansionTile::~ExpansionTile() = default;

// The corner is the plot's largest x and z, so the neighbours lie at -3 and +1: corner (6,6)
// covers 4 to 6 and probes x 3 and 7. One cell answers for a whole side, which relies on land
// being owned in full plots.
std::vector<std::string> ExpansionTile::edgesFor(const IsoWorld& world, IsoCell c) {
    std::vector<std::string> edges;
    if (!world.isOwned(c.x - 3, c.z)) edges.emplace_back("SnowNW");
    if (!world.isOwned(c.x, c.z - 3)) edges.emplace_back("SnowNE");
    if (!world.isOwned(c.x + 1, c.z)) edges.emplace_back("SnowSE");
    if (!world.isOwned(c.x, c.z + 1)) edges.emplace_back("SnowSW");
    return edges;
}

std::vector<std::string> ExpansionTile::cornersFor(const IsoWorld& world, IsoCell c) {
    struct Corner {
        const char* name;
        IsoCell d, a, b;
        bool thirdKind;  // a corner whose diagonal alone is owned gets a piece of its own
    };
    const Corner table[] = {
        {"SnowN", {c.x - 3, c.z - 3}, {c.x, c.z - 3}, {c.x - 3, c.z}, true},
        {"SnowS", {c.x + 1, c.z + 1}, {c.x, c.z + 1}, {c.x + 1, c.z}, false},
        {"SnowE", {c.x + 1, c.z - 3}, {c.x, c.z - 3}, {c.x + 1, c.z}, false},
        {"SnowW", {c.x - 3, c.z + 1}, {c.x, c.z + 1}, {c.x - 3, c.z}, true},
    };
    std::vector<std::string> corners;
    for (const auto& k : table) {
        bool d = world.isOwned(k.d.x, k.d.z), a = world.isOwned(k.a.x, k.a.z),
             b = world.isOwned(k.b.x, k.b.z);
        // With d the diagonal and a, b the two sides: for corner (6,6), SnowN probes d (3,3), a
        // (6,3) and b (3,6). Only a and b owned gives SnowN2, none owned gives SnowN, only d owned
        // gives SnowN3. Other mixes add no piece.
        if (!d && a && b)
            corners.push_back(std::string(k.name) + "2");
        else if (!d && !a && !b)
            corners.emplace_back(k.name);
        else if (d && !a && !b && k.thirdKind)
            corners.push_back(std::string(k.name) + "3");
    }
    return corners;
}

// Returns null when neither source has the texture; callers then leave the piece out.
std::shared_ptr<rt::DisplayObject> ExpansionTile::image(const std::string& name) const {
    auto atlas = tarnwick::iso::TileAssetProvider::instance().getAsset(name);
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    // The land's atlases may stand outside the device's sheets: then the loader has them by name.
    if (!texture)
        if (auto loaded = tarnwick::loading::GlobalLoader::instance().getTextureAtlas(name))
            texture = loaded->getTexture(name);
    if (!texture) return nullptr;
    auto picture = std::make_shared<rt::Image>(texture);
    picture->setName(name);
    return picture;
}

void ExpansionTile::createTexture() {
    auto grass = image(std::string(GRASS));
    rt::Point p = _engine.getTilePosition(_corner);
    auto zoom = static_cast<float>(tarnwick::iso::IsoZoomController::instance().currentZoom());
    float w = grass ? grass->width() : 0, h = grass ? grass->height() : 0;
    // The division takes the zoom out of the tile position before centring: p.x 300 at zoom 1.5
    // with grass 100 wide gives 150.
    float x = p.x / zoom - w / 2, y = p.y / zoom - h / 2;
    _background->setPosition(x, y);
    _corners->setPosition(x, y);
    if (grass) _background->addChild(grass);
}

// Adds to what is already there, so a repeated call without clearing would stack the pieces.
// Without a world model only the grass remains.
void ExpansionTile::setupBoarder() {
    auto* view = _engine.worldView();
    if (!view || !view->model()) return;
    const IsoWorld& world = *view->model();
    for (const auto& name : edgesFor(world, _corner))
        if (auto edge = image(name)) _background->addChild(edge);
    // The grass covers the inner halves of the edges.
    if (_background->numChildren() > 1) {
        auto grass = _background->getChildAt(0);
        _background->setChildIndex(grass.get(), _background->numChildren() - 1);
    }
    for (const auto& name : cornersFor(world, _corner))
        if (auto piece = image(name)) _corners->addChild(piece);
}

// Grass has to go back in first, because setupBoarder takes child 0 for it.
void ExpansionTile::reloadTextures() {
    _background->removeChildren(0, -1, true);
    _corners->removeChildren(0, -1, true);
    createTexture();
    setupBoarder();
}

void ExpansionTile::dispose() {
    _background->removeFromParent();
    _corners->removeFromParent();
    _background->removeChildren(0, -1, true);
    _corners->removeChildren(0, -1, true);
}

}  // namespace qlm::iso
