// The game's one popup manager. Besides queueing as the toolkit's manager does, it keeps the
// backdrop (a full-screen movie at the bottom of the popup layer) and the currency strip (on top)
// that the current popup names, handing them on to a following popup with the same ids, and runs
// a 0.4 s entry and exit effect on every popup (scale to 95 % and fade). A closing popup stays
// current until its exit effect ends; popups shown meanwhile wait. POPUP_FX_COMPLETE of the
// current popup is passed on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/ui/AnimPopupManager.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/display/Point.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Tween;
}

namespace qlm::ui {

class QLMPopupManager : public tarnwick::ui::AnimPopupManager,
                        public tarnwick::core::Singleton<QLMPopupManager> {
public:
    static constexpr std::string_view BUILD_TOP = "BuildUI";
    static constexpr std::string_view HOG_RESULTS_TOP = "HogResultsUI";
    static constexpr std::string_view MAP_TOP = "MapUI";
    static constexpr std::string_view PURCHASE_TOP = "PurchaseUI";
    static constexpr std::string_view SHOP_TOP = "BuildMenuUi";
    static constexpr std::string_view BACKGROUND = "Background";
    static constexpr std::string_view TINT = "TintBackground";
    static constexpr std::string_view LOADING_BACKGROUND = "LoadingBackground";
    static constexpr std::string_view POPUP_FX_COMPLETE = "QLMPopupManager:POPUP_FX_COMPLETE";
    // The library key under which the game root registers its loader library.
    static constexpr std::string_view LOADER_LIBRARY = "LOADER";
    static constexpr double FX_SECONDS = 0.4;

    QLMPopupManager();
    ~QLMPopupManager() override;

    static QLMPopupManager& instance() { return Singleton::instance(); }

    void showAtDeepest(std::shared_ptr<QLMPopup> popup);
    // A popup forced while the current one runs its closing effect replaces it at once; the
    // closing popup is removed then, not put back.
    void forcePopup(std::shared_ptr<tarnwick::ui::AnimPopup> popup, bool dedupe = false) override;
    void showNextPopup() override;
    void closePopup(rt::Event& closeEvent) override;
    int numPopups() const { return static_cast<int>(_popupQueue.size()); }
    TopBarController* currentTopBar() const { return _topBar.get(); }
    const std::shared_ptr<rt::DisplayObject>& currentBackground() const { return _background; }
    const std::optional<std::string>& currentBackgroundId() const { return _backgroundId; }
    const std::optional<std::string>& currentTopBarId() const { return _topBarId; }
    void dispose();

    // Hides (false) and shows (true) the town canvas behind an opaque backdrop; set by the root.
    void setTownVisibilityHook(std::function<void(bool)> hook) { _townHook = std::move(hook); }
    void setTownVisible(bool visible) {
        if (_townHook) _townHook(visible);
    }

protected:
    void addPopup(std::shared_ptr<tarnwick::ui::AnimPopup> popup) override;
    void putBackCurrent() override;
    void onStageResize() override;

private:
    void placeBackground();
    void dropBackground();
    void dropTopBar();
    // Ends the current popup's closing effect at once: scale back, removed and disposed.
    void finishClosing();

    std::shared_ptr<rt::DisplayObject> _background;
    std::optional<std::string> _backgroundId;
    std::unique_ptr<TopBarController> _topBar;
    std::optional<std::string> _topBarId;
    rt::Subscription _fxSub;
    bool _closing = false;
    std::weak_ptr<rt::Tween> _closingTween;
    rt::Point _closingScale{1, 1};
    rt::LifeToken _life;
    std::function<void(bool)> _townHook;
};

}  // namespace qlm::ui
