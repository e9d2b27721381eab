#include "qlm/popups/GiftFriendSelectPopup.h"

namespace qlm::popups {

std::shared_ptr<GiftFriendSelectPopup> GiftFriendSelectPopup::create(
    persist::GiftItem gift, std::shared_ptr<ui::QLMPopup> friendsScreen) {
    return build<GiftFriendSelectPopup>(std::move(gift), std::move(friendsScreen));
}

GiftFriendSelectPopup::GiftFriendSelectPopup(Key key, persist::GiftItem gift,
                                             std::shared_ptr<ui::QLMPopup> friendsScreen)
    : FriendSelectPopup(key, std::move(friendsScreen)), _gift(std::move(gift)) {
    setNoFriendsText("FRIENDS_SENT_ALL_GIFTS_MESSGE");
}

void GiftFriendSelectPopup::showQLMFriendPanels(const Exclusion*) {
    if (_held)
        FriendSelectPopup::showQLMFriendPanels(&*_held);
    else
        fetchExclusion(std::string(ALREADY_GIFTED));
}

void GiftFriendSelectPopup::showAllFriendPanels(const Exclusion*) {
    if (_held) FriendSelectPopup::showAllFriendPanels(&*_held);
}

}  // namespace qlm::popups
