/*
 * Dresses the celebration popup for a newly unlocked scene: its texts go to the base constructor,
 * then the third button is made to answer OK and the animation is started. The three buttons can
 * be switched on and off together.
 */
#include "qlm/popups/SceneUnlockedPopup.h"

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "runtime/anim/Movie.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::utils::Localization;

SceneUnlockedPopup::SceneUnlockedPopup(const data::Scene& scene)
    : CelebrationPopup(scene.chapter, Localization::instance().getString("FABLE_UNLOCKED"),
                       Localization::instance().getString("FABLE_UNLOCKED_MSG"), scene.display,
                       Localization::instance().getString("FABLES"), 27) {
    if (_thirdBtn)
        _subs +=
            _thirdBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { answer(OK); });
    // The icon takes no touches itself, so it cannot catch those meant for what it covers.
    if (auto icon = child("FablesIcon")) icon->setTouchable(false);
    if (auto anim = std::dynamic_pointer_cast<rt::anim::Movie>(child("Anim"))) {
        // The movie advances only while a juggler drives it. It is put back to its first frame
        // before the single run.
        tarnwick::ui::StageContext::juggler().add(anim);
        anim->gotoAndStop(0);
        anim->playOnce();
    }
}

void SceneUnlockedPopup::disableButtons() {
    // A button that the art lacks is null and is skipped.
    for (auto* b : {_closeBtn.get(), _continueBtn.get(), _thirdBtn.get()})
        if (b) b->disable();
}

void SceneUnlockedPopup::enableButtons() {
    for (auto* b : {_closeBtn.get(), _continueBtn.get(), _thirdBtn.get()})
        if (b) b->enable();
}

tarnwick::ui::AnimButton* SceneUnlockedPopup::getButton(std::string_view name) {
    if (name == "continueBtn") return _continueBtn.get();
    return CelebrationPopup::getButton(name);
}

}  // namespace qlm::popups
