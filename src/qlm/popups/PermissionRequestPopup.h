// The guide character asking whether the game may request a social-network permission, on the
// generic popup library's "PermissionRequest" at the device UI scale, modal. The character movie
// "Tutorial_PopUp" stands at the given frame number minus one with its "Rabbit" image shown, and
// the voice "WHITE_RABBIT_<frame>" plays when the popup is made. Yes sets `decision` true and
// closes, No sets it false and closes; the social-network service reads `decision` on the close.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class PermissionRequestPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "PermissionRequest";

    PermissionRequestPopup(int characterFrame, const std::string& content, const std::string& yesLabel,
                           const std::string& noLabel, const std::string& header = "");
    ~PermissionRequestPopup() override;

    bool decision = false;

    // The social-network service's question as this popup: shown above everything, `closed` gets
    // the decision once the popup has closed.
    static void ask(int characterFrame, const std::string& content, const std::string& yesLabel,
                    const std::string& noLabel, const std::string& header, std::function<void(bool)> closed);

    ui::QLMButton* yesBtn() const { return _yes.get(); }
    ui::QLMButton* noBtn() const { return _no.get(); }
    ui::QLMTextField* headerTxt() const { return _header.get(); }
    ui::QLMTextField* contentTxt() const { return _content.get(); }
    // The character's image, once found.
    rt::DisplayObject* character() const { return _rabbit.get(); }

    void onDispose() override;

private:
    void answer(bool yes);

    std::shared_ptr<ui::QLMTextField> _header, _content;
    std::unique_ptr<ui::QLMButton> _yes, _no;
    std::shared_ptr<rt::DisplayObject> _rabbit;
    rt::SubscriptionBag _buttonSubs;
};

}  // namespace qlm::popups
