// The chooser of a gift's receivers: the friends already gifted (as the game server lists them)
// are left out; the players tab waits for that list, asking again on each touch until it comes.
// The friends screen listens for the choice, sends the gift and closes the chooser.
#pragma once

#include "qlm/persist/GiftItem.h"
#include "qlm/popups/FriendSelectPopup.h"

namespace qlm::popups {

class GiftFriendSelectPopup : public FriendSelectPopup {
public:
    static constexpr std::string_view ALREADY_GIFTED = "getFriendsAlreadyGifted";

    static std::shared_ptr<GiftFriendSelectPopup> create(
        persist::GiftItem gift, std::shared_ptr<ui::QLMPopup> friendsScreen = nullptr);
    GiftFriendSelectPopup(Key, persist::GiftItem gift, std::shared_ptr<ui::QLMPopup> friendsScreen);

    const persist::GiftItem& item() const { return _gift; }

protected:
    void showQLMFriendPanels(const Exclusion* exclusion = nullptr) override;
    void showAllFriendPanels(const Exclusion* exclusion = nullptr) override;

private:
    persist::GiftItem _gift;
};

}  // namespace qlm::popups
