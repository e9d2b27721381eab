#include "qlm/popups/HalcyraAccountLogin.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/io/LocalStorage.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

struct TextSpec {
    const char* child;
    const char* key;  // empty: starts empty
    float size;
    rt::HAlign align;
};

constexpr TextSpec TEXTS[] = {
    {"ReturnToYourForest_txt", "LOGIN_DESCRIPTION", 30, rt::HAlign::Center},
    {"ImNew_txt", "LOGIN_NEW", 20, rt::HAlign::Center},
    {"SignIn_txt", "LOGIN_SIGN_IN", 30, rt::HAlign::Center},
    {"IveForgotten_txt", "LOGIN_FORGOTTEN", 30, rt::HAlign::Center},
    {"email_txt", "ACCOUNT_EMAIL", 20, rt::HAlign::Right},
    {"Password_txt", "ACCOUNT_PASSWORD", 20, rt::HAlign::Right},
    {"FacebookPlay_txt", "FACEBOOK_BUTTON", 36, rt::HAlign::Center},
};

// Sign-in refusals the status line explains.
constexpr std::pair<std::string_view, std::string_view> REASONS[] = {
    {"LOGIN_ERROR_INCORRECT_PASSWORD", "LOGIN_INCORRECT_PASSWORD"},
    {"LOGIN_ERROR_ACCOUNT_DOESNT_EXIST", "LOGIN_INCORRECT_EMAIL"},
};

}  // namespace

HalcyraAccountLogin::HalcyraAccountLogin(const std::shared_ptr<rt::anim::Library>& library,
                                         rt::LocalStorage& storage)
    : QLMPopup(libraryMovie(library, SYMBOL, "HalcyraAccountLogin"), std::nullopt, 1, true),
      _storage(storage) {
    background = std::string(ui::QLMPopupManager::LOADING_BACKGROUND);
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();

    for (const auto& t : TEXTS)
        if (auto field = textOver(m, t.child, l10n.getString(t.key), accountText(t.size, t.align))) {
            field->setTouchable(false);
            _texts.push_back(std::move(field));
        }
    if (auto placeholder = child("NoMatch_txt")) {
        _status = ui::QLMTextField::create(placeholder, "", accountText(30, rt::HAlign::Center));
        // 40 wider, still centred on its place.
        _status->setX(_status->x() - 20);
        _status->setSize(_status->boxWidth() + 40, _status->boxHeight());
        _status->setTouchable(false);
    }
    if (auto hidden = child("NoPassword_txt")) hidden->setVisible(false);

    if (auto placeholder = child("email_TextBox")) {
        _email = ui::QLMTouchTextInput::create(placeholder);
        _email->setSoftKeyboardType(rt::SoftKeyboardType::Email);
        _email->setEmailRestriction();
    }
    if (auto placeholder = child("Password_TextBox")) {
        _password = ui::QLMTouchTextInput::create(placeholder);
        _password->setDisplayAsPassword(true);
        _password->setAutoCapitalize(false);
        _password->setAutoCorrect(false);
        _password->setSoftKeyboardType(rt::SoftKeyboardType::Url);
    }
    if (_email && _password)
        _subs +=
            _email->addEventListener(rt::TextInput::ENTER, [this](rt::Event&) { _password->setFocus(); });

    const std::pair<const char*, std::string_view> buttons[] = {{"New_btn", NEW},
                                                                {"Facebook_btn", FACEBOOK},
                                                                {"IveForgotten_btn", FORGOT_PASSWORD},
                                                                {"SignIn_btn", SIGN_IN}};
    for (const auto& [name, event] : buttons) {
        auto movie = child(name);
        if (!movie) continue;
        auto btn = std::make_unique<ui::QLMButton>(movie);
        if (event == SIGN_IN)
            _subs += btn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { signIn(); });
        else
            _subs += btn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                           [this, event = event](rt::Event&) { leaveFor(event); });
        _buttons.emplace_back(name, std::move(btn));
    }
}

HalcyraAccountLogin::~HalcyraAccountLogin() = default;

ui::QLMButton* HalcyraAccountLogin::button(std::string_view name) const {
    for (const auto& [n, b] : _buttons)
        if (n == name) return b.get();
    return nullptr;
}

void HalcyraAccountLogin::onPopupShown() {
    QLMPopup::onPopupShown();
    tarnwick::sound::SoundManager::instance().playSfx("WHITE_RABBIT_3");
}

void HalcyraAccountLogin::leaveFor(std::string_view event) {
    close();
    dispatchEventWith(event);
}

void HalcyraAccountLogin::signIn() {
    // The e-mail goes with its own answer: a tap refused while a sign-in is pending does not
    // change what the pending one stores.
    std::string email = _email ? _email->text() : std::string();
    std::weak_ptr<tarnwick::ui::AnimPopup> weak = weak_from_this();
    halcyra::platform::P2::instance().loginEmailAndPassword(
        email, _password ? _password->text() : std::string(), storedDeviceId(_storage),
        [weak, email](const std::optional<std::vector<rt::Value>>& errors) {
            if (auto self = std::static_pointer_cast<HalcyraAccountLogin>(weak.lock()))
                self->onSignedIn(errors, email);
        });
}

void HalcyraAccountLogin::onSignedIn(const std::optional<std::vector<rt::Value>>& errors,
                                     const std::string& emailEntered) {
    if (errors && !errors->empty()) {
        for (const auto& code : errorCodes(*errors))
            for (const auto& [known, key] : REASONS)
                if (code == known && _status)
                    _status->setText(tarnwick::utils::Localization::instance().getString(key));
        return;
    }
    storeEmailSignIn(_storage, emailEntered);
    leaveFor(SIGN_IN);
}

void HalcyraAccountLogin::onDispose() {
    _subs.clear();
    for (auto& [name, b] : _buttons) b->dispose();
    _buttons.clear();
    for (auto& t : _texts) t->removeFromParent(true);
    _texts.clear();
    if (_status) _status->removeFromParent(true);
    if (_email) _email->disposeInput();
    if (_password) _password->disposeInput();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
