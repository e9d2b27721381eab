// The scene HUD the root gives a scene play when the build gives it no other: a strip along the
// bottom of the screen with the six names still to find and a close button. A find is shown for
// one frame: on the next frame the object is set found, its slot passes to the next group and,
// when nothing is left in flight, ANIMATIONS_COMPLETE is raised. The close button raises CLOSE.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/hog/IScenePlayNeighbours.h"

namespace rt {
class Sprite;
class Stage;
class TextField;
}  // namespace rt
namespace tarnwick::core {
class FrameTicker;
}

namespace qlm {

class BasicSceneHUD : public tarnwick::core::AnimMovieWrapper, public hog::IScenePlayHUD {
public:
    static constexpr int SLOTS = 6;
    static constexpr std::string_view CLOSE_BUTTON = "Close_btn";

    BasicSceneHUD(rt::Stage& stage, tarnwick::core::FrameTicker& ticker);
    ~BasicSceneHUD() override;

    void initializeDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups,
                           int numToFind) override;
    void updateDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups, int count,
                       const tarnwick::hog::GroupSet& keep) override;
    void handleObjectFound(tarnwick::hog::HiddenObject* object,
                           tarnwick::hog::HiddenObjectGroup* next = nullptr) override;
    void updateComboStatus(double, int) override {}
    void reset() override;
    rt::EventDispatcher& events() override { return *this; }
    std::size_t numAnimations() const override { return _inFlight.size(); }

    std::shared_ptr<rt::DisplayObject> displayObject() const override { return asset(); }
    void setTitle(const std::string& title) override;
    void setSlotTextsVisible(bool visible) override;
    void resumeAllTimers() override {}
    rt::DisplayObject* topStrip() const override { return _strip.get(); }

    // The names now in the slots ("" for an empty slot).
    std::vector<std::string> slotTexts() const;
    rt::Sprite* closeButton() const { return _close.get(); }
    void dispose() override;

private:
    struct Find {
        tarnwick::hog::HiddenObject* object;
        tarnwick::hog::HiddenObjectGroup* next;
    };
    void refreshSlots();
    void land();

    rt::Stage& _stage;
    tarnwick::core::FrameTicker& _ticker;
    std::shared_ptr<rt::Sprite> _strip, _close;
    std::shared_ptr<rt::TextField> _title;
    std::vector<std::shared_ptr<rt::TextField>> _slotTexts;
    std::vector<tarnwick::hog::HiddenObjectGroup*> _slots;
    std::deque<Find> _inFlight;
    rt::Subscription _landing;
};

}  // namespace qlm
