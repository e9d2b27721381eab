#include "qlm/popups/HalcyraAccountCreation.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/io/LocalStorage.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::string localised(std::string_view key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

struct TextSpec {
    const char* child;
    const char* key;
};

constexpr TextSpec LABELS[] = {
    {"ReturnToYourForest_txt", "ACCOUNT_CREATE_NEW_DESC"},
    {"Email_txt", "ACCOUNT_EMAIL"},
    {"Username_txt", "ACCOUNT_USERNAME"},
    {"Password_txt", "ACCOUNT_PASSWORD"},
    {"PasswordReenter_txt", "ACCOUNT_REENTER_PASSWORD"},
};
constexpr TextSpec BUTTON_LABELS[] = {{"ReturningPlayer_txt", "ACCOUNT_RETURNING_PLAYER"},
                                      {"Finish_txt", "ACCOUNT_FINISH"}};

void hide(const std::shared_ptr<rt::DisplayObject>& object) {
    if (object) object->setVisible(false);
}

}  // namespace

void HalcyraAccountCreation::Field::pass() const {
    if (mark) mark->setVisible(true);
    if (message) message->setVisible(false);
}

void HalcyraAccountCreation::Field::fail(const std::string& text) const {
    if (mark) mark->setVisible(false);
    if (message) {
        message->setText(text);
        message->setVisible(true);
    }
}

HalcyraAccountCreation::HalcyraAccountCreation(const std::shared_ptr<rt::anim::Library>& library,
                                               rt::LocalStorage& storage)
    : QLMPopup(libraryMovie(library, SYMBOL, "HalcyraAccountCreation"), std::nullopt, 1, true),
      _storage(storage) {
    background = std::string(ui::QLMPopupManager::LOADING_BACKGROUND);
    const auto& m = *asset();
    auto keep = [this](std::shared_ptr<ui::QLMTextField> field) {
        if (!field) return field;
        field->setTouchable(false);
        _texts.push_back(field);
        return field;
    };
    for (const auto& t : LABELS)
        keep(textOver(m, t.child, localised(t.key), accountText(20, rt::HAlign::Right)));
    for (const auto& t : BUTTON_LABELS)
        keep(textOver(m, t.child, localised(t.key), accountText(20, rt::HAlign::Center)));
    auto message = [&](const char* name, const char* key) {
        auto field = keep(textOver(m, name, localised(key), accountText(20, rt::HAlign::Center)));
        if (field) field->setVisible(false);
        return field;
    };
    _emailField = {child("EmailCheck_icn"), message("EmailAlreadyUsed_txt", "ACCOUNT_ALREADY_USED")};
    _usernameField = {child("UsernameCheck_icn"), message("UsernameAlreadyUsed_txt", "ACCOUNT_ALREADY_USED")};
    _passwordField = {child("PasswordCheck_icn"), message("PasswordNoMatch_txt", "ACCOUNT_NOT_MATCH")};
    for (const auto* f : {&_emailField, &_usernameField, &_passwordField}) hide(f->mark);
    hide(child("PasswordReenterCheck_icn"));

    auto input = [&](const char* name) {
        auto placeholder = child(name);
        return placeholder ? ui::QLMTouchTextInput::create(placeholder) : nullptr;
    };
    _email = input("Email_TextBox");
    _username = input("Username_TextBox");
    _password = input("Password_TextBox");
    _reenter = input("PasswordReenter_TextBox");
    if (_email) {
        _email->setSoftKeyboardType(rt::SoftKeyboardType::Email);
        _email->setEmailRestriction();
    }
    if (_username) _username->setAlphanumbericRestriction();
    for (auto* p : {_password.get(), _reenter.get()}) {
        if (!p) continue;
        p->setDisplayAsPassword(true);
        p->setAutoCapitalize(false);
        p->setAutoCorrect(false);
        p->setSoftKeyboardType(rt::SoftKeyboardType::Url);
        p->setAlphanumbericRestriction();
    }

    const std::pair<ui::QLMTouchTextInput*, void (HalcyraAccountCreation::*)()> checks[] = {
        {_email.get(), &HalcyraAccountCreation::checkEmail},
        {_username.get(), &HalcyraAccountCreation::checkUsername},
        {_password.get(), &HalcyraAccountCreation::checkPassword},
        {_reenter.get(), &HalcyraAccountCreation::checkPassword}};
    for (size_t i = 0; i < std::size(checks); ++i) {
        auto [field, check] = checks[i];
        if (!field) continue;
        _subs += field->addEventListener(rt::TextInput::FOCUS_IN, [this](rt::Event&) { disableSubmit(); });
        _subs += field->addEventListener(rt::TextInput::FOCUS_OUT,
                                         [this, check = check](rt::Event&) { (this->*check)(); });
        if (i + 1 < std::size(checks) && checks[i + 1].first) {
            auto* next = checks[i + 1].first;
            _subs += field->addEventListener(rt::TextInput::ENTER, [next](rt::Event&) { next->setFocus(); });
        }
    }

    if (auto movie = child("IveForgotten_btn")) {
        _finish = std::make_unique<ui::QLMButton>(movie);
        _finish->disable();
        _subs += _finish->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onFinish(); });
    }
    if (auto movie = child("New_btn")) {
        _signIn = std::make_unique<ui::QLMButton>(movie);
        _subs += _signIn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onSignIn(); });
    }
}

HalcyraAccountCreation::~HalcyraAccountCreation() = default;

std::weak_ptr<HalcyraAccountCreation> HalcyraAccountCreation::weakSelf() {
    return std::static_pointer_cast<HalcyraAccountCreation>(shared_from_this());
}

void HalcyraAccountCreation::disableSubmit() {
    if (_finish) _finish->disable();
}

void HalcyraAccountCreation::checkEnableSubmit() {
    if (_finish && _emailValidated && _usernameValidated && _passwordValidated) _finish->enable();
}

void HalcyraAccountCreation::checkEmail() {
    if (!_email || _email->text().empty()) return;
    auto weak = weakSelf();
    halcyra::platform::P2::instance().isEmailAvailable(_email->text(), [weak](const rt::Value& answer) {
        if (auto self = weak.lock()) self->onEmailChecked(answer);
    });
}

void HalcyraAccountCreation::onEmailChecked(const rt::Value& answer) {
    _emailValidated = false;
    if (!errorCodes(answer).empty()) {
        _emailField.fail(localised("ACCOUNT_INVALID_EMAIL"));
    } else if (answer.isObject() && answer.get("data").isBool() && answer.get("data").toBool()) {
        _emailValidated = true;
        _emailField.pass();
    } else {
        _emailField.fail(localised("ACCOUNT_ALREADY_USED"));
    }
}

void HalcyraAccountCreation::checkUsername() {
    if (!_username || _username->text().empty()) return;
    if (characterCount(_username->text()) < static_cast<size_t>(QLMConstants::MINIMUM_USERNAME_LENGTH)) {
        _usernameField.fail(localised("ACCOUNT_USERNAME_TOO_SHORT"));
        return;
    }
    auto weak = weakSelf();
    halcyra::platform::P2::instance().isUsernameAvailable(_username->text(), [weak](const rt::Value& answer) {
        if (auto self = weak.lock()) self->onUsernameChecked(answer);
    });
}

void HalcyraAccountCreation::onUsernameChecked(const rt::Value& answer) {
    _usernameValidated = false;
    if (!errorCodes(answer).empty()) {
        _usernameField.fail(localised("ACCOUNT_INVALID_USERNAME"));
    } else if (answer.isObject() && answer.get("data").isBool() && answer.get("data").toBool()) {
        _usernameValidated = true;
        _usernameField.pass();
    } else {
        _usernameField.fail(localised("ACCOUNT_ALREADY_USED"));
    }
}

void HalcyraAccountCreation::checkPassword() {
    _passwordValidated = false;
    std::string password = _password ? _password->text() : std::string();
    std::string again = _reenter ? _reenter->text() : std::string();
    bool longEnough = characterCount(password) >= static_cast<size_t>(QLMConstants::MINIMUM_PASSWORD_LENGTH);
    if (longEnough && password == again) {
        _passwordValidated = true;
        _passwordField.pass();
        checkEnableSubmit();
        return;
    }
    disableSubmit();
    _passwordField.fail(localised(longEnough ? "ACCOUNT_NOT_MATCH" : "ACCOUNT_PASSWORD_TOO_SHORT"));
}

void HalcyraAccountCreation::onFinish() {
    std::string email = _email ? _email->text() : std::string();
    auto weak = weakSelf();
    halcyra::platform::P2::instance().createAccount(
        email, _username ? _username->text() : std::string(), _password ? _password->text() : std::string(),
        storedDeviceId(_storage), [weak, email](const std::optional<std::vector<rt::Value>>& errors) {
            if (auto self = weak.lock()) self->onAccountCreated(errors, email);
        });
}

void HalcyraAccountCreation::onAccountCreated(const std::optional<std::vector<rt::Value>>& errors,
                                              const std::string& emailEntered) {
    if (!errors || errors->empty()) {
        storeEmailSignIn(_storage, emailEntered);
        close();
        dispatchEventWith(FINISH);
        return;
    }
    struct Mapping {
        std::string_view code;
        Field HalcyraAccountCreation::*field;
        std::string_view key;
    };
    static constexpr Mapping MAPPINGS[] = {
        {"SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS", &HalcyraAccountCreation::_emailField,
         "ACCOUNT_ALREADY_USED"},
        {"SET_EMAIL_ERROR_INVALID_ADDRESS", &HalcyraAccountCreation::_emailField, "ACCOUNT_INVALID_EMAIL"},
        {"SET_USERNAME_ERROR_USERNAME_ALREADY_EXISTS", &HalcyraAccountCreation::_usernameField,
         "ACCOUNT_ALREADY_USED"},
        {"SET_USERNAME_ERROR_INVALID_USERNAME", &HalcyraAccountCreation::_usernameField,
         "ACCOUNT_INVALID_USERNAME"},
    };
    std::vector<const Mapping*> known;
    for (const auto& code : errorCodes(*errors))
        for (const auto& m : MAPPINGS)
            if (code == m.code) known.push_back(&m);
    if (known.empty()) {
        // Nothing says which field is wrong: no field is shown as passed.
        for (const auto* f : {&_emailField, &_usernameField, &_passwordField}) hide(f->mark);
        hide(_emailField.message);
        hide(_usernameField.message);
        _passwordField.fail(localised("ERROR_UNKNOWN"));
        return;
    }
    for (const auto* f : {&_emailField, &_usernameField, &_passwordField}) f->pass();
    for (const auto* m : known) (this->*(m->field)).fail(localised(m->key));
}

void HalcyraAccountCreation::onSignIn() {
    close();
    dispatchEventWith(SIGN_IN);
}

void HalcyraAccountCreation::onDispose() {
    _subs.clear();
    if (_finish) _finish->dispose();
    if (_signIn) _signIn->dispose();
    for (auto& t : _texts) t->removeFromParent(true);
    _texts.clear();
    for (auto* input : {_email.get(), _username.get(), _password.get(), _reenter.get()})
        if (input) input->disposeInput();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
