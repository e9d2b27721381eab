#pragma once

// Taps display objects where a player sees them: in the middle of the object's bounds on the stage,
// through a touch driver, once what still slides or fades into place has settled. A tap that cannot
// reach its object (off the stage, covered by something else, not touchable there) fails the test,
// since a player could not press it either.

#include <functional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"
#include "support/TouchDriver.h"

namespace rt::test {

class StageTaps {
public:
    // `frame` moves the game on by one frame while a tap waits for its object to settle.
    StageTaps(rt::Stage& stage, TouchDriver& touch, std::function<void()> frame);

    // Waits up to `settleFrames` frames for the object's middle to be reachable, then taps there.
    // Whether the tap reached the object; when it did not, the test has a failure naming what the
    // touch lands on instead.
    bool tapCentreOf(const rt::DisplayObject& object, int settleFrames = 100);
    // The middle of the object's bounds, in stage coordinates.
    rt::Point centreOf(const rt::DisplayObject& object) const;
    // Whether a touch at the stage point lands on the object or on something inside it.
    bool reaches(const rt::DisplayObject& object, rt::Point at) const;
    bool onTheStage(rt::Point at) const;
    // What a touch at the stage point lands on, from the innermost object out, for failure texts.
    std::string whatIsHitAt(rt::Point at) const;

private:
    rt::Stage& _stage;
    TouchDriver& _touch;
    std::function<void()> _frame;
};

}  // namespace rt::test
