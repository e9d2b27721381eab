#pragma once

// The town's texture sheets from iso/*.json:
//   { "commonAssets": { "path": "art/iso/commonAssets", "tileWidth": 100, "tileHeight": 50,
//       "tiles": [ { "id", "kind": ground|marker|border|path|object|edge|plot, ["width"], ["depth"],
//                    ["color"], ["emoji"], ["base"], ["shadow"], ["layers"], ["frames"],
//                    ["shape"], ["part"], ["variant"] } ] } }
// Each sheet is one atlas (path + ".png", path + ".xml"). Plain art is one region named the id and
// a four-digit frame number ("Grass0001"); a path has sixteen frames, one per way of joining its
// side neighbours in the order of the road states; an object with "layers" n is layered art, the
// regions id + "_SW_0" + layer digit + "01" (the ground on layer 0, the figure on the others); a
// tile with "frames" n is a clip, the regions id + "0001" to n (a "plot" piece: land and the
// pictures of its purchase, drawn on the canvas of a 3 x 3 block, see drawPlotPiece). No
// id may begin another id's region names in one sheet, since plain art takes every region that
// starts with its id; such a sheet is refused. A tile's picture is the diamond of its footprint
// (footprint w x d spans (w + d) * tileWidth / 2 by (w + d) * tileHeight / 2 pixels) centred in
// its frame, so a view that centres the frame on the footprint's centre puts the art in place;
// objects stand on the diamond and reach upwards, the frame being as deep below as above.

#include <string>

namespace contentc {

class OutputTree;

void compileIsoSheets(const std::string& sourceName, const std::string& text, OutputTree& out);

}  // namespace contentc
