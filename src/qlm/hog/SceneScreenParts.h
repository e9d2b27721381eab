// Helpers the scene entry and results screens share: the products of the scales of a part's
// ancestors (how much the full-screen stretch distorts it) and the rules that undo the stretch.
#pragma once

#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Point.h"

namespace qlm::hog {

// Products of the x and y scales of every ancestor of the object (not the object's own).
rt::Point ancestorScale(const rt::DisplayObject& object);

// Keeps a bottom bar at its native size: 1/sx by 1/sy when stretched wider than 1, else 1 by
// sx/sy; both times the device UI scale.
void unstretchBar(rt::DisplayObject& bar);
// Scales a part to m/sx by m/sy (m the smaller of sx and sy) times a factor: undistorted.
void unstretchUniform(rt::DisplayObject& part, float factor = 1);

}  // namespace qlm::hog
