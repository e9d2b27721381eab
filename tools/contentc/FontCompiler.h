#pragma once

// Bitmap fonts from fonts/*.json: { "art/fonts/ScreenHeader": { "face": "SCREEN_HEADER",
// "font": "serif-bold", "size": 48, "chars": "..." } } draws every character of "chars" in white
// with one of the placeholder fonts (Fonts.h) at the size in pixels, packs the glyphs into one
// atlas and gives "<path>.png" and "<path>.xml", the descriptor in the AngelCode XML form the
// runtime's BitmapFont reads (info, common, one page, chars). Characters repeated in "chars" are
// drawn once; one the font has no glyph for is refused.

#include <string>

namespace contentc {

class OutputTree;

void compileFonts(const std::string& sourceName, const std::string& text, OutputTree& out);

}  // namespace contentc
