// Holds one display object at a relative position of its nearest FluidContainer (or of the
// stage) plus a pixel offset, and places itself again whenever the stage is resized.
//
// The first time it is added to the stage it finds its container (the first FluidContainer
// among its ancestors), listens to the stage's RESIZE and repositions. Taken off the stage it
// disposes itself: a fluid object is used once. Subclasses and owners may change the offsets and
// call reposition(). The stage's own RESIZE handler, which sets the stage size, must be
// registered before any fluid object is on the stage.
#pragma once

#include <memory>
#include <optional>

#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"

namespace tarnwick::fluid {

class FluidContainer;

class FluidObject : public rt::Sprite {
public:
    static constexpr rt::Point UPPER_LEFT{0, 0};
    static constexpr rt::Point UPPER_RIGHT{1, 0};
    static constexpr rt::Point LOWER_LEFT{0, 1};
    static constexpr rt::Point LOWER_RIGHT{1, 1};
    static constexpr rt::Point CENTER{0.5f, 0.5f};
    static constexpr rt::Point TOP{0.5f, 0};
    static constexpr rt::Point BOTTOM{0.5f, 1};
    static constexpr rt::Point LEFT{0, 0.5f};
    static constexpr rt::Point RIGHT{1, 0.5f};

    // The content, if any, goes to (0, 0) as the only child. No position means UPPER_LEFT.
    // Without an offset: (0, 0) for content with a pivot, else per axis 0 at position 0 or less,
    // minus the own size at 1 or more, minus half of it in between.
    explicit FluidObject(std::shared_ptr<rt::DisplayObject> content = nullptr,
                         std::optional<rt::Point> position = std::nullopt,
                         std::optional<rt::Point> offset = std::nullopt);

    float posX() const { return _posX; }
    float posY() const { return _posY; }
    void setPosX(float v) { _posX = v; }
    void setPosY(float v) { _posY = v; }
    float offsetX() const { return _offsetX; }
    float offsetY() const { return _offsetY; }
    void setOffsetX(float v) { _offsetX = v; }
    void setOffsetY(float v) { _offsetY = v; }
    FluidContainer* container() const { return _container; }

    // x = posX x container width + offsetX, y likewise.
    void reposition();
    // The found container's size, or the stage's when there is none (0 off the stage).
    float containerWidth() const;
    float containerHeight() const;

protected:
    // Called on every resize of the stage; repositions.
    virtual void onResize();
    void onDispose() override;

private:
    void onAddedToStage();
    void findContainer();

    float _posX = 0, _posY = 0, _offsetX = 0, _offsetY = 0;
    FluidContainer* _container = nullptr;
    rt::Subscription _added;
    rt::Subscription _removed;
    rt::Subscription _resize;
};

}  // namespace tarnwick::fluid
