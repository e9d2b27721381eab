// Tells that a scene ("fable") has become playable; its Fables button answers OK (the opener then
// opens the realms map), close and continue answer CLOSE.
#pragma once

#include "qlm/data/Scene.h"
#include "qlm/popups/CelebrationPopup.h"

namespace qlm::popups {

class SceneUnlockedPopup : public CelebrationPopup {
public:
    explicit SceneUnlockedPopup(const data::Scene& scene);

    void disableButtons() override;
    void enableButtons() override;
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
};

}  // namespace qlm::popups
