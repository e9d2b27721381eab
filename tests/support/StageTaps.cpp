/*
 * Finds the stage point at the middle of an object and taps it through the touch driver.
 * tapCentreOf runs frames until reaches accepts that point, which centreOf works out afresh each
 * time because the object may still be moving. A miss is recorded as a test failure worded by
 * whatIsHitAt, and the touch is sent all the same.
 */
#include "support/StageTaps.h"

#include <gtest/gtest.h>

#include <utility>

namespace rt::test {

StageTaps::StageTaps(rt::Stage& stage, TouchDriver& touch, std::function<void()> frame)
    : _stage(stage), _touch(touch), _frame(std::move(frame)) {}

rt::Point StageTaps::centreOf(const rt::DisplayObject& object) const {
    // One that is not on the display list has no place a player could touch.
    if (object.stage() != &_stage) return {-1, -1};
    rt::Rect r = object.getBounds(&_stage);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The right and bottom edges are outside: on a stage 800 wide, x = 799 is on it and 800 is not.
// The {-1, -1} of centreOf fails here as well.
bool StageTaps::onTheStage(rt::Point at) const {
    return at.x >= 0 && at.y >= 0 && at.x < _stage.stageWidth() && at.y < _stage.stageHeight();
}

bool StageTaps::reaches(const rt::DisplayObject& object, rt::Point at) const {
    if (!onTheStage(at)) return false;
    // Climbing the parents lets a button count as reached when the touch lands on its icon.
    for (const rt::DisplayObject* hit = _stage.hitTest(at); hit; hit = hit->parent())
        if (hit == &object) return true;
    return false;
}

std::string StageTaps::whatIsHitAt(rt::Point at) const {
    if (!onTheStage(at)) return "off the stage";
    std::string path;
    for (const rt::DisplayObject* hit = _stage.hitTest(at); hit; hit = hit->parent())
        path += "'" + hit->name() + "' < ";
    return path.empty() ? "nothing" : path + "the stage";
}

bool StageTaps::tapCentreOf(const rt::DisplayObject& object, int settleFrames) {
    for (int i = 0; i < settleFrames && !reaches(object, centreOf(object)); ++i) _frame();
    rt::Point at = centreOf(object);
    bool reached = reaches(object, at);
    if (object.stage() != &_stage)
        ADD_FAILURE() << "'" << object.name() << "' is not on the stage: there is nothing to tap";
    else
        EXPECT_TRUE(reached) << "the tap at (" << at.x << ", " << at.y << ") does not reach '"
                             << object.name() << "': " << whatIsHitAt(at);
    _touch.tap(at);
    return reached;
}

}  // namespace rt::test
