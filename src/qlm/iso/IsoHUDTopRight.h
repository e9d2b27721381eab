// The upper right of the town HUD: experience and level, the roses with their get-more button,
// the account button (device builds; the full-screen button instead on the web build), and the
// settings bar that slides 340 down with the sound, music and animation switches and the zoom
// buttons. The settings stay usable while the HUD is locked. It also hosts the sliding partner
// offer for ink.
#pragma once

#include <memory>

#include "qlm/iso/IsoHUDBar.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Tween;
}
namespace qlm::ui {
class QLMCheckBox;
class XPProgressBar;
}  // namespace qlm::ui
namespace qlm::popups {
class DodevEdoroOfferSlider;
}

namespace qlm::iso {

class IsoHUDTopRight : public IsoHUDBar {
public:
    static constexpr float FLUID_OFFSET_X = 30;
    static constexpr float SETTINGS_DROP = 340;
    static constexpr double SETTINGS_SECONDS = 0.5;
    static constexpr double ZOOM_STEP = 0.2;

    IsoHUDTopRight();
    ~IsoHUDTopRight() override;

    void refresh() override;
    void enableButtons() override;
    void disableButtons() override;
    void animationsChecked();
    void animationsUnchecked();
    void showDodevedoroOffer();
    void toggleSettings();
    void zoomBy(double step);

    ui::XPProgressBar* xpProgressBar() const { return _xpProgressBar.get(); }
    const std::shared_ptr<ui::QLMTextField>& rosesTxt() const { return _crystalRosesTxt; }
    ui::QLMButton* rosesBtn() const { return _crystalRosesBtn.get(); }
    ui::QLMButton* accountBtn() const { return _accountBtn.get(); }
    ui::QLMButton* fullScreenBtn() const { return _fullScreenButton.get(); }
    ui::QLMButton* settingsBtn() const { return _settingsButton.get(); }
    ui::QLMCheckBox* soundToggle() const { return _soundToggle.get(); }
    ui::QLMCheckBox* musicToggle() const { return _musicToggle.get(); }
    ui::QLMCheckBox* animationsToggle() const { return _animationsToggle.get(); }
    ui::QLMButton* zoomIn() const { return _zoomIn.get(); }
    ui::QLMButton* zoomOut() const { return _zoomOut.get(); }
    rt::DisplayObject* settingsBar() const { return _innerBar.get(); }
    rt::DisplayObject* closedBackground() const { return _closedBackground.get(); }
    bool settingsOut() const { return _settingsOut; }
    popups::DodevEdoroOfferSlider* offer() const { return _offer.get(); }

    void onDispose() override;

    float fluidOffsetX = FLUID_OFFSET_X;

private:
    void iconTouch(rt::Event& event, bool roses);
    void addIconHandlers();

    std::shared_ptr<rt::DisplayObject> _asset;
    std::unique_ptr<ui::XPProgressBar> _xpProgressBar;
    std::shared_ptr<ui::QLMTextField> _crystalRosesTxt;
    std::unique_ptr<ui::QLMButton> _crystalRosesBtn, _accountBtn, _fullScreenButton, _settingsButton, _zoomIn,
        _zoomOut;
    std::unique_ptr<ui::QLMCheckBox> _soundToggle, _musicToggle, _animationsToggle;
    std::shared_ptr<rt::DisplayObject> _rose, _xp, _innerBar, _closedBackground;
    rt::Subscription _roseTouch, _xpTouch;
    std::shared_ptr<rt::Tween> _settingsTween;
    std::shared_ptr<popups::DodevEdoroOfferSlider> _offer;
    bool _settingsOut = false;
    rt::LifeToken _life;
};

}  // namespace qlm::iso
