// The creation of a publisher account from an e-mail address, a user name and a password typed
// twice, on the loader library's "AccountCreation" over the loading background. Each field is
// checked when the player leaves it (the e-mail and the user name by the platform, the password
// here); a check mark or a message beside it shows the outcome. The finish button starts
// disabled, every focus-in disables it, and only a passing password check enables it, once all
// three checks have passed. A refused creation maps the platform's codes back onto the fields; a
// refusal with no known code shows no check mark and the localised "ERROR_UNKNOWN" on the
// password line, never a false success. A creation that succeeds stores "signedIn" = "noFacebook"
// and the e-mail it was sent with, closes and announces FINISH; the sign-in button closes and
// announces SIGN_IN. Passwords go to the platform facade only.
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

class HalcyraAccountCreation : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "AccountCreation";
    static constexpr std::string_view FINISH = "FINISH";
    static constexpr std::string_view SIGN_IN = "SIGN_IN";

    HalcyraAccountCreation(const std::shared_ptr<rt::anim::Library>& library, rt::LocalStorage& storage);
    ~HalcyraAccountCreation() override;

    // One checked field: its mark and its message line.
    struct Field {
        std::shared_ptr<rt::DisplayObject> mark;
        std::shared_ptr<ui::QLMTextField> message;
        void pass() const;
        void fail(const std::string& text) const;
    };

    ui::QLMTouchTextInput* emailInput() const { return _email.get(); }
    ui::QLMTouchTextInput* usernameInput() const { return _username.get(); }
    ui::QLMTouchTextInput* passwordInput() const { return _password.get(); }
    ui::QLMTouchTextInput* reenterInput() const { return _reenter.get(); }
    ui::QLMButton* finishBtn() const { return _finish.get(); }
    ui::QLMButton* signInBtn() const { return _signIn.get(); }
    const Field& emailField() const { return _emailField; }
    const Field& usernameField() const { return _usernameField; }
    const Field& passwordField() const { return _passwordField; }
    bool emailValidated() const { return _emailValidated; }
    bool usernameValidated() const { return _usernameValidated; }
    bool passwordValidated() const { return _passwordValidated; }

    void onFinish();
    void onAccountCreated(const std::optional<std::vector<rt::Value>>& errors,
                          const std::string& emailEntered);
    void onSignIn();
    void onDispose() override;

private:
    void checkEmail();
    void checkUsername();
    void checkPassword();
    void checkEnableSubmit();
    void disableSubmit();
    void onEmailChecked(const rt::Value& answer);
    void onUsernameChecked(const rt::Value& answer);
    std::weak_ptr<HalcyraAccountCreation> weakSelf();

    rt::LocalStorage& _storage;
    bool _emailValidated = false, _usernameValidated = false, _passwordValidated = false;
    std::unique_ptr<ui::QLMButton> _finish, _signIn;
    std::vector<std::shared_ptr<ui::QLMTextField>> _texts;
    Field _emailField, _usernameField, _passwordField;
    std::shared_ptr<ui::QLMTouchTextInput> _email, _username, _password, _reenter;
};

}  // namespace qlm::popups
