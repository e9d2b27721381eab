// Sets a new password for the signed-in player once the platform has confirmed the current one,
// on the loader library's "ChangePassword" over the loading background. Leaving the current
// field locks the new-password fields and the finish button until the platform confirms it; the
// new password must differ from the current one, have at least 6 characters and match its
// re-entry. A refused change marks the wrong current password, or, with no known code, shows no
// check mark and the localised "ERROR_UNKNOWN". Success closes and thanks the player. The
// forgotten button closes and opens a reset popup. Passwords go to the platform facade only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/QLMTouchTextInput.h"
#include "runtime/amf/Value.h"

namespace rt::anim {
class Library;
}

namespace qlm::popups {

class ChangePassword : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "ChangePassword";

    explicit ChangePassword(const std::shared_ptr<rt::anim::Library>& library);
    ~ChangePassword() override;

    ui::QLMTouchTextInput* currentInput() const { return _current.get(); }
    ui::QLMTouchTextInput* newInput() const { return _new.get(); }
    ui::QLMTouchTextInput* reenterInput() const { return _reenter.get(); }
    ui::QLMButton* finishBtn() const { return _finish.get(); }
    ui::QLMButton* forgotBtn() const { return _forgot.get(); }
    ui::QLMButton* closeBtn() const { return _close.get(); }
    const std::shared_ptr<rt::DisplayObject>& currentMark() const { return _currentMark; }
    const std::shared_ptr<rt::DisplayObject>& newMark() const { return _newMark; }
    const std::shared_ptr<rt::DisplayObject>& reenterMark() const { return _reenterMark; }
    ui::QLMTextField* wrongTxt() const { return _wrong.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }

    void onDispose() override;

private:
    void disableInputs();
    void enableNewPasswordInputs();
    void onPasswordEntryComplete();
    void onPasswordChecked(const rt::Value& answer);
    void checkCompleteButton();
    void onFinish();
    void passwordChangeResult(const rt::Value& answer);
    void onForgotten();
    void showMessage(std::string_view key);
    std::string text(const ui::QLMTouchTextInput* input) const;

    std::shared_ptr<rt::anim::Library> _library;
    std::vector<std::shared_ptr<ui::QLMTextField>> _texts;
    std::shared_ptr<ui::QLMTextField> _wrong, _message;
    std::shared_ptr<rt::DisplayObject> _currentMark, _newMark, _reenterMark;
    std::shared_ptr<ui::QLMTouchTextInput> _current, _new, _reenter;
    std::unique_ptr<ui::QLMButton> _finish, _forgot, _close;
};

}  // namespace qlm::popups
