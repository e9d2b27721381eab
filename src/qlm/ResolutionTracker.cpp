/*
 * Keeps the layout figures in public statics, recomputed together from the stage size and the
 * full-screen size. The latter sits with the stage pointer in one file-local record, so setScreen
 * and setStageSize may come in either order.
 */
#include "qlm/ResolutionTracker.h"

#include "com/tarnwick/core/SingletonRegistry.h"
#include "runtime/display/Stage.h"

namespace qlm {

double ResolutionTracker::STAGE_WIDTH = 0;
double ResolutionTracker::STAGE_HEIGHT = 0;
double ResolutionTracker::ASPECT_RATIO = 0;
double ResolutionTracker::ART_TO_STAGE_RATIO = 0;
double ResolutionTracker::STAGE_TO_SCREEN_RATIO = 0;

namespace {

struct Screen {
    const rt::Stage* stage = nullptr;
    double width = 0;
    double height = 0;
};

// The flag is set before registering, so the reset callback's own call to screen() does not
// register again.
Screen& screen() {
    static Screen s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        tarnwick::core::SingletonRegistry::add("qlm::ResolutionTracker", [] {
            screen() = {};
            ResolutionTracker::STAGE_WIDTH = ResolutionTracker::STAGE_HEIGHT = 0;
            ResolutionTracker::ASPECT_RATIO = ResolutionTracker::ART_TO_STAGE_RATIO = 0;
            ResolutionTracker::STAGE_TO_SCREEN_RATIO = 0;
        });
    }
    return s;
}

}  // namespace

void ResolutionTracker::setScreen(const rt::Stage* stage, double fullScreenWidth, double fullScreenHeight) {
    screen() = {stage, fullScreenWidth, fullScreenHeight};
    // Refreshes STAGE_TO_SCREEN_RATIO once a stage size is known.
    if (STAGE_HEIGHT > 0) setStageSize(STAGE_WIDTH, STAGE_HEIGHT);
}

bool ResolutionTracker::FULLSCREEN() {
    const rt::Stage* stage = screen().stage;
    return stage && stage->fullScreenState() != rt::FullScreenState::Normal;
}

void ResolutionTracker::setStageSize(double width, double height) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(height > 0) || !(width >= 0)) return;
    STAGE_WIDTH = width;
    STAGE_HEIGHT = height;
    ASPECT_RATIO = width / height;
    ART_TO_STAGE_RATIO = height / ART_HEIGHT;
    double full = screen().height;
    STAGE_TO_SCREEN_RATIO = full > 0 ? height / full : 0;
}

double ResolutionTracker::resizeRatio() {
    double full = screen().height;
    return STAGE_HEIGHT > 0 && full > 0 ? full / STAGE_HEIGHT : 1;
}

// An 800x600 stage on a 1920x1080 screen scales by 1.8 to 1440 wide, leaving (1920 - 1440) / 2 =
// 240 a side.
double ResolutionTracker::frameWidth() {
    double full = screen().width;
    if (!(full > 0)) return 0;
    return (full - STAGE_WIDTH * resizeRatio()) / 2;
}

}  // namespace qlm
