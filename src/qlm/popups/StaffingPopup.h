// A beacon's staffing popup: one panel per staff position (hired, taken by a friend who said yes,
// or open), the positions filled, asking friends for help through the staffing chooser, and hiring
// every open position at once for gold. The beacon's landmark, its staffing requirement and its
// chapter are read when the popup is made and kept for its life; the texts and panels are built
// then and stay as they are, also when the popup shows again after the chooser or the gold list.
//
// The first close of a chapter 1 beacon's popup in a run (by its close button or after hiring
// everyone) asks the game root to offer social-network sign-in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/persist/StaffingRequirement.h"
#include "qlm/popups/components/StaffingPanel.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::iso {
class IsoTileView;
}

namespace qlm::iso {
class QLMIsoObjectTile;
class QLMIsoObjectTileInfo;
class QLMIsoObjectTileView;
}  // namespace qlm::iso

namespace qlm::popups {

class StaffingFriendSelectPopup;

class StaffingPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "StaffingUI";
    static constexpr std::string_view UPSELL_BEACON = "teapotHouse";
    static constexpr std::string_view ALL_STAFFING = "All Staffing Slots";
    static constexpr std::string_view STAFF_ITEM_PREFIX = "Staff_";
    static constexpr std::string_view FRIENDS_PERMISSION = "user_friends";
    static constexpr int VISIBLE_ROWS = 4;
    static constexpr double ICON_EXTRA_SCALE = 0.3;

    // Tells the beacon's view that its staffing changed: it refreshes its meter, and with every
    // position filled shows itself finished. Unset, the view refreshes its own staffing state.
    static std::function<void(iso::QLMIsoObjectTileView&)> STAFFING_CHANGED;

    explicit StaffingPopup(std::shared_ptr<iso::QLMIsoObjectTileView> tileView);
    ~StaffingPopup() override;

    // Makes the popup of the beacon's view and shows it through the game's popup manager.
    static std::shared_ptr<StaffingPopup> open(std::shared_ptr<iso::QLMIsoObjectTileView> tileView);
    // The staffing popup on top, when there is one, takes the view being placed as its beacon's.
    static void adoptPlacementView(const std::shared_ptr<tarnwick::iso::IsoTileView>& view);
    static bool shownUpsell();

    // Replaces the view (and, with a view, the tile it shows); what was read and built stays.
    void setTileView(std::shared_ptr<iso::QLMIsoObjectTileView> view);
    const std::shared_ptr<iso::QLMIsoObjectTileView>& tileView() const { return _tileView; }

    void onBuyAll();
    int getBuyAllStaffingCost() const;
    int numUnstaffedPositions() const;
    void askForHelp();
    void closeButton();
    void close() override;
    void onDispose() override;

    const persist::StaffingRequirement& requirement() const { return _requirement; }
    int chapter() const { return _chapter; }
    std::string staffItemId() const;
    const std::vector<std::shared_ptr<components::StaffingPanel>>& panels() const { return _panels; }
    ui::QLMTextField* titleText() const { return _title.get(); }
    ui::QLMTextField* positionsText() const { return _positions.get(); }
    ui::QLMTextField* priceText() const { return _price.get(); }
    ui::QLMTextField* xpText() const { return _xp.get(); }
    ui::QLMTextField* appealText() const { return _appeal.get(); }
    ui::QLMButton* helpButton() const { return _helpBtn.get(); }
    ui::QLMButton* hireAllButton() const { return _buyAllBtn.get(); }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    tarnwick::ui::AnimScrollBar* scrollBar() const { return _scrollBar.get(); }
    tarnwick::ui::AnimPanelList* panelList() const { return _panelList.get(); }
    StaffingFriendSelectPopup* chooser() const { return _chooser.lock().get(); }

private:
    void setLandmarkInfo();
    void showStaffingPanels();
    void onBuyAllClose(const std::string& choice);
    void onAllStaffingPurchased(const rt::Value& result);
    void openChooser();
    void onFriendsSelectedForGift(const std::vector<persist::QLMFriend>& friends);
    void onHelpRequested(const rt::Value& result);
    void onFriendSelectClose();
    void onAddedToStage();
    // Puts the popup's requirement back where the beacon and the staffing catalogue read it.
    void storeRequirement();
    static void upsellAfterClose(const std::string& tileId);
    const iso::QLMIsoObjectTileInfo* info() const;
    std::string tileId() const;
    // Runs `act` on this popup after the current event has finished, unless it has gone.
    void later(std::function<void(StaffingPopup&)> act);

    std::shared_ptr<iso::QLMIsoObjectTileView> _tileView;
    std::shared_ptr<iso::QLMIsoObjectTile> _tile;
    std::vector<std::pair<std::string, std::string>> _positionKeys;  // position id, title key
    persist::StaffingRequirement _requirement;
    int _chapter = 0;

    std::shared_ptr<tarnwick::ui::AnimPanelList> _panelList;
    std::shared_ptr<tarnwick::ui::AnimScrollBar> _scrollBar;
    std::shared_ptr<ui::QLMButton> _closeBtn, _helpBtn, _buyAllBtn;
    std::unique_ptr<components::TownObjectIcon> _icon;
    std::shared_ptr<ui::QLMTextField> _title, _positions, _explainer, _helpLabel, _buyAllLabel, _price, _xp,
        _appeal;
    std::vector<std::shared_ptr<components::StaffingPanel>> _panels;
    // The chooser holds this popup while it is open; the popup only looks at it.
    std::weak_ptr<StaffingFriendSelectPopup> _chooser;
    rt::SubscriptionBag _chooserSubs, _overlaySubs;
    rt::Subscription _stageSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
