// The panel over a timed object under construction: its name, the time left with a progress bar
// and a build-now button priced in roses. It starts hidden and shows while someone asks for it
// (the owning view's pointer-over, a touch held on the panel) or while its object is being placed.
// A touch on the panel goes no further: the town below never hears it.
//
// Build now: nothing while the town is disabled; an object being placed is confirmed first; the
// panel hides; without enough roses the can't-afford popup opens (its OK opens the rose list),
// otherwise the skip popup. A confirmed skip raises BUY_BUILD_COMPLETE from the panel, without a
// tile view; the panel charges nothing. The popups stand behind `popups()`; a popup answering
// after the panel was disposed is ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/QLMAssetWrapper.h"
#include "runtime/display/Point.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::ui {
class ProgressBar;
}

namespace qlm::ui {
class QLMButton;
class QLMTextField;
}  // namespace qlm::ui

namespace qlm::iso {

class QLMIsoObjectTile;
class QLMIsoObjectTileInfo;

class BuildTimer : public QLMAssetWrapper {
public:
    using Closed = std::function<void(bool ok)>;
    struct Popups {
        // The skip popup of an object; `closed` hears whether it was confirmed.
        std::function<void(const QLMIsoObjectTileInfo& object, Closed closed)> skip;
        // The can't-afford popup (item name, roses meant, shortfall); the can't-afford popup of
        // the store by default.
        std::function<void(const std::string& item, bool premium, int shortBy, Closed closed)> cantAfford;
        // The rose list, without a parent popup; the store's by default.
        std::function<void()> roseList;
    };
    static Popups& popups();

    explicit BuildTimer(std::shared_ptr<QLMIsoObjectTile> model);
    ~BuildTimer() override;

    // "2 m 5 s" for 125 seconds: whole minutes and the seconds left over, never hours.
    static std::string timeText(int secondsLeft);
    // How far along the bar is: (ticks + (seconds - repeat count)) / seconds, so a countdown
    // resumed part-way starts part-way; 0 for an object without build time.
    static double progressFraction(int ticks, int repeatCount, int secondsToBuild);

    void updateProgress(const std::string& time, double fraction);
    ui::QLMButton* buildBtn() const { return _buildBtn.get(); }
    void addOverCount();
    void removeOverCount();
    int overCount() const { return _overCount; }
    bool isHover() const { return _isHover; }
    // The stage point lies on the panel or its button.
    bool checkIn(rt::Point stagePoint) const;
    const std::shared_ptr<QLMIsoObjectTile>& model() const { return _model; }
    std::string timeShown() const;
    double progressShown() const;
    int buildNowCost() const { return _buildNowCost; }

    // Zoom changes and stage resizes: the panel shows while hovered or while its object is placed.
    void refreshVisibility();
    void onBuildNow();

    void onDispose() override;

private:
    void onTouch(rt::Event& event);
    void onSkipClosed(bool ok);
    bool placingOwnObject() const;

    std::shared_ptr<QLMIsoObjectTile> _model;
    std::shared_ptr<ui::QLMTextField> _titleText, _timeText, _buildNowText, _costText;
    std::shared_ptr<ui::QLMButton> _buildBtn;
    std::unique_ptr<tarnwick::ui::ProgressBar> _progressBar;
    int _buildNowCost = 0;
    int _overCount = 0;
    bool _isHover = false;
    rt::LifeToken _life;
};

}  // namespace qlm::iso
