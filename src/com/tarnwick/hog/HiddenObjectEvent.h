// A found object: sent by the scene model on the view's hit report, passed on by the mode and the
// scene game. The combo counts only finds with `wasClicked` set.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace tarnwick::hog {

class HiddenObject;

class HiddenObjectEvent : public rt::Event {
public:
    static constexpr std::string_view OBJECT_FOUND = "HiddenObjectEvent:OBJECT_FOUND";
    // The key of the hit image's name in the data of the view's hit report.
    static constexpr std::string_view OBJECT_NAME = "objectName";

    HiddenObjectEvent(std::string_view type, HiddenObject* hiddenObject, bool wasClicked = true,
                      bool bubbles = false)
        : rt::Event(std::string(type), bubbles), _hiddenObject(hiddenObject), _wasClicked(wasClicked) {}

    HiddenObject* hiddenObject() const { return _hiddenObject; }
    bool wasClicked() const { return _wasClicked; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<HiddenObjectEvent>(type(), _hiddenObject, _wasClicked, bubbles());
    }

private:
    HiddenObject* _hiddenObject;
    bool _wasClicked;
};

}  // namespace tarnwick::hog
