#pragma once

// Drives touches on a stage the way a player would: each call sends one pointer change at a stage
// point and then runs one frame (on a manual frame length, rendering into `backend` when given).

#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/events/TouchProcessor.h"

namespace rt::test {

class TouchDriver {
public:
    explicit TouchDriver(rt::Stage& stage, rt::RenderBackend* backend = nullptr,
                         double frameSeconds = 1.0 / 60)
        : _stage(stage), _backend(backend), _frameSeconds(frameSeconds), _processor(stage) {}

    void began(rt::Point p, int id = 0);
    void moved(rt::Point p, int id = 0);
    void ended(rt::Point p, int id = 0);
    void hover(rt::Point p);
    // Began and ended at one point.
    void tap(rt::Point p, int id = 0);
    // Began at `from`, `steps` moves on the straight line, ended at `to`.
    void drag(rt::Point from, rt::Point to, int steps = 4, int id = 0);
    void frame();
    void frames(int n);

    rt::TouchProcessor& processor() { return _processor; }

private:
    rt::Stage& _stage;
    rt::RenderBackend* _backend;
    double _frameSeconds;
    rt::TouchProcessor _processor;
};

}  // namespace rt::test
