/*
 * Works out scenery positions, edge pieces and ground texture coordinates as plain values, without
 * changing the world it reads. Random choices go through TownRandom, so for the same sequence the
 * result depends on the number and order of draws as well as on the world.
 */
#include "qlm/iso/TownScenery.h"

#include <cmath>

#include "com/tarnwick/iso/IsoTileTypes.h"

namespace qlm::iso {

using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoWorld;

int TownRandom::below(int n) {
    if (n < 1) return 0;
    int k = static_cast<int>(real() * n);
    // Keeps the result in range even if a source's real() returned 1.
    return k < n ? k : n - 1;
}

double SeededTownRandom::real() {
    // The top 53 bits scaled by 2^-53 fit a double exactly, so the largest value stays just below
    // 1.
    return static_cast<double>(_engine() >> 11) * 0x1.0p-53;
}

namespace {

bool ownedAround(const IsoWorld& world, int x, int z) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
            if (world.isOwned(x + dx, z + dz)) return true;
    return false;
}

bool coveredByAnyObject(const IsoWorld& world, int x, int z) {
    auto* objects = world.getLayer(tarnwick::iso::IsoTileTypes::OBJECT);
    if (!objects) return false;
    for (const auto& t : objects->tiles())
        if (t->isOnCoordinate(x, z)) return true;
    return false;
}

}  // namespace

std::vector<SceneryPlacement> TownScenery::layOutSnow(const IsoWorld& world, int townWidth, int townDepth,
                                                      TownRandom& random) {
    int total = 0;
    std::array<int, SNOW_ASSETS.size()> thresholds{};
    // Running sums of the weights: 5, 10, 15, 20, 25, 27, 29, 31, 32, 33.
    for (size_t i = 0; i < SNOW_ASSETS.size(); ++i) thresholds[i] = total += SNOW_ASSETS[i].weight;
    std::vector<SceneryPlacement> out;
    for (int x = 1; x < townWidth; ++x)
        for (int z = 1; z < townDepth; ++z) {
            // Drawn before the land is tested, so buying land does not shift the draws of later
            // cells. The same draw picks the object: 0.3 is 0.3 / 0.4 * 33 = 24.75 on the weight
            // scale, below 25, so snowTree5.
            double r = random.real();
            if (r > SNOW_OBJECT_THRESHOLD || ownedAround(world, x, z)) continue;
            for (size_t i = 0; i < SNOW_ASSETS.size(); ++i)
                if (r < static_cast<double>(thresholds[i]) / total * SNOW_OBJECT_THRESHOLD) {
                    out.push_back({x, z, std::string(SNOW_ASSETS[i].objectId)});
                    break;
                }
        }
    return out;
}

// From 2 up, cells 4, 5 and 6 leave remainders 2, 0 and 1 and all give 5.
int TownScenery::flairCentre(int c) {
    int m = (c - 2) % 3;
    if (m == 2) return c + 1;
    if (m == 1) return c - 1;
    return c;
}

std::optional<SceneryPlacement> TownScenery::offerFlair(const IsoWorld& world, IsoCell cell,
                                                        TownRandom& random) {
    int cx = flairCentre(cell.x), cz = flairCentre(cell.z);
    // The ownership test comes first, so an unowned centre uses up no draw.
    if (!world.isOwned(cx, cz) || !random.chance(0.75)) return std::nullopt;
    std::vector<IsoCell> candidates;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            int x = cx + dx, z = cz + dz;
            if (world.isOwned(x, z) && !coveredByAnyObject(world, x, z)) candidates.push_back({x, z});
        }
    if (candidates.empty()) return std::nullopt;
    IsoCell at = candidates[static_cast<size_t>(random.below(static_cast<int>(candidates.size())))];
    // An id listed twice in the table is twice as likely: rockCluster1 comes up 2 times in 10.
    auto flair = FLAIR_OBJECTS[static_cast<size_t>(random.below(static_cast<int>(FLAIR_OBJECTS.size())))];
    return SceneryPlacement{at.x, at.z, std::string(flair)};
}

std::vector<IsoCell> TownScenery::clearedCells(IsoCell corner) {
    std::vector<IsoCell> out;
    // The corner has the block's highest coordinates and the loops count down from it; i = -1 and
    // i = EXPANSION_SIZE are the ring. Cells are not clipped to the world.
    for (int i = -1; i <= IsoWorld::EXPANSION_SIZE; ++i)
        for (int j = -1; j <= IsoWorld::EXPANSION_SIZE; ++j) out.push_back({corner.x - i, corner.z - j});
    return out;
}

std::vector<EdgePiece> EdgeOfWorld::pieces(int townWidth, int townDepth) {
    const int W = townWidth + 3, D = townDepth + 3;
    std::vector<EdgePiece> out{
        {"EdgeOfWorldN", 0, 0}, {"EdgeOfWorldS", W, D}, {"EdgeOfWorldW", W, 0}, {"EdgeOfWorldE", 0, D}};
    const std::string filler = "EdgeOfWorld";
    // Fillers form a wedge outside the edge, put before the edge piece of the same step and so
    // drawn under it. For a town width of 6, W is 9: fillers at (3, -3) and (6, -3), edge pieces
    // at (3, 0) and (6, 0).
    for (int a = 3; a < W; a += 3) {
        for (int b = a; b >= 3; b -= 3)
            if (a + b <= W) out.push_back({filler, a, -b});
        out.push_back({"EdgeOfWorldNE", a, 0});
    }
    for (int a = 3; a < D; a += 3) {
        for (int b = a; b >= 3; b -= 3)
            if (a + b <= D) out.push_back({filler, -b, a});
        out.push_back({"EdgeOfWorldNW", 0, a});
    }
    for (int a = 3; a < W; a += 3) {
        for (int b = a; b >= 3; b -= 3)
            if (a + b <= W) out.push_back({filler, a, D + b});
        out.push_back({"EdgeOfWorldSW", a, D});
    }
    for (int a = 3; a < D; a += 3) {
        for (int b = a; b >= 3; b -= 3)
            if (a + b <= D) out.push_back({filler, W + b, a});
        out.push_back({"EdgeOfWorldSE", W, a});
    }
    return out;
}

EdgeOfWorld::Position EdgeOfWorld::position(const EdgePiece& piece, double tileWidth, double tileHeight) {
    double hw = tileWidth / 2, hh = tileHeight / 2;
    // Isometric projection: a goes right and down, b left and down. With tiles of 64 by 32, piece
    // (3, 0) lies at x = 96 - 96 - 40 = -40 and y = 48 - 80 - 20 = -52.
    return {hw * piece.a - hw * piece.b - 3 * hw - 40, hh * piece.a + hh * piece.b - 5 * hh - 20};
}

BackgroundUVs BackgroundUVs::of(double worldViewX, double worldViewY, double zoom, double stageWidth,
                                double stageHeight, double textureWidth, double textureHeight, double offsetX,
                                double offsetY) {
    // Dividing by the zoom turns screen pixels into world pixels: a stage 800 wide at zoom 2 over
    // a 256-pixel texture spans 1.5625 repeats. Zoom and texture sizes must not be 0.
    return {(-worldViewX / zoom + offsetX) / textureWidth, (-worldViewY / zoom + offsetY) / textureHeight,
            stageWidth / textureWidth / zoom, stageHeight / textureHeight / zoom};
}

}  // namespace qlm::iso
