/*
 * Ties the bar's home button to an event that listeners on the parent of its asset can hear, and
 * gives up the button, label and click listener before the base class disposes of the bar.
 */
#include "qlm/iso/IsoHUDVisitBar.h"

#include "qlm/iso/IsoHUDEvent.h"

namespace qlm::iso {

using tarnwick::ui::AnimButtonEvent;

IsoHUDVisitBar::IsoHUDVisitBar() : IsoHUDBar(art("VisitTab"), {0.5f, 1}, {0, 0}) {
    auto& tab = *fluid()->getChildAt(0);
    _homeBtn = std::make_unique<ui::QLMButton>(part(tab, "HomeBtn"));
    _homeTxt = label(part(tab, "ReturnHome_txt"), "HOG_RETURN_HOME", 30, true);
    _subs += _homeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
        // The parent is looked up at each click, so a click while the bar is detached is dropped.
        auto* hud = asset() ? asset()->parent() : nullptr;
        if (!hud) return;
        IsoHUDEvent home{std::string(IsoHUDEvent::HOME_CLICK)};
        hud->dispatchEvent(home);
    });
}

void IsoHUDVisitBar::enableButtons() {
    if (_homeBtn) _homeBtn->enable();
}

void IsoHUDVisitBar::disableButtons() {
    if (_homeBtn) _homeBtn->disable();
}

void IsoHUDVisitBar::onDispose() {
    _subs.clear();
    if (_homeBtn) _homeBtn->disposeButtonButNotAsset();
    _homeBtn.reset();
    if (_homeTxt) _homeTxt->removeFromParent(true);
    _homeTxt.reset();
    IsoHUDBar::onDispose();
}

}  // namespace qlm::iso
