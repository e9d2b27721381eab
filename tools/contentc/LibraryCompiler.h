#pragma once

// Animation libraries from their descriptions (libraries/*.json), our own readable form:
//   { "archive": "art/ui/GenericPopup",            logical path stem of the two archives
//     "frameRate": 24, "scales": [1, 2],           texture groups to draw (default 1 and 2)
//     "images": { "Name": { "width", "height", ["origin": [x, y]], ["placeholder": true],
//                           ["trim": false], "draw": [ drawing operations, see Painter.h ] } },
//     "movies": { "Name": { "layers": [ layer, ... ] } } }
// A layer is { "name", then either one keyframe's fields inline ("ref", "loc", "scale", "skew",
// "pivot", "alpha", "visible", "label") or "keyframes": [ { "duration" (1), the same fields,
// ["ease"], ["tweened"] } ], and ["flipbook": true] }. Keyframe indices follow from the durations;
// a layer with a single keyframe lasts as long as the movie's longest layer. A "ref" names an
// image, a movie of the same library (nesting) or nothing (an empty container). A layer named
// "<name>_link_<symbol>" is replaced at run time by <symbol> of the linked library, which must
// have it. A placeholder image is a transparent texture of its size that screen code replaces by
// a text field. Images are drawn in symbol units and rasterised once per scale; transparent
// borders are trimmed and the origin moved to match (rect and origin are in atlas pixels).
//
// Each library gives "<archive>UncompressedAssets.zip" (PNG atlases) and "<archive>_atf.zip"
// (compressed-texture stand-in), both written by the runtime's archive writer.

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"

namespace contentc {

class OutputTree;

class LibraryCompiler {
public:
    static constexpr const char* LINK = "_link_";
    static constexpr const char* LINKED_LIBRARY_FILE = "libraries/LinkedLibrary.json";

    void compile(const std::string& sourceName, const std::string& text, OutputTree& out);
    // Checks across libraries: every linked symbol exists in the linked library.
    void finish() const;

    // A contact sheet of every symbol of one description, each drawn at frame 0 with its name;
    // with the linked library's description, linked layers show the symbols that replace them.
    static Canvas preview(const std::string& sourceName, const std::string& text,
                          const std::string& linkedText = "");

private:
    struct Link {
        std::string symbol;
        std::string file;
        std::string layer;
    };
    std::vector<Link> _links;
    std::set<std::string> _linkedSymbols;
    bool _haveLinkedLibrary = false;
};

}  // namespace contentc
