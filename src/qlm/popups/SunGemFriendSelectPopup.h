// The chooser of friends to ask for a sun gem: the friends already asked (as the game server lists
// them) are left out. Done sends the request itself, then shows how it went before the popup that
// opened the chooser comes back.
#pragma once

#include "qlm/popups/FriendSelectPopup.h"

namespace qlm::popups {

class SunGemFriendSelectPopup : public FriendSelectPopup {
public:
    static constexpr std::string_view ITEM_ID = "Deed";
    static constexpr std::string_view ALREADY_REQUESTED = "getFriendsAlreadyRequestedDeeds";

    static std::shared_ptr<SunGemFriendSelectPopup> create(std::shared_ptr<ui::QLMPopup> calling);
    SunGemFriendSelectPopup(Key, std::shared_ptr<ui::QLMPopup> calling);

    void onDispose() override;

protected:
    void showQLMFriendPanels(const Exclusion* exclusion = nullptr) override;
    void showAllFriendPanels(const Exclusion* exclusion = nullptr) override;

private:
    void onFriendsSelected(const std::vector<persist::QLMFriend>& friends);
    void onSunGemsRequested(const rt::Value& answer);

    rt::Subscription _selectedSub;
};

}  // namespace qlm::popups
