// The sizes the screens lay themselves out by: the stage's size and its ratios to the art (drawn
// for a height of ART_HEIGHT) and to the screen in full screen, and whether the native display is
// in full screen now. The root records the stage size at start and after each resize; the screen's
// full-screen size comes from the device. Every value is a plain figure: nothing here holds on to
// the stage beyond the pointer the root gives (cleared with the process's singletons).
#pragma once

namespace rt {
class Stage;
}

namespace qlm {

class ResolutionTracker {
public:
    static constexpr double ART_HEIGHT = 1042;

    // The stage whose display state answers FULLSCREEN, and the screen's full-screen size.
    static void setScreen(const rt::Stage* stage, double fullScreenWidth, double fullScreenHeight);
    static bool FULLSCREEN();
    // Records the stage size and the ratios taken from it (a height of 0 or less leaves them as
    // they were: no ratio is taken from it).
    static void setStageSize(double width, double height);
    // The full-screen height over the stage height (1 before any size is known).
    static double resizeRatio();
    // The width of each side band when the stage is scaled to the screen's height.
    static double frameWidth();

    static double STAGE_WIDTH;
    static double STAGE_HEIGHT;
    static double ASPECT_RATIO;
    static double ART_TO_STAGE_RATIO;
    static double STAGE_TO_SCREEN_RATIO;
};

}  // namespace qlm
