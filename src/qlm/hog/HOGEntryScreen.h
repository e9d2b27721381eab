// The scene entry screen, shown over the loaded scene: the scene's name, crowns and leaderboard,
// the three power-up slots with their five-pack purchase, and the play button with the ink cost.
// Play checks the ink, asks the server to start the scene ("startScene"), takes the ink once the
// server accepted, lets the ink drop run for a second and then sends ON_PLAY and closes; closing
// from the strip sends ON_CLOSE. A purchase list opened from here parks the screen and shows it
// again when it closes, with the play button enabled.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/hog/PowerupBuyRow.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/ui/BuyItemButton.h"
#include "qlm/ui/Crowns.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlm::hog {

class HOGEntryScreen : public ui::QLMPopup, public popups::InkListHost {
public:
    static constexpr std::string_view ON_PLAY = "ON_PLAY";
    static constexpr std::string_view ON_CLOSE = "ON_CLOSE";
    static constexpr double INK_DROP_SECONDS = 1;

    explicit HOGEntryScreen(const popups::events::SceneSelectEvent& event);
    ~HOGEntryScreen() override;

    popups::events::SceneSelectEvent sceneSelectEvent;

    void onPlay();
    void onClose();
    void onAddPagesClick() override;
    void onMultiplierBuy();
    void onSwapperBuy();
    void onMagnifyingGlassBuy();

    void disableButtons() override;
    void enableButtons() override;
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
    void handleResize() override;
    void onDispose() override;

    ui::QLMButton* playButton() const { return _playBtn.get(); }
    ui::BuyItemButton& buyButton(int slot) const { return *_buyRow->button(static_cast<size_t>(slot)); }
    ui::QLMTextField* costText() const { return _costTxt.get(); }
    ui::QLMTextField* titleText() const { return _titleTxt.get(); }
    ui::QLMTextField* playLabel() const { return _playLabel.get(); }
    bool inkDropRunning() const { return _inkDrop != nullptr || _inkDropTimer != nullptr; }

private:
    void onStage();
    void fit();
    void onStartAnswer(const std::string& code);
    void finishStart();
    void startDecoration();
    void spin(std::weak_ptr<rt::DisplayObject> target, float turn, bool blink, bool on);
    void parkForList(popups::PurchaseList list);

    std::string _sceneName;
    std::shared_ptr<rt::DisplayObject> _bottomBar, _startArea, _leaderboardArea, _feather, _fadeLayer;
    std::unique_ptr<ui::QLMButton> _playBtn;
    std::shared_ptr<ui::QLMTextField> _playLabel, _costTxt, _toolTxt, _titleTxt;
    std::unique_ptr<PowerupBuyRow> _buyRow;
    std::unique_ptr<ui::Crowns> _crowns;
    std::unique_ptr<popups::SceneLeaderboard> _leaderboard;
    std::shared_ptr<rt::particles::ParticleSystem> _inkDrop;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _inkDropTimer;
    rt::SubscriptionBag _stripSubs, _dropSubs;
    rt::LifeToken _life;
};

}  // namespace qlm::hog
