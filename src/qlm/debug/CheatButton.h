// The console's on-screen button of the mobile builds, which have no key for it: "CHEAT" in
// "PT Serif" 25 bold on a 120 x 40 box, in the bottom right corner of the stage's native overlay
// (above the GPU display, also while it is hidden), kept there when the stage is resized. A touch
// that ends on it shows or hides the console. `dispose` takes it off the overlay.
#pragma once

#include <memory>

#include "com/tarnwick/core/AnimMovieWrapper.h"

namespace rt {
class Stage;
}

namespace qlm::debug {

class CheatButton : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr float WIDTH = 120;
    static constexpr float HEIGHT = 40;
    static constexpr float FONT_SIZE = 25;
    static constexpr const char* LABEL = "CHEAT";

    // The stage must outlive the button or the button be disposed first.
    explicit CheatButton(rt::Stage& stage);
    ~CheatButton() override;

    void onDispose() override;

private:
    void place();

    rt::Stage* _stage;
};

}  // namespace qlm::debug
