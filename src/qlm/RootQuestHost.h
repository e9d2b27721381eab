// What the quest log, the quest details and their task rows ask of the game root: requests raised
// on the current town HUD (where the root answers them), the details popup of a quest, the
// landmark's icon, the scene, beacon and social checks of a task's go button, a locked scene's
// purchase for roses, and a task skip's server call, price, analytics and roses list. The root
// owns one for its whole life; the quest screens hold it by reference.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qlm/popups/QuestDetailsPopup.h"

namespace qlm::popups {
class SceneUnlockPurchase;
}

namespace qlm {

class QLMStage;

class RootQuestHost : public popups::QuestDetailsHost {
public:
    // The root and the names outlive the host.
    RootQuestHost(QLMStage& root, const popups::IRewardNames& names);
    ~RootQuestHost() override;
    RootQuestHost(const RootQuestHost&) = delete;
    RootQuestHost& operator=(const RootQuestHost&) = delete;

    // Ends a scene purchase in progress (the root's restart).
    void reset();

    // QuestScreenHost
    void raiseOnHud(popups::events::QuestDetailsSelectEvent& request) override;
    std::shared_ptr<ui::QLMPopup> makeDetails(const std::string& questId) override;
    bool fastClaim(const ui::QLMPopup& details) const override;
    std::unique_ptr<popups::TownObjectIcon> townObjectIcon(const std::string& typeId) override;

    // QuestDetailsHost
    std::optional<bool> sceneUnlocked(const std::string& sceneId) override;
    void offerScene(const std::string& sceneId, const std::string& taskId,
                    popups::QuestDetailsPopup& details) override;
    bool beaconStands(const std::string& typeId) override;
    void finishOrStaffBeacon(const std::string& typeId) override;
    bool hasSocialId() override;
    void offerSocialLogin() override;
    void disableCurrentPopup() override;
    int roses() override;
    void buyQuestAction(const std::string& taskId,
                        std::function<void(const std::string& code)> answer) override;
    void takeSkipPrice(int price) override;
    void trackSkip(const std::string& taskId, int price) override;
    void showRoses() override;

private:
    QLMStage& _root;
    const popups::IRewardNames& _names;
    // The scene purchase of a task row and the details popup it runs over, kept alive together
    // until the next purchase or the reset.
    std::shared_ptr<popups::QuestDetailsPopup> _purchaseHost;
    std::unique_ptr<popups::SceneUnlockPurchase> _purchase;
};

}  // namespace qlm
