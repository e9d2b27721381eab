#pragma once

// Draws placeholder art from a list of drawing operations, each a JSON object with an "op":
//   panel    x y w h [radius] [fill] [stroke] [line]   rounded rectangle (radius 0: a plain one)
//   frame    x y w h [radius] [color] [line]           a double frame: dark outside, light inside
//   circle   x y r [fill] [stroke] [line]
//   ellipse  x y rx ry [fill] [stroke] [line]
//   polygon  points:[[x,y]...] [fill] [stroke] [line]
//   star     x y r [points] [inner] [fill] [stroke] [line]
//   text     text x y [size] [font] [color] [align: left|center|right] [outline]
//   emoji    char x y size [rotation]                  a Noto Color Emoji glyph centred on (x, y)
// A fill is a colour "#rrggbb[aa]", a vertical gradient ["#top", "#bottom"] or
// {"radial": ["#centre", "#edge"]}. Coordinates are in symbol units; the caller scales the context.
// A malformed operation throws std::invalid_argument saying what is wrong.

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>

namespace contentc {

void paintOps(cairo_t* cr, const nlohmann::json& ops);

// Single operations the scene painter uses directly.
void drawEmoji(cairo_t* cr, const std::string& emoji, double cx, double cy, double size, double rotationDeg);
void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, const std::string& font,
              const std::string& color, const std::string& align, const std::string& outline);

}  // namespace contentc
