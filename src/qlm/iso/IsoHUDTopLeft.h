// The upper left of the town HUD: the player's gold and ink with their get-more buttons, the quest
// book with its badge (intros waiting plus quests ready to complete) and the face of the character
// who waits, cross-faded with the book every 6.8 s; the collect-reward flag that slides out of the
// book once per finished quest (never for one finished by purchase, never during a scene); and the
// idle hint arrow, 3 s after the last touch and then every 30 s, none while a popup is open.
// Clicking the book or the flag raises the bubbling "IsoHUDEvent:QUEST_CLICK".
#pragma once

#include <memory>
#include <vector>

#include "qlm/iso/IsoHUDBar.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Tween;
}
namespace tarnwick::quest {
class AbstractAction;
}
namespace tarnwick::utils {
class ExtendedTimer;
}
namespace qlm::ui {
class PagesProgressBar;
class ScaledTextButton;
}  // namespace qlm::ui

namespace qlm::iso {

class IsoHUDTopLeft : public IsoHUDBar {
public:
    static constexpr float QUEST_SCALE_FACTOR = 1.5f;
    static constexpr float QUEST_TXT_OFFSET_X = -12, QUEST_TXT_OFFSET_Y = 40;
    static constexpr float COLLECT_REWARD_OFFSET_X = 110, COLLECT_REWARD_OFFSET_Y = 5;
    static constexpr float HINT_OFFSET_X = 110, HINT_OFFSET_Y = 280;
    static constexpr double INITIAL_ARROW_DELAY = 3 * 1000;
    static constexpr double SECONDARY_ARROW_DELAY = 30 * 1000;
    static constexpr double FACE_FADE_SECONDS = 0.4, FACE_HOLD_SECONDS = 3;
    static constexpr double FLAG_SECONDS = 1;

    IsoHUDTopLeft();
    ~IsoHUDTopLeft() override;

    void refresh() override;
    void refreshNotifyIcon();
    void sizeRewardClipRect();
    void enableButtons() override;
    void disableButtons() override;
    // The quest button for "questBtn", none for any other name.
    std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const override;
    void setQuestVisibility(bool visible = false);

    const std::shared_ptr<ui::QLMTextField>& coinsTxt() const { return _coinsTxt; }
    ui::PagesProgressBar* pagesProgressBar() const { return _pagesProgressBar.get(); }
    ui::QLMButton* questBtn() const { return _questBtn.get(); }
    ui::QLMButton* addGoldBtn() const { return _addGoldBtn.get(); }
    ui::QLMButton* addPagesBtn() const { return _addPagesBtn.get(); }
    rt::DisplayObject* book() const { return _book.get(); }
    rt::DisplayObject* character() const { return _character.get(); }
    rt::DisplayObject* badge() const { return _unreadQuestsNotify.get(); }
    const std::shared_ptr<ui::QLMTextField>& badgeTxt() const { return _unreadQuestsNotifyText; }
    rt::DisplayObject* rewardFlag() const { return _collectRewardPopout.get(); }
    ui::ScaledTextButton* rewardFlagButton() const { return _collectRewardPopoutButton.get(); }
    float rewardOutX() const { return _collectRewardStartingX; }
    bool flagOut() const { return _rewardsTween != nullptr; }
    rt::DisplayObject* hintArrow() const { return _hintArrow.get(); }
    tarnwick::utils::ExtendedTimer* arrowTimer() const { return _arrowTimer.get(); }
    bool playSound() const { return _playSound; }

    void onDispose() override;

private:
    void questSelected();
    void tryPlayRewardTween();
    void playFlagSound(const std::string& key) const;
    void onActionComplete(rt::Event& event);
    void onPurchaseQuest(rt::Event& event);
    bool collected(const tarnwick::quest::AbstractAction* quest) const;
    void startCharTween();
    void endCharCycle();
    void onArrowTimer();
    void onStageTouch(rt::Event& event);
    void startArrowTimer();
    void iconTouch(rt::Event& event, bool gold);
    void addIconHandlers();

    std::shared_ptr<rt::DisplayObject> _asset;
    std::shared_ptr<ui::QLMTextField> _coinsTxt;
    std::unique_ptr<ui::PagesProgressBar> _pagesProgressBar;
    std::unique_ptr<ui::QLMButton> _addPagesBtn, _addGoldBtn, _questBtn;
    std::shared_ptr<ui::QLMTextField> _addPagesTxt, _addGoldTxt, _questBtnTxt;
    std::shared_ptr<rt::DisplayObject> _gold, _ink, _book, _character, _fadingCharacter;
    std::shared_ptr<rt::Tween> _charTween;
    std::shared_ptr<rt::DisplayObject> _unreadQuestsNotify;
    std::shared_ptr<ui::QLMTextField> _unreadQuestsNotifyText;
    std::shared_ptr<rt::DisplayObject> _collectRewardPopout;
    std::unique_ptr<ui::ScaledTextButton> _collectRewardPopoutButton;
    float _collectRewardStartingX = 0;
    std::shared_ptr<rt::Tween> _rewardsTween;
    bool _playSound = true;
    std::vector<std::weak_ptr<tarnwick::quest::AbstractAction>> _questsThatHaveBeenCollected;
    std::shared_ptr<rt::DisplayObject> _hintArrow;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _arrowTimer;
    rt::SubscriptionBag _timerSubs;
    rt::Subscription _goldTouch, _inkTouch, _stageTouch;
    rt::LifeToken _life;
};

}  // namespace qlm::iso
