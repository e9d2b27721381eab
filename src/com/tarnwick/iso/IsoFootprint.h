// The cells a tile covers. A tile stands at its anchor, the corner of its footprint with the
// largest x and z; a description of width w and depth d covers x - w + 1 .. x and z - d + 1 .. z,
// and a flipped tile swaps w and d. Cells are visited anchor first: x from the anchor down (outer),
// z from the anchor down (inner).
#pragma once

#include <algorithm>

namespace tarnwick::iso {

struct IsoFootprint {
    int x = 0, z = 0;
    int w = 1, d = 1;  // along x and along z, the flip already applied

    static IsoFootprint of(int x, int z, int width, int depth, bool flipped) {
        width = std::max(1, width);
        depth = std::max(1, depth);
        return flipped ? IsoFootprint{x, z, depth, width} : IsoFootprint{x, z, width, depth};
    }
    bool covers(int cx, int cz) const { return cx <= x && cx > x - w && cz <= z && cz > z - d; }
    template <class F>
    void forEachCell(F&& f) const {
        for (int i = 0; i > -w; --i)
            for (int j = 0; j > -d; --j) f(x + i, z + j);
    }
    // Stops at, and answers, the first cell for which the predicate is false; true when none is.
    template <class P>
    bool allCells(P&& p) const {
        for (int i = 0; i > -w; --i)
            for (int j = 0; j > -d; --j)
                if (!p(x + i, z + j)) return false;
        return true;
    }
};

}  // namespace tarnwick::iso
