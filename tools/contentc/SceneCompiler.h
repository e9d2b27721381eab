#pragma once

// Hidden-object scenes from their descriptions (scenes/**.json):
//   { "id", "width", "height", "picture": logical path without extension, "items": items file path,
//     "sky", "hill", "ground": colours, "seed": number,
//     "objects": [ { "name": key, "texture": "ho_...", "emoji" | "draw", "difficulty", "quantity",
//                    ["plural"], "placements": [ { "x", "y", "size", "rotation" } ] } ],
//     "covers": [ { "x", "y", "rx", "ry", "color" } ],
//     "animations": [ { "name", "kind": bob (an object, "object": texture) | drift | glow, ["x", "y",
//     "size"],
//                       ["frames"] } ] }
// An object is drawn as its emoji, or as "draw", drawing operations (Painter.h) on a 100 x 100 box
// that the placement's size spans. Each object's picture carries its hit area: its outline, filled
// (fillHitArea), the pixels it adds at the least alpha, unseen.
// Each scene gives its picture atlas (picture + ".png" and + ".xml") and its items file. The view
// stacks a scene atlas's regions in name order (without regard to case), the first on top, so the
// regions are named for their place: "a_foreground" (bushes that partly cover objects) over one
// trimmed "a_<texture>" region per object copy (copies "a_<texture>-copy", "a_<texture>-copy2", ...,
// which the view names <texture>2, <texture>3, ...) over the whole-picture "background". A scene
// whose items file and atlas disagree, as the game's check would report, is refused. Then its
// ambient animations (picture + "_anim.png" and "_anim.xml", frames named "<animation>_0001" ...
// with the picture as their frame), and its thumbnail "art/hog/thumbnails/<id>.jpg".
// Optional paths move the atlas description ("atlas", default picture + ".xml") and the ambient
// atlas ("ambientPicture" without extension, default picture + "_anim"; "ambientAtlas", default
// that + ".xml"); "listed": false leaves the scene out of the thumbnails (a test scene).
// After every scene, finish() writes the scene HUD's object pictures and the realm map's thumbnails as two
// more atlases.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"

namespace contentc {

class OutputTree;
class DataChecker;

class SceneCompiler {
public:
    void compile(const std::string& sourceName, const std::string& text, OutputTree& out,
                 DataChecker& checker);
    void finish(OutputTree& out);

private:
    std::map<std::string, nlohmann::json> _hudArt;  // texture -> its emoji or drawing
    std::vector<std::pair<std::string, Canvas>> _thumbnails;
};

}  // namespace contentc
