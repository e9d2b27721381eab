/*
 * Passes each pointer change to the touch processor first and then advances the stage by one
 * frame, so that the frame runs with the change already made. A tap therefore takes two frames,
 * and a drag takes `steps` + 2.
 */
#include "support/TouchDriver.h"

namespace rt::test {

void TouchDriver::frame() {
    _stage.advanceFrame(_frameSeconds, _backend);
}

void TouchDriver::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void TouchDriver::began(rt::Point p, int id) {
    _processor.pointerDown(id, p);
    frame();
}

void TouchDriver::moved(rt::Point p, int id) {
    _processor.pointerMove(id, p);
    frame();
}

void TouchDriver::ended(rt::Point p, int id) {
    _processor.pointerUp(id, p);
    frame();
}

void TouchDriver::hover(rt::Point p) {
    _processor.mouseHover(p);
    frame();
}

void TouchDriver::tap(rt::Point p, int id) {
    began(p, id);
    ended(p, id);
}

void TouchDriver::drag(rt::Point from, rt::Point to, int steps, int id) {
    began(from, id);
    // From x = 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100, so the touch ends where it
    // last moved. With 0 steps there is no move and no division.
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        moved({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, id);
    }
    ended(to, id);
}

}  // namespace rt::test
