/*
 * Reads and sets the state of several objects together; nothing is cached, so counts follow
 * changes made directly on an object.
 */
#include "com/tarnwick/hog/HiddenObjectGroup.h"

#include <algorithm>

namespace tarnwick::hog {

const std::string& HiddenObjectGroup::displayName() const {
    // Static because a reference is returned; a plain local would be gone after the call.
    static const std::string empty;
    return objects.empty() ? empty : objects.front()->displayName();
}

std::vector<HiddenObject*> HiddenObjectGroup::foundObjects() const {
    std::vector<HiddenObject*> out;
    for (auto* o : objects)
        if (o->found()) out.push_back(o);
    return out;
}

// Includes objects that were never chosen, since found() needs `chosen`.
std::vector<HiddenObject*> HiddenObjectGroup::unfoundObjects() const {
    std::vector<HiddenObject*> out;
    for (auto* o : objects)
        if (!o->found()) out.push_back(o);
    return out;
}

int HiddenObjectGroup::numFound() const {
    return static_cast<int>(
        std::count_if(objects.begin(), objects.end(), [](auto* o) { return o->found(); }));
}

bool HiddenObjectGroup::contains(const HiddenObject* object) const {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

void HiddenObjectGroup::setChosen(bool chosen) {
    for (auto* o : objects) o->setChosen(chosen);
}

void HiddenObjectGroup::setFound(bool found) {
    for (auto* o : objects) o->setFound(found);
}

void HiddenObjectGroup::setFound(HiddenObject* object, bool found) {
    // The membership test compares pointers only, so a null that is not in the list is turned away
    // before it is dereferenced.
    if (contains(object)) object->setFound(found);
}

}  // namespace tarnwick::hog
