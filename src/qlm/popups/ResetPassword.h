// Asks the platform to send a password-reset e-mail, on the loader library's "RecoveryScreen"
// over the loading background. The reset button is usable only after the address passed its test
// on leaving the field (more than 5 characters, the first "@" after the first character). While
// a request runs a button-less notice covers the popup; the answer removes it (also the at-once
// answer of a request that could not go out). A refusal or a failed sending is shown on the error
// line; a success queues the success notice and closes the popup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/QLMTouchTextInput.h"
#include "runtime/amf/Value.h"

namespace rt::anim {
class Library;
}

namespace qlm::popups {

class ResetPassword : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "RecoveryScreen";
    static constexpr std::string_view GAME = "qlm";

    explicit ResetPassword(const std::shared_ptr<rt::anim::Library>& library);
    ~ResetPassword() override;

    // The address test of the reset button.
    static bool addressPasses(std::string_view address);

    ui::QLMTouchTextInput* emailInput() const { return _email.get(); }
    ui::QLMTextField* errorTxt() const { return _error.get(); }
    ui::QLMButton* resetBtn() const { return _reset.get(); }
    ui::QLMButton* closeBtn() const { return _close.get(); }
    LoadingMessagePopup* waitOverlay() const { return _waitOverlay.get(); }

    void onDispose() override;

private:
    void onEmailEntryComplete();
    void onForgotPassword();
    void onResetComplete(const rt::Value& answer);

    std::vector<std::shared_ptr<ui::QLMTextField>> _texts;
    std::shared_ptr<ui::QLMTextField> _error;
    std::shared_ptr<ui::QLMTouchTextInput> _email;
    std::unique_ptr<ui::QLMButton> _reset, _close;
    std::shared_ptr<LoadingMessagePopup> _waitOverlay;
};

}  // namespace qlm::popups
