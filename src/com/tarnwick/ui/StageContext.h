// The stage the toolkit lays its screens out on, and the juggler its effects run on. The game
// root sets the stage once it has made it; without a stage (a test that builds a control on its
// own) the sizes are 0 and tweens run on a spare juggler that the caller advances.
#pragma once

#include "runtime/display/Stage.h"
#include "runtime/tween/Juggler.h"

namespace tarnwick::ui {

class StageContext {
public:
    static void setStage(rt::Stage* stage);
    static rt::Stage* stage();
    // The stage's juggler, or the spare one.
    static rt::Juggler& juggler();
    static float stageWidth();
    static float stageHeight();
};

}  // namespace tarnwick::ui
