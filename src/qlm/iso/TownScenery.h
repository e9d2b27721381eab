// The town's scenery, worked out from the world model alone: the snow objects scattered over
// unowned land, the flair offered on owned land, the cells a bought block clears, the pieces that
// close the world at its edge and the texture window of the repeating ground. The layout comes
// from a generator seeded with the town owner's id, so a town always shows the same scenery.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/iso/IsoWorld.h"

namespace qlm::iso {

// The town's pseudo-random source: the same seed gives the same sequence.
class TownRandom {
public:
    virtual ~TownRandom() = default;
    // A real from 0 (included) to 1 (excluded).
    virtual double real() = 0;
    bool chance(double p) { return real() < p; }
    // A whole number from 0 to n - 1 (0 when n is below 1).
    int below(int n);
};

class SeededTownRandom : public TownRandom {
public:
    explicit SeededTownRandom(uint64_t seed) : _engine(seed) {}
    double real() override;

private:
    std::mt19937_64 _engine;
};

struct SceneryPlacement {
    int x = 0, z = 0;
    std::string objectId;
    bool operator==(const SceneryPlacement&) const = default;
};

struct SnowAsset {
    std::string_view objectId;
    int weight;
};

class TownScenery {
public:
    static constexpr double SNOW_OBJECT_THRESHOLD = 0.4;
    static constexpr std::array<SnowAsset, 10> SNOW_ASSETS{{{"snowTree1", 5},
                                                            {"snowTree2", 5},
                                                            {"snowTree3", 5},
                                                            {"snowTree4", 5},
                                                            {"snowTree5", 5},
                                                            {"snowLog", 2},
                                                            {"snowRock", 2},
                                                            {"icicleSmall", 2},
                                                            {"icicleMedium", 1},
                                                            {"icicleLarge", 1}}};
    static constexpr std::array<std::string_view, 10> FLAIR_OBJECTS{
        "flowerPatch2", "flowerPatch3", "leafPile1",    "leafPile2",    "bushWhite",
        "bushPink",     "bushSmall",    "rockCluster1", "rockCluster1", "rockCluster2"};

    // One draw for every cell with x and z from 1 to the town's size - 1, owned or not; a cell
    // whose draw passes the chance and that has no owned land among its nine cells gets the snow
    // object the draw falls on. A draw of exactly the threshold passes but falls on none.
    static std::vector<SceneryPlacement> layOutSnow(const tarnwick::iso::IsoWorld& world, int townWidth,
                                                    int townDepth, TownRandom& random);

    // The middle cell of the run of three the coordinate lies in.
    static int flairCentre(int c);
    // The flair offered around the block of the cell: only an owned centre draws (a yes with
    // chance 0.75, then the cell, then the flair). A candidate cell is owned and covered by no
    // object, flair included, so new flair never replaces flair already there.
    static std::optional<SceneryPlacement> offerFlair(const tarnwick::iso::IsoWorld& world,
                                                      tarnwick::iso::IsoCell cell, TownRandom& random);
    // The anchor cells whose scenery a block bought at that far corner clears: the block and a
    // ring of one cell around it.
    static std::vector<tarnwick::iso::IsoCell> clearedCells(tarnwick::iso::IsoCell corner);
    // Whether an object with these subgroups is scenery that a bought block clears.
    static bool clearedBySnowMelt(const std::vector<std::string>& subgroups) {
        return !subgroups.empty() && subgroups.front() == "generic";
    }
};

// The frame of pieces around the world, in drawing order.
struct EdgePiece {
    std::string texture;
    int a = 0, b = 0;
    bool operator==(const EdgePiece&) const = default;
};

struct EdgeOfWorld {
    static constexpr double PIECE_SCALE = 1.25;
    static std::vector<EdgePiece> pieces(int townWidth, int townDepth);
    // The top-left corner of a piece in the world's unzoomed pixels.
    struct Position {
        double x = 0, y = 0;
    };
    static Position position(const EdgePiece& piece, double tileWidth, double tileHeight);
};

// Texture coordinates of the full-screen ground: left, top, span across and span down.
struct BackgroundUVs {
    double left = 0, top = 0, across = 0, down = 0;
    static BackgroundUVs of(double worldViewX, double worldViewY, double zoom, double stageWidth,
                            double stageHeight, double textureWidth, double textureHeight, double offsetX = 0,
                            double offsetY = 0);
};

}  // namespace qlm::iso
