// Thanks the player for a watched sponsored offer once its ink has been credited, on the generic
// popup library's "DodevedoroReward"; the collect button and the close button both close it, and
// it records no choice.
//
// `redeemOfferToken` is the game root's step after a watched offer: it redeems the offer's token on
// the game server and, when the answer names an ink pack (type "NGS"), takes the ink the server
// poured in with the redemption (its answer's "energy") and shows this popup at the bottom of the
// popup stack. A refused or failed redemption, or any other item, shows nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class DodevedoroRewardPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "DodevedoroReward";

    DodevedoroRewardPopup();
    // `show` receives the popup (QLMPopupManager::showAtDeepest when none).
    static void redeemOfferToken(const std::string& token,
                                 std::function<void(std::shared_ptr<DodevedoroRewardPopup>)> show = {});
    ~DodevedoroRewardPopup() override;

    ui::QLMButton* collectButton() const { return _collectButton.get(); }
    ui::QLMButton* closeButton() const { return _closeButton.get(); }
    const std::shared_ptr<ui::QLMTextField>& bodyText() const { return _bodyText; }
    const std::shared_ptr<ui::QLMTextField>& collectText() const { return _collectText; }

    void onDispose() override;

private:
    std::shared_ptr<ui::QLMTextField> _bodyText, _collectText;
    std::unique_ptr<ui::QLMButton> _collectButton, _closeButton;
};

}  // namespace qlm::popups
