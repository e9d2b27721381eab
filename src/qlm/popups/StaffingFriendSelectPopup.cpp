/*
 * Holds back a friend chooser's panels until the server's time is known. The first showing finds
 * `_held` empty and asks the server for the time; exclusionAt turns the answer into the list to
 * leave out, which is kept in `_held` and passed to the base class for drawing. Once `_held` is
 * set, later showings reuse it without asking again, and until then the panels of all friends are
 * skipped.
 */
#include "qlm/popups/StaffingFriendSelectPopup.h"

#include <algorithm>

#include "qlm/QLMConfig.h"
#include "qlm/services/DatabaseService.h"

namespace qlm::popups {

std::shared_ptr<StaffingFriendSelectPopup> StaffingFriendSelectPopup::create(
    std::shared_ptr<ui::QLMPopup> from, persist::StaffingRequirement requirement) {
    return build<StaffingFriendSelectPopup>(std::move(from), std::move(requirement));
}

StaffingFriendSelectPopup::StaffingFriendSelectPopup(Key key, std::shared_ptr<ui::QLMPopup> from,
                                                     persist::StaffingRequirement requirement)
    : FriendSelectPopup(key, std::move(from)), _requirement(std::move(requirement)) {
    setHeaderText("STAFFING_SELECT_A_FRIEND");
    setNoFriendsText("STAFFING_POPUP_NO_MORE_REQUESTS");
}

FriendSelectPopup::Exclusion StaffingFriendSelectPopup::exclusionAt(
    const persist::StaffingRequirement& requirement, double nowMs) {
    Exclusion out;
    for (const auto& request : requirement.helpRequests)
        for (const auto& response : request.messageCenterResponses) {
            // A request without its date counts as made just now.
            double hours = response.createdDate ? (nowMs - response.createdDate->ms) / HOUR_MS : 0;
            // Only unanswered requests age: one sent 84,600,000 ms ago gives 23.5 hours and still
            // blocks the friend, while 86,400,000 ms gives exactly 24, which is not below the
            // limit.
            bool waiting = !response.respondedDate && hours < ASK_AGAIN_HOURS;
            if (!waiting && !response.response) continue;
            if (response.receiverId.empty()) continue;
            if (std::find(out.begin(), out.end(), response.receiverId) == out.end())
                out.push_back(response.receiverId);
        }
    return out;
}

void StaffingFriendSelectPopup::showQLMFriendPanels(const Exclusion*) {
    if (_held) {
        FriendSelectPopup::showQLMFriendPanels(&*_held);
        return;
    }
    auto alive = life();
    services::DatabaseService::instance().call("getCurrentTime", [this, alive](const rt::Value& result) {
        // The answer can arrive after the chooser has gone, so its life is tested before any
        // member is touched.
        if (!alive || isDisposed()) return;
        onTimeRetrieved(result);
    });
}

void StaffingFriendSelectPopup::onTimeRetrieved(const rt::Value& result) {
    // Answers asked for by a second showing before the first came back find the list made.
    if (_held) return;
    // Without a date no exclusion can be worked out, so the chooser closes instead of offering an
    // unfiltered list.
    if (!result.isDate()) {
        QLMConfig::traceString("Error: get current time result was not a date");
        close();
        return;
    }
    _held = exclusionAt(_requirement, result.asDate().ms);
    FriendSelectPopup::showQLMFriendPanels(&*_held);
}

void StaffingFriendSelectPopup::showAllFriendPanels(const Exclusion*) {
    if (_held) FriendSelectPopup::showAllFriendPanels(&*_held);
}

}  // namespace qlm::popups
