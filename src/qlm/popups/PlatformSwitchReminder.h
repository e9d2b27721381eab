// Reminds a player who is out of ink that the game can also be played on another platform, on
// the generic popup library's "iOSOutOfInk" at the device UI scale. Its check box starts at the
// player's `showCrossPlatformReminder`; either button finishes it once: a changed box sets the
// player's flag and tells the game server ("setCrossPlatformPopupPreferences", true = keep
// reminding), an unchanged one sends nothing, and the popup closes.
#pragma once

#include <memory>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMCheckBox.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::model {
class User;
}

namespace qlm::popups {

class PlatformSwitchReminder : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "iOSOutOfInk";

    // The web build names the other platform "IOS", the device builds "FACEBOOK".
    explicit PlatformSwitchReminder(bool webBuild = false);
    ~PlatformSwitchReminder() override;

    // Whether a player should be reminded now: less ink than a scene costs, a refill for playing
    // elsewhere available, and reminders wanted.
    static bool shouldRemind(const model::User& user);

    ui::QLMCheckBox* checkBox() const { return _check.get(); }
    ui::QLMButton* continueBtn() const { return _continue.get(); }
    ui::QLMButton* closeBtn() const { return _close.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }

    void onDispose() override;

private:
    void finish();

    std::shared_ptr<ui::QLMTextField> _title, _message, _checkTxt, _great;
    std::unique_ptr<ui::QLMCheckBox> _check;
    std::unique_ptr<ui::QLMButton> _continue, _close;
};

}  // namespace qlm::popups
