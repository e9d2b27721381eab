// The picture of one town object with its construction states:
//   finished            the object's picture
//   under construction  the construction picture and a timer panel (hidden until asked for)
//   waiting for staff   the construction picture and a staffing meter
//   ready to complete   the construction picture and a completion button
// plus the appeal panel while the pointer is over a finished object, the footprint border with the
// move arrows, and (web build only) the selection glow with its dust. Paths never flip, never
// animate and are hit by their bounds alone; so is an object showing its construction picture.
//
// The panels that keep their size on screen live in the world's overlay layer, reached through the
// town engine that shows the town now; without one they stand nowhere but still work. The
// countdown belongs to the model, so a view made again for a moved object picks it up.
//
// Events from the view, each carrying it: BUILD_TIMER_DONE, BUILD_COMPLETE_CLICK,
// BUY_BUILD_COMPLETE, STAFFING_CLICK, and IsoTileLoadEvent ASSET_SET whenever the picture is set.
// The root's ISO_REACTIVATE makes the view rebuild its picture and panels. `dispose` (the display
// list's) leaves no listener behind; the timer panel is left to the engine, which removes it or
// hands it to the view at the new cell.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "com/tarnwick/iso/IsoTileView.h"
#include "runtime/amf/Value.h"
#include "runtime/events/Subscription.h"

namespace rt {
class GlowFilter;
}

namespace qlm::ui {
class QLMButton;
class QLMTextField;
}  // namespace qlm::ui

namespace qlm::iso {

class BuildTimer;
class QLMIsoObjectTile;
class QLMIsoObjectTileInfo;
class StaffingMeter;

class QLMIsoObjectTileView : public tarnwick::iso::IsoTileView {
public:
    static constexpr double SELECT_SOUND_GAP_MS = 1000;
    static constexpr uint32_t SELECT_GLOW = 0xFF8F46;

    // Milliseconds of the clock that spaces the selection sounds (the frame clock by default).
    static std::function<double()> Clock;
    // Whether a hidden-object scene is open (the game root's scene controller by default).
    static std::function<bool()> SceneOpen;
    // Where the root's ISO_REACTIVATE and ISO_ASSETS_RELOADED come from: the game root when there
    // is one, else a stand-in that the tests raise them on.
    static rt::EventDispatcher& rootEvents();
    // The time the selection sound last played, shared by all views.
    static double& lastSound();

    explicit QLMIsoObjectTileView(std::shared_ptr<QLMIsoObjectTile> tile, bool inStore = false);
    ~QLMIsoObjectTileView() override;

    std::shared_ptr<QLMIsoObjectTile> objectTile() const;
    const QLMIsoObjectTileInfo* objectInfo() const;

    // Construction.
    void showConstructionAsset();
    void applyBuildState(int secondsLeft);
    virtual void applyBuildDoneState();
    void applyStaffingState();
    void updateStaffingState();
    void applyStaffingDoneState();
    virtual void completeBuild();
    // Still being built at this server date: a record at the cell, the date before its creation
    // plus the build time.
    bool checkBuildState(rt::Date serverNow) const;
    bool isBuildState() const { return _buildAsset || _buildBtn; }
    bool isFullyStaffed() const;
    // In the ready-to-complete state (also while its button waits for the town's textures).
    bool readyToComplete() const { return _readyToComplete; }
    void onCompleteBuildFromQuestMenu();
    void removeBuildButton();
    void removeBuildTimer();
    void removeStaffingMeter();
    void updateBuildTimerPosition();
    void updateStaffingMeterPosition();
    void updateBuildButtonPosition();
    void playPlacedSound();

    const std::shared_ptr<BuildTimer>& buildTimer() const { return _buildTimer; }
    void setBuildTimer(std::shared_ptr<BuildTimer> timer);
    const std::shared_ptr<StaffingMeter>& staffingMeter() const { return _staffingMeter; }
    void setStaffingMeter(std::shared_ptr<StaffingMeter> meter);
    const std::shared_ptr<ui::QLMButton>& buildButton() const { return _buildBtn; }
    void setBuildButton(std::shared_ptr<ui::QLMButton> button);
    const std::shared_ptr<rt::DisplayObject>& buildAsset() const { return _buildAsset; }
    const std::shared_ptr<rt::DisplayObject>& enchantmentHover() const { return _enchantmentHover; }
    const std::shared_ptr<rt::Sprite>& back() const { return _back; }
    const std::shared_ptr<rt::Sprite>& front() const { return _front; }

    // The pointer arrives at or leaves the object; the tutorial shows the panels without a touch.
    void showHover();
    void hideHover();

    void setAsset(std::shared_ptr<rt::TextureAtlas> atlas, bool flag = true) override;
    void reloadTextures() override;
    void startAnimation(bool flag = false) override;
    void onMouseOver(const rt::Touch&) override { showHover(); }
    void onMouseOut(const rt::Touch&) override { hideHover(); }
    void onTapped(const rt::Touch&) override {}
    void flip() override;
    void select() override;
    void deselect() override;
    void grid() override;
    void gridNoArrows() override;
    void ungrid() override;
    bool checkIn(rt::Point stagePoint) override;

protected:
    const rt::Bitmap* getBitmapData() override;
    void onDispose() override;
    // The border of the footprint (the border pieces' texture, offset, lift, extension, mirrored back).
    void drawBorder(const std::string& texture, float offset, float lift, bool extended, bool mirrorBack);
    void removeBorder();
    // The selection's look; the mobile view draws none.
    virtual bool drawsSelection() const { return true; }

private:
    bool isPath() const;
    void stopAnimationIfOff();
    void onCountdownTick();
    void onCountdownComplete();
    void listenToCountdown();
    void makeBuildTimer();
    void showBuildButton();
    void onBuildButtonClick();
    void onBoughtCompletion();
    void placePanel(rt::DisplayObject& panel);
    void addToOverlay(const std::shared_ptr<rt::DisplayObject>& panel, bool culled);
    void uncull(const rt::DisplayObject& panel);
    void dropBuildAsset();
    void fadeDone();
    void raise(std::string_view type);

    std::shared_ptr<BuildTimer> _buildTimer;
    std::shared_ptr<StaffingMeter> _staffingMeter;
    std::shared_ptr<rt::DisplayObject> _buildAsset;
    std::shared_ptr<ui::QLMButton> _buildBtn, _retiredButton;
    std::shared_ptr<ui::QLMTextField> _btnTitle, _btnAppeal, _btnComplete;
    std::shared_ptr<rt::DisplayObject> _enchantmentHover;
    std::shared_ptr<ui::QLMTextField> _hoverTitle, _hoverAppeal;
    std::shared_ptr<rt::Sprite> _back, _front;
    std::shared_ptr<rt::GlowFilter> _glow;
    int _fadeOutSelectionCount = 0;
    bool _readyToComplete = false;
    rt::Subscription _tickSub, _doneSub, _timerBoughtSub, _buttonSub, _staffSub, _reactivateSub, _reloadedSub;
};

class MobileQLMIsoObjectTileView : public QLMIsoObjectTileView {
public:
    using QLMIsoObjectTileView::QLMIsoObjectTileView;

protected:
    bool drawsSelection() const override { return false; }
};

}  // namespace qlm::iso
