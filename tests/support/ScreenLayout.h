// Checks of a laid-out stage as a player sees it: every visible control that takes touches lies
// inside the stage; every text lies inside the stage, inside its own box and inside the picture it
// is printed on (the smallest picture drawn before it under the text's middle), and no two texts
// print over each other. Objects hidden, fully transparent or clipped away are not looked at.
#pragma once

#include <string>
#include <vector>

#include "runtime/display/Rect.h"
#include "runtime/display/Stage.h"

namespace qlmtest {

// One line per fault, naming the object by its names up from the stage.
std::vector<std::string> layoutFaults(rt::Stage& stage);

// The stage bounds of everything visible drawn on the stage, full-stage shades left out.
rt::Rect drawnBounds(rt::Stage& stage);

}  // namespace qlmtest
