#pragma once

// The demonstration stage shown until the game's root exists: images cut from an atlas that is
// drawn in code, a title with an outline, a tweened image, and a button-like sprite that lightens
// under the mouse and darkens while pressed.

#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Subscription.h"

namespace quillmere {

class DemoStage {
public:
    explicit DemoStage(rt::Stage& stage);
    ~DemoStage();

    // Lays the content out for the current stage size.
    void layout();
    const std::shared_ptr<rt::Sprite>& button() const { return _button; }

private:
    void startTween();

    rt::Stage& _stage;
    std::shared_ptr<rt::Sprite> _root;
    std::shared_ptr<rt::Sprite> _row;
    std::shared_ptr<rt::DisplayObject> _title;
    std::shared_ptr<rt::DisplayObject> _mover;
    std::shared_ptr<rt::Sprite> _button;
    rt::SubscriptionBag _subs;
};

}  // namespace quillmere
