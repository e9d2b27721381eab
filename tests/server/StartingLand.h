// Header only: the land the local server gives every new player, the four 3 x 3 plots of cells
// 28 .. 33 on each axis, in the middle of the 63 x 63 town.
#pragma once

namespace qlmtest {

inline constexpr int STARTING_LAND_FIRST_CELL = 28;

// The cell `i` steps into the starting land on either axis, from its first cell, land(1), to its
// last, land(6); land(0) and land(7) are the unowned cells just outside it.
constexpr int land(int i) {
    return STARTING_LAND_FIRST_CELL - 1 + i;
}

}  // namespace qlmtest
