// The requirements of the next land expansion: the sun gems, crowns and gold it asks for, each
// with a tick when the player has enough or a button that helps get more, then either the expand
// button (everything met) or the expand-now button, which buys the plot for roses after a
// confirmation. It never charges: it raises EXPANSION_CONFIRM or EXPANSION_BOUGHT on itself with
// the plot's description, and the town buys the land. What it shows is fixed when it is made,
// also when it shows again after a list or the sun-gem chooser it opened.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "qlm/data/ExpansionLibrary.h"
#include "qlm/popups/components/ExpansionRequirementsCheckMark.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::iso {
class QLMIsoObjectTileInfo;
}

namespace qlm::popups {

class ExpansionRequirementsPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "TownExpansion";
    // The game root's request for the social-network sign-in.
    static constexpr std::string_view FACEBOOK_LOGIN = "FACEBOOK_LOGIN";
    static constexpr std::string_view FRIENDS_PERMISSION = "user_friends";
    static constexpr std::string_view LAND_EXPANSION = "land expansion";

    explicit ExpansionRequirementsPopup(std::shared_ptr<iso::QLMIsoObjectTileInfo> expansionInfo);
    ~ExpansionRequirementsPopup() override;

    const data::ExpansionRequirements& requirements() const { return _requirements; }

    void onMoreCrownsClicked();
    void onMoreSunGemsClicked();
    void onMoreCoinsClicked();
    void onExpandClick();
    void onBuyNowClick();
    void onCantAffordRoseClose(const std::string& choice);
    void onBuyAllClose(const std::string& choice);

    void onDispose() override;

    // The marks of sun gems, crowns and gold, in that order (none where the art lacks one).
    components::ExpansionRequirementsCheckMark* mark(int index) const;
    ui::QLMTextField* text(const std::string& child) const;
    ui::QLMButton* expandButton() const { return _expand.get(); }
    ui::QLMButton* buyNowButton() const { return _buyNow.get(); }
    const std::shared_ptr<iso::QLMIsoObjectTileInfo>& expansionInfo() const { return _info; }

private:
    std::shared_ptr<QLMPopup> self();
    void raise(std::string_view type);
    void openList(bool roses);
    // Acts on an overlay's answer once the overlay's own click is over.
    void later(std::function<void(ExpansionRequirementsPopup&)> act);

    std::shared_ptr<iso::QLMIsoObjectTileInfo> _info;
    data::ExpansionRequirements _requirements;
    std::map<std::string, std::shared_ptr<ui::QLMTextField>> _texts;
    std::array<std::unique_ptr<components::ExpansionRequirementsCheckMark>, 3> _marks;
    std::unique_ptr<ui::QLMButton> _close, _expand, _buyNow;
    rt::SubscriptionBag _subs, _overlaySubs;
};

}  // namespace qlm::popups
