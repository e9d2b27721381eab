// What the realm map and the scene screens call of screens they do not own: the game root's map,
// the purchase lists, the can't-afford, sale-confirmation and ink popups, the
// after-scene reminders, the scene leaderboard, the town-object icon and the chapter share. The
// shell installs the hooks; a missing hook means "not there": nothing opens, and a popup factory
// without a hook gives no popup (the flow that needed it ends).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/core/IDisposable.h"
#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/Item.h"
#include "qlm/data/Scene.h"
#include "qlm/data/TownObjectInfo.h"
#include "qlm/ui/ChoicePopup.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopup.h"

namespace qlm::popups {

enum class PurchaseList { Ink, Roses, Gold };

// A screen that the ink popup's "get more" sends to the ink list.
class InkListHost {
public:
    virtual ~InkListHost() = default;
    virtual void onAddPagesClick() = 0;
};

// A town object drawn as an icon; its textures can be drawn again once the town's are back.
class TownObjectIcon : public virtual tarnwick::core::IDisposable {
public:
    virtual std::shared_ptr<rt::DisplayObject> display() = 0;
    virtual void reloadTextures() = 0;
};

// The friends' scores of a scene on a panel of a screen.
class SceneLeaderboard : public virtual tarnwick::core::IDisposable {
public:
    virtual void disableButtons() = 0;
    virtual void enableButtons() = 0;
};

// The root passes its announcements that these screens follow on through `dispatchEvent`.
class ScreenNeighbours : public tarnwick::core::Singleton<ScreenNeighbours>, public rt::EventDispatcher {
public:
    struct Hooks {
        std::function<void()> showRealmsMap;
        // The build's word ("FACEBOOK" for the social-network build).
        std::function<std::string()> version;
        // Opens a purchase list through the popup manager; `from` is the screen to return to: the
        // list keeps it alive and shows it again when it closes (the realms map is built anew).
        std::function<void(PurchaseList list, std::shared_ptr<ui::QLMPopup> from)> showPurchaseList;
        // The can't-afford popup (item name, roses or gold, amount short, decoration picture).
        std::function<std::shared_ptr<ui::GenericSmallPopup>(const std::string& item, bool premium,
                                                             int shortBy, int picture)>
            cantAfford;
        // The rose confirmations of a locked scene and of a power-up five-pack.
        std::function<std::shared_ptr<ui::ChoicePopup>(const data::Scene& scene)> sceneSaleConfirm;
        std::function<std::shared_ptr<ui::ChoicePopup>(const data::Item& pack)> powerupSaleConfirm;
        // The out-of-ink popup; its "get more" calls the host.
        std::function<std::shared_ptr<ui::QLMPopup>(InkListHost& host)> outOfInk;
        std::function<std::shared_ptr<ui::QLMPopup>()> freeRefill;
        std::function<std::shared_ptr<ui::QLMPopup>()> platformSwitchReminder;
        // The leaderboard strip on a panel (the panel, the scene, the crop and header pieces, the
        // player's own score or -1).
        std::function<std::unique_ptr<SceneLeaderboard>(
            std::shared_ptr<rt::DisplayObject> panel, const data::Scene& scene,
            std::shared_ptr<rt::DisplayObject> crop, std::shared_ptr<rt::DisplayObject> header,
            long ownScore)>
            leaderboard;
        std::function<void(int chapter)> shareChapterComplete;
        // The town's object descriptions in catalogue order, and an icon for one of them.
        std::function<std::vector<data::TownObjectInfo>()> townCatalogue;
        std::function<std::unique_ptr<TownObjectIcon>(const data::TownObjectInfo& object)> townObjectIcon;
        // Whether the tutorial runs now.
        std::function<bool()> tutorialActive;
    };

    // The root's announcement that the town's textures are back after the background.
    static constexpr std::string_view ISO_ASSETS_RELOADED = "QLMStage.ISO_ASSETS_RELOADED";
    // The root's announcement that the player's social id and friends were refreshed.
    static constexpr std::string_view SOCIAL_USER_UPDATED = "SOCIAL_USER_UPDATED";

    ScreenNeighbours()
        : Singleton("[ScreenNeighbours : Error] Can not instantiate singleton ScreenNeighbours.") {}
    static ScreenNeighbours& instance() { return Singleton::instance(); }

    Hooks hooks;

    void showRealmsMap() const {
        if (hooks.showRealmsMap) hooks.showRealmsMap();
    }
    bool tutorialActive() const { return hooks.tutorialActive && hooks.tutorialActive(); }
    std::string version() const { return hooks.version ? hooks.version() : std::string("FACEBOOK"); }
    void showPurchaseList(PurchaseList list, std::shared_ptr<ui::QLMPopup> from) const {
        if (hooks.showPurchaseList) hooks.showPurchaseList(list, std::move(from));
    }
};

}  // namespace qlm::popups
