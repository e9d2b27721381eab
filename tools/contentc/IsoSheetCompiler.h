#pragma once

// The town's texture sheets from iso/*.json:
//   { "commonAssets": { "path": "art/iso/commonAssets", "tileWidth": 100, "tileHeight": 50,
//       "tiles": [ { "id", "kind": ground|marker|border|path|object, ["width"], ["depth"],
//                    ["color"], ["emoji"], ["base"], ["shadow"] } ] } }
// Each sheet is one atlas (path + ".png", path + ".xml"), one region per tile named id + "_0001",
// the form the town's tile lookup keys by id. A tile's picture is the diamond of its footprint
// (footprint w x d spans (w + d) * tileWidth / 2 by (w + d) * tileHeight / 2 pixels) centred in
// its frame, so a view that centres the frame on the footprint's centre puts the art in place;
// objects stand on the diamond and reach upwards, the frame being as deep below as above.

#include <string>

namespace contentc {

class OutputTree;

void compileIsoSheets(const std::string& sourceName, const std::string& text, OutputTree& out);

}  // namespace contentc
