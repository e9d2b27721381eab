// The game's popup. When its movie reaches the stage it re-arms itself (closed cleared), plays
// its show sound, hides the town behind an opaque backdrop, fits itself and brings back parked
// overlays. It can carry one overlay popup on top of itself (on the popup layer, above its own
// movie, which stays untouchable meanwhile; the overlay comes and goes with a 0.4 s effect), and
// with `dontDispose` it survives removal so that it can be shown again: an open overlay is then
// parked and comes back with it. Disposing the popup cancels an overlay's exit effect and disposes
// an overlay still up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/ui/AnimPopup.h"

namespace rt {
class Tween;
}

namespace qlm::ui {

class TopBarController;

class QLMPopup : public tarnwick::ui::AnimPopup {
public:
    QLMPopup(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> boundsChild = std::nullopt,
             int priority = 1, bool scale = true);
    ~QLMPopup() override;

    const std::shared_ptr<QLMPopup>& overlay() const { return _overlay; }
    void addOverlay(std::shared_ptr<QLMPopup> overlay);
    // Without a movie: drops the overlay; with one: only when it is the overlay's.
    void removeOverlay(const rt::DisplayObject* movie = nullptr);
    // Lets go of an open overlay without closing it (its movie stays where it is), for showing it
    // elsewhere; none when there is no open overlay.
    std::shared_ptr<QLMPopup> releaseOverlay();

    void disableButtons() override;
    void enableButtons() override;
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
    void close() override;
    void onDispose() override;
    bool survivesDispose() const override { return dontDispose; }

    std::optional<std::string> background;
    std::optional<std::string> topbarId;
    std::optional<std::string> showSfx;
    std::optional<std::string> closeSfx;
    TopBarController* topbar = nullptr;
    bool dontDispose = false;
    bool dontTransition = false;

    const std::vector<std::shared_ptr<QLMPopup>>& overlayQueue() const { return _overlayQueue; }

    // The popup's "backgroundFadeLayer" (when its art has one), centred on the stage, twice the
    // stage's size and half see-through, so that it dims whatever lies behind the popup.
    static std::shared_ptr<rt::DisplayObject> spreadFadeLayer(const rt::DisplayObject& movie);

private:
    void onArrival();
    void onOverlayQueue();
    void onOverlayClosed();

    std::shared_ptr<QLMPopup> _overlay;
    std::vector<std::shared_ptr<QLMPopup>> _overlayQueue;
    std::weak_ptr<rt::Tween> _overlayFade;
    rt::Subscription _arrivalSub, _queueSub, _overlayCloseSub;
};

}  // namespace qlm::ui
