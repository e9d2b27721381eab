// Offers a scene that the town's enchantment has not unlocked yet for roses, on the generic popup
// library's "PurchaseScenePopup" at the device UI scale: the enchantment still needed, or the
// scene's price. It never charges and shows to anyone whose scene is locked: the opener reads
// `choice` and `lockedScene` on its close event and compares the roses with the price then.
#pragma once

#include "qlm/data/Scene.h"
#include "qlm/popups/QuestionPopup.h"

namespace qlm::popups {

class SceneSaleConfirmPopup : public QuestionPopup {
public:
    static constexpr std::string_view SYMBOL = "PurchaseScenePopup";

    explicit SceneSaleConfirmPopup(data::Scene scene);

    const data::Scene& lockedScene() const { return _scene; }

private:
    data::Scene _scene;
};

}  // namespace qlm::popups
