#pragma once

// Standalone pictures from images/*.json: { "art/particles/circle.png": { "width": 32,
// "height": 32, "draw": [ drawing operations, see Painter.h ] } } gives one PNG per entry (a JPEG
// for a path ending in ".jpg").

#include <string>

namespace contentc {

class OutputTree;

void compileImages(const std::string& sourceName, const std::string& text, OutputTree& out);

}  // namespace contentc
