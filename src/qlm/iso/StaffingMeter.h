// The meter over a beacon waiting for staff: its name, the positions filled against those needed
// ("3 / 5"), the appeal the beacon will add and an add-staff button, whose clicks the owning view
// handles.
#pragma once

#include <memory>
#include <string>

#include "qlm/QLMAssetWrapper.h"
#include "runtime/display/Point.h"

namespace qlm::ui {
class QLMButton;
class QLMTextField;
}  // namespace qlm::ui

namespace qlm::iso {

class QLMIsoObjectTileView;

class StaffingMeter : public QLMAssetWrapper {
public:
    StaffingMeter(const std::string& title, const QLMIsoObjectTileView& view);

    ui::QLMButton* staffBtn() const { return _staffBtn.get(); }
    void updateStaffingValues(int filled, int needed);
    int currentlyStaffed() const { return _currentlyStaffed; }
    int maxStaffing() const { return _maxStaffing; }
    std::string meterShown() const;
    std::string appealShown() const;
    // The stage point lies on the meter or its button.
    bool checkIn(rt::Point stagePoint) const;

    void onDispose() override;

private:
    std::shared_ptr<ui::QLMTextField> _titleText, _meterText, _enchantmentText, _staffText;
    std::shared_ptr<ui::QLMButton> _staffBtn;
    int _currentlyStaffed = 0, _maxStaffing = 0;
};

}  // namespace qlm::iso
