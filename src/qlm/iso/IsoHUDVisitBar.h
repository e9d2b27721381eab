// The bottom of the town screen while the player visits a neighbour: the one button home, which
// raises "IsoHUDEvent:HOME_CLICK" (not bubbling) on the HUD's own display.
#pragma once

#include <memory>

#include "qlm/iso/IsoHUDBar.h"

namespace qlm::iso {

class IsoHUDVisitBar : public IsoHUDBar {
public:
    IsoHUDVisitBar();
    void enableButtons() override;
    void disableButtons() override;
    ui::QLMButton* homeBtn() const { return _homeBtn.get(); }
    const std::shared_ptr<ui::QLMTextField>& homeTxt() const { return _homeTxt; }
    void onDispose() override;

private:
    std::unique_ptr<ui::QLMButton> _homeBtn;
    std::shared_ptr<ui::QLMTextField> _homeTxt;
};

}  // namespace qlm::iso
