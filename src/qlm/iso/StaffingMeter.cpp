/*
 * Fills the "StaffingMeter" symbol with its texts and button and keeps the staffing counts. The
 * constructor sets the title, the appeal and the button label once, while the "filled / needed"
 * text stays empty until updateStaffingValues is called. Each text and the button may be absent,
 * so the methods check for null before using them.
 */
#include "qlm/iso/StaffingMeter.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/HudPanels.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::iso {

StaffingMeter::StaffingMeter(const std::string& title, const QLMIsoObjectTileView& view)
    : QLMAssetWrapper(hud::symbol("StaffingMeter")) {
    // The view must have a model. If its description is not a town object's, the cast gives null
    // and the appeal is shown as 0.
    auto* info = dynamic_cast<const QLMIsoObjectTileInfo*>(view.model()->info().get());
    if (auto level = child("Level_txt")) level->setVisible(false);
    auto name = child("name_txt");
    _titleText = ui::QLMTextField::create(name, title,
                                          hud::style(14, true, false, rt::HAlign::Center, rt::VAlign::Top));
    // The title is drawn over the rest of the meter.
    if (auto* box = container(); box && _titleText && _titleText->parent() == box)
        box->setChildIndex(_titleText.get(), box->numChildren() - 1);
    _meterText = ui::QLMTextField::create(child("meter_txt"), "", hud::style(18, true, false));
    _enchantmentText = ui::QLMTextField::create(
        child("Enchantment_txt"), std::to_string(info ? info->appeal() : 0), hud::style(18, true, false));
    _staffText = ui::QLMTextField::create(
        child("staff_txt"), tarnwick::utils::Localization::instance().getString("BUILDING_ADD_STAFF"),
        hud::style(24, true, false));
    if (auto btn = child("staff_btn")) _staffBtn = std::make_shared<ui::QLMButton>(btn);
}

// The counts are stored even when there is no text to show them, and they are not clamped: 6
// filled of 5 reads "6 / 5".
void StaffingMeter::updateStaffingValues(int filled, int needed) {
    _currentlyStaffed = filled;
    _maxStaffing = needed;
    if (_meterText) _meterText->setText(std::to_string(filled) + " / " + std::to_string(needed));
}

std::string StaffingMeter::meterShown() const {
    return _meterText ? _meterText->text() : std::string();
}

std::string StaffingMeter::appealShown() const {
    return _enchantmentText ? _enchantmentText->text() : std::string();
}

// The button's asset is tested separately, so a point on it counts even where the meter's own test
// says no.
bool StaffingMeter::checkIn(rt::Point p) const {
    return hud::onStage(_asset, p) || (_staffBtn && hud::onStage(_staffBtn->asset(), p));
}

// The texts and the button go before the base class disposes of the asset they were built on.
void StaffingMeter::onDispose() {
    _subs.clear();
    for (auto* text : {&_titleText, &_meterText, &_enchantmentText, &_staffText}) hud::disposeText(*text);
    if (_staffBtn) _staffBtn->dispose();
    _staffBtn.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::iso
