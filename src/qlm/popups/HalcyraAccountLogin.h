// The sign-in by e-mail and password of a publisher account, on the loader library's
// "HalcyraSignIn" over the loading background. It never opens another screen: each button closes
// it and announces where the player goes (NEW, FACEBOOK, FORGOT_PASSWORD), and a sign-in that
// succeeds stores "signedIn" = "noFacebook" and the e-mail as it stood at the tap, closes and
// announces SIGN_IN. A refused sign-in shows the reason of the last known code on the status line
// and keeps the fields. The password is handed to the platform facade only, never logged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/QLMTouchTextInput.h"
#include "runtime/amf/Value.h"

namespace rt {
class LocalStorage;
namespace anim {
class Library;
}
}  // namespace rt

namespace qlm::popups {

class HalcyraAccountLogin : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "HalcyraSignIn";
    static constexpr std::string_view NEW = "NEW";
    static constexpr std::string_view SIGN_IN = "SIGN_IN";
    static constexpr std::string_view FACEBOOK = "FACEBOOK";
    static constexpr std::string_view FORGOT_PASSWORD = "FORGOT_PASSWORD";

    HalcyraAccountLogin(const std::shared_ptr<rt::anim::Library>& library, rt::LocalStorage& storage);
    ~HalcyraAccountLogin() override;

    ui::QLMTouchTextInput* emailInput() const { return _email.get(); }
    ui::QLMTouchTextInput* passwordInput() const { return _password.get(); }
    ui::QLMTextField* statusTxt() const { return _status.get(); }
    ui::QLMButton* button(std::string_view name) const;

    void onPopupShown() override;
    void onDispose() override;

private:
    void signIn();
    void onSignedIn(const std::optional<std::vector<rt::Value>>& errors, const std::string& emailEntered);
    void leaveFor(std::string_view event);

    rt::LocalStorage& _storage;
    std::vector<std::pair<std::string, std::unique_ptr<ui::QLMButton>>> _buttons;
    std::vector<std::shared_ptr<ui::QLMTextField>> _texts;
    std::shared_ptr<ui::QLMTextField> _status;
    std::shared_ptr<ui::QLMTouchTextInput> _email, _password;
};

}  // namespace qlm::popups
