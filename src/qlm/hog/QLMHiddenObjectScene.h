// The game's scene model: keeps the scene's catalogue record and draws only objects whose
// difficulty the player's mastery of the scene allows (mastery level + 1, worked out for every
// candidate), with the debug switches HO_ALPHA (draw in the debug order), HO_ALPHA_START and
// NEXT_HO (force an object, by shown or texture name, into the next draw).
#pragma once

#include <string>

#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "qlm/data/Scene.h"

namespace qlm::hog {

class QLMHiddenObjectScene : public tarnwick::hog::HiddenObjectScene {
public:
    QLMHiddenObjectScene(data::Scene scene, const pugi::xml_node& items,
                         tarnwick::hog::IHiddenObjectSceneView* view,
                         tarnwick::hog::RandomSource random = tarnwick::hog::sharedRandomSource());

    const data::Scene& scene() const { return _scene; }
    std::vector<tarnwick::hog::HiddenObjectGroup*> chooseRandomObjects(int count) override;
    // The highest difficulty the player may be offered: the scene's mastery level + 1.
    int difficultyLimit() const;

    // Debug: a red glow on every chosen object's image.
    void setGlowCheat();
    // Debug: prints on the console every object without an image and every image without an object.
    void verify();

    // The debug order: names not below `start` first, then the others; each part alphabetical.
    static bool debugOrderLess(const std::string& a, const std::string& b, const std::string& start);

private:
    data::Scene _scene;
};

}  // namespace qlm::hog
