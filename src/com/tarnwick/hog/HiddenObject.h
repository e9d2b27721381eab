// One findable object of a scene: its id (the image name in the scene atlas, copy number
// included), its shown name and difficulty, and its state in the play.
//
// States: idle (neither chosen nor active), waiting (chosen, not yet active), listed (chosen and
// active) and found (chosen, not active, `complete` set). `found` is derived: chosen and not
// active, so a waiting object reads as found until its mode activates it.
#pragma once

#include <string>

namespace tarnwick::hog {

class HiddenObject {
public:
    static constexpr int DEFAULT_POINT_VALUE = 1300;

    HiddenObject(std::string textureName, std::string displayName, int difficulty)
        : _textureName(std::move(textureName)),
          _displayName(std::move(displayName)),
          _difficulty(difficulty) {}

    const std::string& textureName() const { return _textureName; }
    const std::string& displayName() const { return _displayName; }
    int difficulty() const { return _difficulty; }

    bool chosen() const { return _chosen; }
    void setChosen(bool chosen) { _chosen = chosen; }
    bool active() const { return _active; }
    // Activating an object that is already active logs a warning and changes nothing.
    void setActive(bool active);
    bool found() const { return _chosen && !_active; }
    // True: no longer active and `complete` set (a warning when the object is not chosen).
    // False: active again.
    void setFound(bool found);

    int pointValue() const { return DEFAULT_POINT_VALUE * multiplier; }

    // Set when the object is found; nothing clears it.
    bool complete = false;
    int multiplier = 1;

private:
    std::string _textureName;
    std::string _displayName;
    int _difficulty;
    bool _chosen = false;
    bool _active = false;
};

}  // namespace tarnwick::hog
