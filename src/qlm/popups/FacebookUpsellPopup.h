// The invitation to connect the social network, on the generic popup library's "FacebookUpsell"
// at the device UI scale, promising the town object "mushroomHouse"; and, with `upsell` false, the
// thank-you that names the object received. `first` tells the occasion (the tutorial completed,
// else the first chapter's wrap-up) and picks the analytics label.
//
// The invitation has two faces: the offer, and the options face that the first press of the
// close button switches to (a second press closes). The social-network button closes and
// announces FACEBOOK; the game root runs the social login. While the popup is up the buttons of
// the current top bar are disabled; every close enables them again. Every close of the invitation
// sends "FB Upsell Dismissed".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class FacebookUpsellPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "FacebookUpsell";
    static constexpr std::string_view FACEBOOK = "FACEBOOK";
    // The town object the invitation promises.
    static constexpr std::string_view REWARD_OBJECT = "mushroomHouse";

    FacebookUpsellPopup(bool upsell, bool first);
    ~FacebookUpsellPopup() override;

    bool upsell() const { return _upsell; }
    bool first() const { return _first; }
    // True once the close button has switched the invitation to its options face.
    bool optionsFace() const { return _optionsFace; }

    ui::QLMButton* facebookBtn() const { return _facebookBtn.get(); }
    ui::QLMButton* genericBtn() const { return _genericBtn.get(); }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMTextField* titleTxt() const { return _title.get(); }
    ui::QLMTextField* bodyTxt() const { return _body.get(); }
    ui::QLMTextField* optionsTxt() const { return _options.get(); }
    ui::QLMTextField* facebookTxt() const { return _facebookTxt.get(); }
    ui::QLMTextField* genericTxt() const { return _genericTxt.get(); }
    TownObjectIcon* rewardIcon() const { return _icon.get(); }

    void close() override;
    void onDispose() override;

private:
    std::string label() const;
    void onClose();
    void onFacebook();
    void showOptions();
    void placeReward();

    bool _upsell, _first;
    bool _optionsFace = false;
    bool _closed = false;
    std::shared_ptr<ui::QLMTextField> _title, _body, _options, _facebookTxt, _genericTxt;
    std::unique_ptr<ui::QLMButton> _facebookBtn, _genericBtn, _closeBtn;
    std::unique_ptr<TownObjectIcon> _icon;
};

}  // namespace qlm::popups
