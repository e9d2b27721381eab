// What the scene model and the modes need of the scene view: its reports (hits and misclicks), the
// object images they enable, disable and vanish, and the picture container that the misclick
// feedback draws into. StageHOGView is the one in play; tests put fakes in its place.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObjectContainer;
class EventDispatcher;
class Image;
}  // namespace rt

namespace tarnwick::hog {

class HiddenObject;

class IHiddenObjectSceneView {
public:
    virtual ~IHiddenObjectSceneView() = default;

    // Raises the hit report ("HiddenObjectEvent:OBJECT_FOUND" with the image name in its data,
    // HiddenObjectEvent::OBJECT_NAME) and HiddenObjectGameEvent::MISCLICK.
    virtual rt::EventDispatcher& reports() = 0;
    virtual void enableHiddenObject(const HiddenObject& object) = 0;
    virtual void disableHiddenObject(const HiddenObject& object) = 0;
    virtual void vanishHiddenObject(const HiddenObject& object) = 0;
    // The object's image, or none.
    virtual std::shared_ptr<rt::Image> getHiddenObjectView(const HiddenObject& object) const = 0;
    // False when there is no image of that name.
    virtual bool isHiddenObjectVisible(std::string_view name) const = 0;
    // The names of the object images, lowest first.
    virtual std::vector<std::string> hiddenObjectNames() const = 0;
    // The debug glow on one object image.
    virtual void setGlow(std::string_view name) = 0;
    // The container of the picture's layers, in picture pixels; none while there is none.
    virtual std::shared_ptr<rt::DisplayObjectContainer> pictureContainer() const = 0;
};

}  // namespace tarnwick::hog
