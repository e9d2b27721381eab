/*
 * Keeps the sprite's position equal to its left and top margins, and works out its size from the
 * stage on each call, so a stage resize needs no update here.
 */
#include "com/tarnwick/fluid/FluidContainer.h"

#include "runtime/display/Stage.h"

namespace tarnwick::fluid {

FluidContainer::FluidContainer(float left, float right, float top, float bottom)
    : _right(right), _bottom(bottom) {
    setLeftMargin(left);
    setTopMargin(top);
}

void FluidContainer::setLeftMargin(float v) {
    _left = v;
    setX(v);
}

void FluidContainer::setTopMargin(float v) {
    _top = v;
    setY(v);
}

float FluidContainer::containerWidth() const {
    const rt::Stage* s = stage();
    // A stage 800 wide with margins of 10 and 20 gives 770.
    return s ? static_cast<float>(s->stageWidth()) - _left - _right : 0;
}

float FluidContainer::containerHeight() const {
    const rt::Stage* s = stage();
    return s ? static_cast<float>(s->stageHeight()) - _top - _bottom : 0;
}

}  // namespace tarnwick::fluid
