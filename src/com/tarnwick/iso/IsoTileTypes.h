// The type ids of tiles and the subgroup words that classify descriptions.
#pragma once

#include <string_view>

namespace tarnwick::iso {

struct IsoTileTypes {
    static constexpr std::string_view PLACEMENT = "placement";
    static constexpr std::string_view TERRAIN = "terrain";
    static constexpr std::string_view OBJECT = "object";
    static constexpr std::string_view BORDER = "border";
    static constexpr std::string_view TOP_BORDER = "topBorder";
    static constexpr std::string_view OVERLAY = "overlay";
    static constexpr std::string_view DECOR = "decor";
};

struct IsoTileSubgroups {
    static constexpr std::string_view INTERPATH = "interpath";
    static constexpr std::string_view BEACONS = "beacon";
    static constexpr std::string_view BUILDING = "building";
    static constexpr std::string_view DECORATION = "decoration";
    static constexpr std::string_view MAGICAL = "magical";
    static constexpr std::string_view WATER = "water";
    static constexpr std::string_view PATH = "path";
    static constexpr std::string_view INVENTORY = "inventory";
    static constexpr std::string_view GENERIC = "generic";
    static constexpr std::string_view FLAIR = "flair";
};

// The frames of a road piece, one per way a cell joins its four side neighbours.
struct IsoPathStates {
    static constexpr int CROSS = 0;
    static constexpr int T_N = 1;
    static constexpr int T_S = 2;
    static constexpr int T_E = 3;
    static constexpr int T_W = 4;
    static constexpr int STRAIGHT_NS = 5;
    static constexpr int STRAIGHT_WE = 6;
    static constexpr int TURN_NE = 7;
    static constexpr int TURN_NW = 8;
    static constexpr int TURN_SW = 9;
    static constexpr int TURN_SE = 10;
    static constexpr int END_N = 11;
    static constexpr int END_S = 12;
    static constexpr int END_E = 13;
    static constexpr int END_W = 14;
    static constexpr int STAND_ALONE = 15;
};

// Indexes of a border tile's four edge flags.
struct IsoBorderDirections {
    static constexpr int N = 0;
    static constexpr int E = 1;
    static constexpr int S = 2;
    static constexpr int W = 3;
};

// Which corner lists of a culling bucket a change of visibility touches.
enum class DirectionEnum { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

}  // namespace tarnwick::iso
