#pragma once

// Hidden-object scenes from their descriptions (scenes/**.json):
//   { "id", "width", "height", "picture": logical path without extension, "items": items file path,
//     "sky", "hill", "ground": colours, "seed": number,
//     "objects": [ { "name": key, "texture": "ho_...", "emoji", "difficulty", "quantity", ["plural"],
//                    "placements": [ { "x", "y", "size", "rotation" } ] } ],
//     "covers": [ { "x", "y", "rx", "ry", "color" } ],
//     "animations": [ { "name", "kind": bob (an object, "object": texture) | drift | glow, ["x", "y",
//     "size"],
//                       ["frames"] } ] }
// Each scene gives its picture atlas (picture + ".png" and + ".xml": a "background" region of the
// whole picture, one trimmed region per object copy in listing order, copies named "<texture>-copy",
// "<texture>-copy2", ..., then a trimmed "foreground" of bushes that partly cover objects) and its
// items file, its ambient animations (picture + "_anim.png" and "_anim.xml", frames named
// "<animation>_0001" ... with the picture as their frame), and its thumbnail "art/hog/thumbnails/<id>.jpg".
// After every scene, finish() writes the scene HUD's object pictures and the realm map's thumbnails as two
// more atlases.

#include <map>
#include <string>
#include <vector>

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
    std::map<std::string, std::string> _hudEmoji;  // texture -> emoji
    std::vector<std::pair<std::string, Canvas>> _thumbnails;
};

}  // namespace contentc
