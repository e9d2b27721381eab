/*
 * Lets the user ask friends for Sun Gems through a chooser that handles its own selection. While
 * `_held` is empty, showing the game's friends calls fetchExclusion instead of drawing, and the
 * panels of all friends are skipped. A selection event sends the chosen ids to the server, and the
 * answer opens a result popup and closes the chooser.
 */
#include "qlm/popups/SunGemFriendSelectPopup.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/events/FriendSelectPopupEvent.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::popups {

using events::FriendSelectPopupEvent;

std::shared_ptr<SunGemFriendSelectPopup> SunGemFriendSelectPopup::create(
    std::shared_ptr<ui::QLMPopup> calling) {
    return build<SunGemFriendSelectPopup>(std::move(calling));
}

SunGemFriendSelectPopup::SunGemFriendSelectPopup(Key key, std::shared_ptr<ui::QLMPopup> calling)
    : FriendSelectPopup(key, std::move(calling)) {
    setHeaderText("SUNGEM_REQUEST_HEADER");
    setNoFriendsText("SUNGEM_POPUP_NO_MORE_REQUESTS");
    // The chooser listens to itself, so no caller has to handle the selection. The subscription is
    // kept for onDispose to drop.
    _selectedSub = addEventListener(FriendSelectPopupEvent::FRIENDS_SELECTED, [this](rt::Event& e) {
        if (auto* chosen = dynamic_cast<FriendSelectPopupEvent*>(&e)) onFriendsSelected(chosen->friends());
    });
}

// The exclusion passed in is ignored in favour of `_held`, so a caller that gives none still gets
// the filtered list.
void SunGemFriendSelectPopup::showQLMFriendPanels(const Exclusion*) {
    if (_held)
        FriendSelectPopup::showQLMFriendPanels(&*_held);
    else
        fetchExclusion(std::string(ALREADY_REQUESTED));
}

void SunGemFriendSelectPopup::showAllFriendPanels(const Exclusion*) {
    if (_held) FriendSelectPopup::showAllFriendPanels(&*_held);
}

void SunGemFriendSelectPopup::onFriendsSelected(const std::vector<persist::QLMFriend>& friends) {
    std::vector<rt::Value> ids;
    for (const auto& f : friends) ids.emplace_back(f.socialId);
    auto alive = life();
    services::DatabaseService::instance().call(
        "requestDeed",
        [this, alive](const rt::Value& answer) {
            // A late answer must not act on a chooser that has gone. The life token is tested
            // first because isDisposed needs the object to exist.
            if (!alive || isDisposed()) return;
            onSunGemsRequested(answer);
        },
        std::vector<rt::Value>{rt::Value::array(std::move(ids)), rt::Value(std::string(ITEM_ID))});
    tarnwick::analytics::Analytics::instance().track({{"category", "Social"},
                                                      {"action", "Sun Gems Requested"},
                                                      {"label", "Sun Gem requests sent"},
                                                      {"value", static_cast<double>(friends.size())}});
}

// The result comes first, the calling popup (shown again by the close) after it.
void SunGemFriendSelectPopup::onSunGemsRequested(const rt::Value& answer) {
    auto& strings = tarnwick::utils::Localization::instance();
    // Every code but NONE counts as a failure and switches both title and message; the chooser
    // closes either way.
    bool sent = services::DatabaseService::errorCodeOf(answer) == "NONE";
    auto result = std::make_shared<ui::GenericSmallPopup>(
        strings.getString(sent ? "HOORAY" : "OOPS"),
        strings.getString(sent ? "SUNGEM_POPUP_REQUEST_SENT" : "SUNGEM_POPUP_ERROR_MESSAGE"), "OK");
    ui::QLMPopupManager::instance().showPopup(result);
    close();
}

// The selection listener captures this popup, so it is dropped before the base class is torn down.
void SunGemFriendSelectPopup::onDispose() {
    _selectedSub = {};
    FriendSelectPopup::onDispose();
}

}  // namespace qlm::popups
