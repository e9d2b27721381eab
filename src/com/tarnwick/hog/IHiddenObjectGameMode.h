// A game mode: which objects are listed in one play of a scene, what a find and a misclick do, and
// when the play is over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/IDisposable.h"

namespace tarnwick::hog {

class HiddenObject;
class HiddenObjectEvent;
class HiddenObjectScene;

class IHiddenObjectGameMode : public core::IDisposable {
public:
    virtual void start(const std::optional<std::vector<std::string>>& names = std::nullopt) = 0;
    virtual void handleObjectClick(HiddenObjectEvent& event) = 0;
    virtual HiddenObject* getRandomHintObject() = 0;
    virtual HiddenObjectScene* scene() const = 0;
};

}  // namespace tarnwick::hog
