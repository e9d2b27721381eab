/*
 * Drives a form in two stages: the current password is checked by the platform when its field
 * loses focus, and only a yes unlocks the new-password fields. These are then compared locally
 * each time one of them loses focus, which decides the marks, the message and the finish button.
 * onFinish() tests length and match again before sending the change, and passwordChangeResult()
 * turns the answer into a success popup or into marks. Both platform answers hold the popup weakly
 * and are dropped if it has gone.
 */
#include "qlm/popups/ChangePassword.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/popups/ResetPassword.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

void show(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
    if (object) object->setVisible(visible);
}

// Needs an object without error codes whose "data" is the boolean true; a "data" holding the text
// "true" counts as a refusal.
bool passed(const rt::Value& answer) {
    return errorCodes(answer).empty() && answer.isObject() && answer.get("data").isBool() &&
           answer.get("data").toBool();
}

}  // namespace

ChangePassword::ChangePassword(const std::shared_ptr<rt::anim::Library>& library)
    : QLMPopup(libraryMovie(library, SYMBOL, "ChangePassword"), std::nullopt, 1, true), _library(library) {
    background = std::string(ui::QLMPopupManager::LOADING_BACKGROUND);
    const auto& m = *asset();
    // Places a text over the named child and returns null if that can't be done. The text takes no
    // touches, so those meant for a button beneath it get through, and it is listed in `_texts`
    // for removal in onDispose().
    auto keep = [&](const char* name, std::string value, rt::HAlign align) {
        auto field = textOver(m, name, std::move(value), accountText(20, align));
        if (field) {
            field->setTouchable(false);
            _texts.push_back(field);
        }
        return field;
    };
    keep("ReturnToYourForest_txt", localised("PASSWORD_CHANGE_TITLE"), rt::HAlign::Center);
    keep("CurrentPassword_txt", localised("PASSWORD_CHANGE_CURRENT"), rt::HAlign::Right);
    keep("NewPassword_txt", localised("PASSWORD_CHANGE_NEW"), rt::HAlign::Right);
    keep("PasswordReenter_txt", localised("ACCOUNT_REENTER_PASSWORD"), rt::HAlign::Right);
    keep("Finish_txt", localised("ACCOUNT_FINISH"), rt::HAlign::Center);
    keep("ForgotPassword_txt", localised("PASSWORD_CHANGE_FORGOTTEN"), rt::HAlign::Center);
    _wrong = keep("CurrentPasswordWrong_txt", localised("PASSWORD_CHANGE_CURRENT_WRONG"), rt::HAlign::Center);
    _message = keep("PasswordNoMatch_txt", localised("ACCOUNT_NOT_MATCH"), rt::HAlign::Center);
    // The messages are created up front with their texts but stay hidden until a check fails.
    if (_wrong) _wrong->setVisible(false);
    if (_message) _message->setVisible(false);
    _currentMark = child("CurrentPasswordCheck_icn");
    _newMark = child("NewPasswordCheck_icn");
    _reenterMark = child("PasswordReenterCheck_icn");
    for (const auto* mark : {&_currentMark, &_newMark, &_reenterMark}) show(*mark, false);

    // Correction and capitals are turned off because a changed character would go unnoticed behind
    // the password mask. Only the two new fields are restricted, so the current one accepts
    // whatever characters an existing password has.
    auto input = [&](const char* name, bool alphanumeric) {
        auto placeholder = child(name);
        if (!placeholder) return std::shared_ptr<ui::QLMTouchTextInput>();
        auto field = ui::QLMTouchTextInput::create(placeholder);
        field->setDisplayAsPassword(true);
        field->setAutoCapitalize(false);
        field->setAutoCorrect(false);
        field->setSoftKeyboardType(rt::SoftKeyboardType::Url);
        if (alphanumeric) field->setAlphanumbericRestriction();
        return field;
    };
    _current = input("CurrentPassword_TextBox", false);
    _new = input("NewPassword_TextBox", true);
    _reenter = input("PasswordReenter_TextBox", true);
    // Only this field asks the platform; leaving one of the other two runs the local check alone.
    if (_current)
        _subs += _current->addEventListener(rt::TextInput::FOCUS_OUT,
                                            [this](rt::Event&) { onPasswordEntryComplete(); });
    for (auto* field : {_new.get(), _reenter.get()})
        if (field)
            _subs += field->addEventListener(rt::TextInput::FOCUS_OUT,
                                             [this](rt::Event&) { checkCompleteButton(); });

    const std::pair<const char*, std::unique_ptr<ui::QLMButton>*> buttons[] = {
        {"Finish_btn", &_finish}, {"ForgotPassword_btn", &_forgot}, {"Close_btn", &_close}};
    for (const auto& [name, slot] : buttons)
        if (auto movie = child(name)) *slot = std::make_unique<ui::QLMButton>(movie);
    if (_finish)
        _subs += _finish->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onFinish(); });
    if (_forgot)
        _subs +=
            _forgot->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onForgotten(); });
    if (_close)
        _subs += _close->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    // The form starts locked, as no current password has been confirmed yet.
    disableInputs();
}

ChangePassword::~ChangePassword() = default;

// A field missing from the art reads as an empty password instead of failing.
std::string ChangePassword::text(const ui::QLMTouchTextInput* input) const {
    return input ? input->text() : std::string();
}

void ChangePassword::showMessage(std::string_view key) {
    if (!_message) return;
    _message->setText(localised(key));
    _message->setVisible(true);
}

// The current field is left usable, so that a wrong entry can be corrected and checked again.
void ChangePassword::disableInputs() {
    for (auto* field : {_new.get(), _reenter.get()})
        if (field) field->setTouchable(false);
    if (_finish) _finish->disable();
}

void ChangePassword::enableNewPasswordInputs() {
    for (auto* field : {_new.get(), _reenter.get()})
        if (field) field->setTouchable(true);
    // The new fields may hold text from before they were locked, so their state is judged afresh.
    // If they are empty, "ACCOUNT_PASSWORD_TOO_SHORT" appears at once.
    checkCompleteButton();
}

void ChangePassword::onPasswordEntryComplete() {
    // Locked before asking, so the new fields can't be used on the strength of an earlier yes
    // while the answer is pending.
    disableInputs();
    std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
    halcyra::platform::P2::instance().isPasswordCorrect(
        text(_current.get()), [weak](const rt::Value& answer) {
            if (auto self = std::static_pointer_cast<ChangePassword>(weak.lock()))
                self->onPasswordChecked(answer);
        });
}

void ChangePassword::onPasswordChecked(const rt::Value& answer) {
    bool correct = passed(answer);
    show(_currentMark, correct);
    if (_wrong) _wrong->setVisible(!correct);
    // On a no, nothing is unlocked: the fields stay as onPasswordEntryComplete() left them.
    if (correct) enableNewPasswordInputs();
}

// Length outranks reuse when the message is chosen. With the current password "abcdef" and a
// minimum of 6, "abcde" is too short and "abcdef" is reported as used, while "abcdefg" gets its
// mark and enables the finish button once the re-entry is the same.
void ChangePassword::checkCompleteButton() {
    auto next = text(_new.get());
    bool longEnough = characterCount(next) >= static_cast<size_t>(QLMConstants::MINIMUM_PASSWORD_LENGTH);
    if (next == text(_current.get()) || !longEnough) {
        show(_newMark, false);
        showMessage(longEnough ? "ACCOUNT_PASSWORD_USED" : "ACCOUNT_PASSWORD_TOO_SHORT");
        return;
    }
    show(_newMark, true);
    if (next == text(_reenter.get())) {
        if (_message) _message->setVisible(false);
        if (_finish) _finish->enable();
    } else {
        showMessage("ACCOUNT_NOT_MATCH");
        if (_finish) _finish->disable();
    }
}

void ChangePassword::onFinish() {
    // Read again from the fields, since the text may have changed after the last focus loss.
    auto next = text(_new.get());
    bool longEnough = characterCount(next) >= static_cast<size_t>(QLMConstants::MINIMUM_PASSWORD_LENGTH);
    if (next == text(_reenter.get()) && longEnough) {
        std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
        halcyra::platform::P2::instance().setPassword(
            text(_current.get()), next, [weak](const rt::Value& answer) {
                // The locked pointer also keeps the popup alive while passwordChangeResult()
                // closes it.
                if (auto self = std::static_pointer_cast<ChangePassword>(weak.lock()))
                    self->passwordChangeResult(answer);
            });
    } else if (!longEnough) {
        show(_newMark, false);
        showMessage("ACCOUNT_PASSWORD_TOO_SHORT");
    } else {
        show(_currentMark, false);
        show(_newMark, true);
        show(_reenterMark, false);
        showMessage("ACCOUNT_NOT_MATCH");
        if (_wrong) _wrong->setVisible(false);
    }
}

void ChangePassword::passwordChangeResult(const rt::Value& answer) {
    auto codes = errorCodes(answer);
    // Success is the absence of error codes; unlike the check of the current password, "data"
    // isn't looked at.
    if (codes.empty()) {
        close();
        ui::QLMPopupManager::instance().showPopup(
            std::make_shared<ui::GenericSmallPopup>(localised("PASSWORD_CHANGE_SUCESS")));
        return;
    }
    // One matching code among several is enough to blame the current password.
    bool wrongCurrent = false;
    for (const auto& code : codes) wrongCurrent = wrongCurrent || code == "LOGIN_ERROR_INCORRECT_PASSWORD";
    if (!wrongCurrent) {
        // Nothing says what was wrong: no field is shown as passed.
        for (const auto* mark : {&_currentMark, &_newMark, &_reenterMark}) show(*mark, false);
        if (_wrong) _wrong->setVisible(false);
        showMessage("ERROR_UNKNOWN");
        return;
    }
    // The refusal concerned the current password only, so the other two fields keep their marks
    // and the player need retype just the first.
    for (const auto* mark : {&_newMark, &_reenterMark}) show(*mark, true);
    show(_currentMark, false);
    if (_message) _message->setVisible(false);
    if (_wrong) _wrong->setVisible(true);
}

// `_library` is still read after close(), so onDispose() must leave it in place.
void ChangePassword::onForgotten() {
    close();
    ui::QLMPopupManager::instance().showPopup(std::make_shared<ResetPassword>(_library));
}

void ChangePassword::onDispose() {
    // Listeners go first, so that a focus loss caused by taking down the fields can't start
    // another password check.
    _subs.clear();
    for (auto* b : {_finish.get(), _forgot.get(), _close.get()})
        if (b) b->dispose();
    for (auto& t : _texts) t->removeFromParent(true);
    _texts.clear();
    for (auto* field : {_current.get(), _new.get(), _reenter.get()})
        if (field) field->disposeInput();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
