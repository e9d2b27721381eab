// The account options while playing, on the generic popup library's "AccountOptions" at the
// device UI scale over the tint. It offers one action besides closing: a player bound to the
// social network (a non-empty social id) gets the sign-out, which forgets "signedIn", logs out of
// the social network where it can, releases the town's and the scenes' assets, restarts the game
// and asks the first-time choice; any other player gets the connection, which raises
// FACEBOOK_LOGIN on the game root. What the popup needs of the root comes in `Root`.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace rt {
class LocalStorage;
}

namespace qlm::popups {

class AccountSettings : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "AccountOptions";
    static constexpr std::string_view FACEBOOK_LOGIN = "FACEBOOK_LOGIN";

    struct Root {
        std::function<void(std::string_view type)> raise;  // an event on the game root
        std::function<void()> restart;
        std::function<void()> firstLoginPrompt;
        std::function<void()> socialLogOut;  // none where the social network's extension is missing
    };

    AccountSettings(rt::LocalStorage& storage, Root root);
    ~AccountSettings() override;

    ui::QLMButton* actionBtn() const { return _action.get(); }
    ui::QLMButton* closeBtn() const { return _close.get(); }
    ui::QLMTextField* actionTxt() const { return _label.get(); }
    ui::QLMTextField* titleTxt() const { return _title.get(); }
    bool signsOut() const { return _signsOut; }

    void onDispose() override;

private:
    void signOut();
    void connectToFacebook();

    rt::LocalStorage& _storage;
    Root _root;
    bool _signsOut = false;
    std::shared_ptr<ui::QLMTextField> _title, _label;
    std::unique_ptr<ui::QLMButton> _action, _close;
};

}  // namespace qlm::popups
