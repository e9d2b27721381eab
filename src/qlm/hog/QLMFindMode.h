// The game's find mode: as the engine's, but a misclick after the last group is complete (only the
// closing flight still shown) counts for nothing.
#pragma once

#include "com/tarnwick/hog/FindMode.h"
#include "qlm/hog/QLMHiddenObjectScene.h"

namespace qlm::hog {

class QLMFindMode : public tarnwick::hog::FindMode {
public:
    QLMFindMode(std::unique_ptr<QLMHiddenObjectScene> scene, int findCount,
                tarnwick::hog::IHiddenObjectDisplay* display, tarnwick::core::FrameTicker* ticker = nullptr)
        : FindMode(std::move(scene), findCount, display, ticker) {}

    QLMHiddenObjectScene* qlmScene() const { return static_cast<QLMHiddenObjectScene*>(scene()); }
    void onObjectAnimationComplete(rt::Event& event) { (void)event; }

protected:
    void onMisclick(tarnwick::hog::HiddenObjectGameEvent& event) override {
        if (numLeft() == 0) return;
        FindMode::onMisclick(event);
    }
};

}  // namespace qlm::hog
