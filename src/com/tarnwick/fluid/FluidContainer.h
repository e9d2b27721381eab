// An area of the stage inset by four margins, in which fluid objects place themselves. Setting
// the left margin also sets x, setting the top margin also sets y.
#pragma once

#include "runtime/display/Sprite.h"

namespace tarnwick::fluid {

class FluidContainer : public rt::Sprite {
public:
    explicit FluidContainer(float left = 0, float right = 0, float top = 0, float bottom = 0);

    float leftMargin() const { return _left; }
    void setLeftMargin(float v);
    float rightMargin() const { return _right; }
    void setRightMargin(float v) { _right = v; }
    float topMargin() const { return _top; }
    void setTopMargin(float v);
    float bottomMargin() const { return _bottom; }
    void setBottomMargin(float v) { _bottom = v; }

    // The stage's size less the margins; 0 while not on the stage.
    float containerWidth() const;
    float containerHeight() const;

private:
    float _left = 0, _right = 0, _top = 0, _bottom = 0;
};

}  // namespace tarnwick::fluid
