// Checks of a laid-out stage as a player sees it: every visible control that takes touches lies
// inside the stage; every text lies inside the stage, inside its own box and inside the picture it
// is printed on (the smallest picture drawn before it under the text's middle), and no two texts
// print over each other. Objects hidden, fully transparent or clipped away are not looked at.
#pragma once

#include <string>
#include <vector>

#include "runtime/display/Rect.h"
#include "runtime/display/Stage.h"
#include "runtime/render/SdlRenderBackend.h"

namespace qlmtest {

// One line per fault, naming the object by its names up from the stage.
std::vector<std::string> layoutFaults(rt::Stage& stage);

// Texts a player cannot read: the contrast between a text's colour and what is drawn around its
// letters (its panel, its outline or shadow, whatever lies under it) is below WCAG's 4.5:1, or
// 3:1 for large text (24 px, or 18.7 px bold, as drawn). Draws the stage once with `backend`.
std::vector<std::string> contrastFaults(rt::Stage& stage, rt::SdlRenderBackend& backend);

// WCAG's contrast ratio of two colours (0xRRGGBB): 1 (the same) to 21 (black on white).
double contrastRatio(uint32_t rgb1, uint32_t rgb2);

// The stage bounds of everything visible drawn on the stage, full-stage shades left out.
rt::Rect drawnBounds(rt::Stage& stage);

}  // namespace qlmtest
