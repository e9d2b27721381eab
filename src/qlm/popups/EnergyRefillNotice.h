// A notice that the player's ink has been refilled, on the generic popup library's "EnergyRefill"
// at the device UI scale: a title, a bold message and one button that closes it. The free first
// refill and the reward for playing on this platform share it.
#pragma once

#include <memory>
#include <string>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class EnergyRefillNotice : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "EnergyRefill";

    ~EnergyRefillNotice() override;

    ui::QLMButton* continueBtn() const { return _continue.get(); }
    ui::QLMTextField* titleTxt() const { return _title.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }
    ui::QLMTextField* buttonTxt() const { return _label.get(); }

    void onDispose() override;

protected:
    EnergyRefillNotice(const std::string& title, const std::string& message, const std::string& button);

private:
    std::unique_ptr<ui::QLMButton> _continue;
    std::shared_ptr<ui::QLMTextField> _title, _message, _label;
};

}  // namespace qlm::popups
