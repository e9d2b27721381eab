// The chooser of friends to ask for help with a beacon's staff. It lists nobody until the game
// server's clock has come back; then it leaves out every friend who took a post for the beacon and
// every friend asked less than 24 hours ago who has not answered. A friend who declined, or who
// was asked 24 hours ago or more without answering, can be asked again.
#pragma once

#include "qlm/persist/StaffingRequirement.h"
#include "qlm/popups/FriendSelectPopup.h"

namespace qlm::popups {

class StaffingFriendSelectPopup : public FriendSelectPopup {
public:
    static constexpr double ASK_AGAIN_HOURS = 24;
    static constexpr double HOUR_MS = 3600000;

    static std::shared_ptr<StaffingFriendSelectPopup> create(std::shared_ptr<ui::QLMPopup> from,
                                                             persist::StaffingRequirement requirement);
    StaffingFriendSelectPopup(Key, std::shared_ptr<ui::QLMPopup> from,
                              persist::StaffingRequirement requirement);

    // The social ids to leave out at the server's time `nowMs`, each once, in the order met.
    static Exclusion exclusionAt(const persist::StaffingRequirement& requirement, double nowMs);

    const persist::StaffingRequirement& requirement() const { return _requirement; }
    bool hasExclusion() const { return _held.has_value(); }

protected:
    void showQLMFriendPanels(const Exclusion* exclusion = nullptr) override;
    void showAllFriendPanels(const Exclusion* exclusion = nullptr) override;

private:
    void onTimeRetrieved(const rt::Value& result);

    persist::StaffingRequirement _requirement;
};

}  // namespace qlm::popups
