/*
 * Runs the password reset dialog, from typing an address to showing the outcome. The reset button
 * starts disabled and is enabled when the email field loses focus with a plausible address in it.
 * A press disables it, puts up a wait overlay and sends the request; the answer removes the
 * overlay and ends either in an error line or in a success message and a closed dialog. The answer
 * may come after the dialog is gone, so the callback holds it weakly.
 */
#include "qlm/popups/ResetPassword.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

// Refusals the error line explains.
constexpr std::pair<std::string_view, std::string_view> REASONS[] = {
    {"USER_DOES_NOT_EXIST", "USER_DOES_NOT_EXIST"},
    {"PASSWORD_RESET_RATE_LIMIT_EXCEEDED", "RESET_TO_MANY_TIMES"},
    {halcyra::platform::P2::REQUEST_NOT_SENT, "ERROR_SENDING_EMAIL"},
};

}  // namespace

ResetPassword::ResetPassword(const std::shared_ptr<rt::anim::Library>& library)
    : QLMPopup(libraryMovie(library, SYMBOL, "ResetPassword"), std::nullopt, 1, true) {
    background = std::string(ui::QLMPopupManager::LOADING_BACKGROUND);
    const auto& m = *asset();
    // Collects the texts that onDispose must remove and stops them taking touches. A null field
    // passes through unrecorded.
    auto keep = [this](std::shared_ptr<ui::QLMTextField> field) {
        if (field) {
            field->setTouchable(false);
            _texts.push_back(field);
        }
        return field;
    };
    keep(textOver(m, "Description_txt", localised("PASSWORD_RESET"), accountText(20, rt::HAlign::Center)));
    keep(textOver(m, "Email_txt", localised("ACCOUNT_EMAIL"), accountText(20, rt::HAlign::Right)));
    keep(textOver(m, "IveForgotten_txt", localised("LOGIN_FORGOTTEN"), accountText(30, rt::HAlign::Center)));
    // Starts blank and is kept separately, because onResetComplete writes its messages here.
    _error = keep(textOver(m, "error_TextBox", "", accountText(20, rt::HAlign::Center)));

    if (auto placeholder = child("email_TextBox")) {
        _email = ui::QLMTouchTextInput::create(placeholder);
        _email->setSoftKeyboardType(rt::SoftKeyboardType::Email);
        _email->setEmailRestriction();
        // The address is checked when the field is left, not at each keystroke.
        _subs += _email->addEventListener(rt::TextInput::FOCUS_OUT,
                                          [this](rt::Event&) { onEmailEntryComplete(); });
    }
    if (auto movie = child("IveForgotten_btn")) {
        _reset = std::make_unique<ui::QLMButton>(movie);
        // Disabled until an address has passed, so an empty field cannot be sent.
        _reset->disable();
        _subs += _reset->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                          [this](rt::Event&) { onForgotPassword(); });
    }
    if (auto movie = child("Close_btn")) {
        _close = std::make_unique<ui::QLMButton>(movie);
        _subs += _close->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
}

ResetPassword::~ResetPassword() = default;

bool ResetPassword::addressPasses(std::string_view address) {
    auto at = address.find('@');
    return characterCount(address) > 5 && at != std::string_view::npos && at > 0;
}

void ResetPassword::onEmailEntryComplete() {
    if (!_reset) return;
    if (_email && addressPasses(_email->text()))
        _reset->enable();
    else
        _reset->disable();
}

void ResetPassword::onForgotPassword() {
    // Disabled before sending, so a second press cannot start another request while this one is
    // pending.
    if (_reset) _reset->disable();
    _waitOverlay = std::make_shared<LoadingMessagePopup>(localised("RESET_WAIT_TITLE"),
                                                         localised("RESET_WAIT_BODY"), false);
    addOverlay(_waitOverlay);
    // A strong pointer would keep a closed dialog alive until the answer came; with a weak one,
    // lock() gives null and the answer is dropped.
    std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
    halcyra::platform::P2::instance().resetPassword(
        _email ? _email->text() : std::string(), std::string(GAME), [weak](const rt::Value& answer) {
            if (auto self = std::static_pointer_cast<ResetPassword>(weak.lock()))
                self->onResetComplete(answer);
        });
}

void ResetPassword::onResetComplete(const rt::Value& answer) {
    // The overlay goes first, whatever the answer, so it cannot cover the error line.
    if (_waitOverlay) {
        _waitOverlay->close();
        _waitOverlay.reset();
    }
    // Enabled again so the player can retry after a refusal.
    if (_reset) _reset->enable();
    auto codes = errorCodes(answer);
    if (!codes.empty()) {
        // Each known code overwrites the line, so with several the last one is shown. A code
        // missing from the table leaves the line as it was.
        for (const auto& code : codes)
            for (const auto& [known, key] : REASONS)
                if (code == known && _error) _error->setText(localised(key));
        return;
    }
    // Success needs "data" to be a real boolean true. An answer such as {"data": "true"} without
    // error codes falls through to the sending error.
    if (answer.isObject() && answer.get("data").isBool() && answer.get("data").toBool()) {
        // Shown through the manager rather than as an overlay, since this dialog closes right
        // after it.
        ui::QLMPopupManager::instance().showPopup(std::make_shared<LoadingMessagePopup>(
            localised("RESET_SUCCESSFUL_TITLE"), localised("RESET_SUCCESSFUL_BODY"), true));
        close();
        return;
    }
    if (_error) _error->setText(localised("ERROR_SENDING_EMAIL"));
}

void ResetPassword::onDispose() {
    // Dropped first, so that taking the email field down cannot call back into
    // onEmailEntryComplete.
    _subs.clear();
    if (_reset) _reset->dispose();
    if (_close) _close->dispose();
    for (auto& t : _texts) t->removeFromParent(true);
    _texts.clear();
    if (_email) _email->disposeInput();
    _waitOverlay.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
