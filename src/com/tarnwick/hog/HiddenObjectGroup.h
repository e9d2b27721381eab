// The objects of a scene that share one shown name, in reading order. The scene owns them.
#pragma once

#include <string>
#include <vector>

#include "com/tarnwick/hog/HiddenObject.h"

namespace tarnwick::hog {

class HiddenObjectGroup {
public:
    std::vector<HiddenObject*> objects;

    // The first object's shown name ("" for an empty group).
    const std::string& displayName() const;
    std::vector<HiddenObject*> foundObjects() const;
    std::vector<HiddenObject*> unfoundObjects() const;
    int numFound() const;
    int numLeft() const { return static_cast<int>(objects.size()) - numFound(); }
    bool complete() const { return numLeft() == 0; }
    bool contains(const HiddenObject* object) const;

    void setChosen(bool chosen);
    void setFound(bool found);
    // Only for an object of this group; otherwise nothing.
    void setFound(HiddenObject* object, bool found = true);
};

}  // namespace tarnwick::hog
