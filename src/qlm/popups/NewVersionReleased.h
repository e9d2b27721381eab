// Tells that a newer client is required, on the loader library's "NewVersionReleased" fitted to
// the screen. Its button opens the game's page in the application store through the device (every
// press, and the popup stays open); the popup never closes itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace rt {
class Device;
}

namespace qlm::popups {

class NewVersionReleased : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "NewVersionReleased";
    // The store page of this build.
    static constexpr std::string_view STORE_URL =
        "https://play.google.com/store/apps/details?id=com.quillmere.game";

    explicit NewVersionReleased(rt::Device& device, std::string storeUrl = std::string(STORE_URL));
    ~NewVersionReleased() override;

    ui::QLMTextField* titleTxt() const { return _title.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }
    ui::QLMTextField* okayTxt() const { return _okay.get(); }
    ui::QLMButton* okayBtn() const { return _okayBtn.get(); }

    void onDispose() override;

private:
    std::shared_ptr<ui::QLMTextField> _title, _message, _okay;
    std::unique_ptr<ui::QLMButton> _okayBtn;
};

}  // namespace qlm::popups
