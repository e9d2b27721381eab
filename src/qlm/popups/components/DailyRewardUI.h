// One day slot of the newspaper's strip of consecutive-login rewards, on a "RewardDay" movie: the
// background ("background", frames "locked", "active" and "complete"), the check mark ("check"),
// the gold and sun-gem icons with their amounts ("goldCoins"/"gold_txt", "gem"/"gem_txt"), the
// day and bonus labels ("day_txt", "bonus_txt") and the claim button ("claim_btn" with its label
// "Claim_txt"). Icons, check mark and claim button are hidden at the start.
//
// A slot that shows gold and no sun gems has its gold moved SHIFT units right, so that the gold
// stands centred; adding sun gems moves it back. Labels written by `setUnclaimed` stay when the
// slot later changes state.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/core/AnimMovieWrapper.h"

namespace qlm::ui {
class QLMButton;
class QLMTextField;
}  // namespace qlm::ui

namespace qlm::popups {

class DailyRewardUI : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr float SHIFT = 25;

    explicit DailyRewardUI(std::shared_ptr<rt::DisplayObject> movie);
    ~DailyRewardUI() override;

    void setCoins(int amount);
    void setGems(int amount);
    // The day to claim now, before the claim is offered: frame "active", no check mark.
    void setClaimable();
    // The same with the claim button shown.
    void setCanClaim();
    // A day still to come: frame "locked", `dayText` in the day label, the bonus label filled.
    void setUnclaimed(const std::string& dayText);
    // A day collected: frame "complete" with the check mark, no claim button.
    void setClaimed();
    void disableClaimButton();
    ui::QLMButton* claimButton() const { return _claim.get(); }

    // The frame shown by the background ("" when it has none).
    std::string backgroundFrame() const;
    bool shifted() const { return _shifted; }
    const std::shared_ptr<ui::QLMTextField>& goldText() const { return _goldTxt; }
    const std::shared_ptr<ui::QLMTextField>& gemText() const { return _gemTxt; }
    const std::shared_ptr<ui::QLMTextField>& dayText() const { return _dayTxt; }
    const std::shared_ptr<ui::QLMTextField>& bonusText() const { return _bonusTxt; }

    void onDispose() override;

private:
    void showFrame(std::string_view label);
    void setPartVisible(std::string_view name, bool visible);
    bool showsGold() const;
    bool showsGems() const;
    void centre();
    void shiftGold(float dx);

    std::shared_ptr<ui::QLMTextField> _goldTxt, _gemTxt, _dayTxt, _bonusTxt, _claimTxt;
    std::unique_ptr<ui::QLMButton> _claim;
    bool _shifted = false;
};

}  // namespace qlm::popups
