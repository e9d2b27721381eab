// Redeems the social-network request the game was started with and shows the outcome: the pending
// texts with no buttons while the platform answers, then, on the first tick of its 2 s timer after
// the answer, the reward (credited to the player model and recorded on the game server) or the
// reason of the refusal, with both buttons. An answer that has not come after TIMEOUT_MS of ticks
// (a failed platform call, or an answer without a kind) shows the generic refusal instead. A
// success of 0 or less credits nothing and records nothing. The game server grants at most what
// the player's redeemed requests hold, whatever amount the client names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "qlm/events/RedeemFacebookGiftEvent.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace tarnwick::utils {
class ExtendedTimer;
}

namespace qlm::popups {

class SocialRequestPopup : public ui::GenericSmallPopup {
public:
    static constexpr double TICK_MS = 2000;
    static constexpr double TIMEOUT_MS = 30000;

    explicit SocialRequestPopup(int64_t requestNumber);
    ~SocialRequestPopup() override;

    // The refusal's title and message for an error text ("" or unknown: the generic message).
    void showErrorMessage(const std::string& error);
    // The message key of a refusal.
    static std::string errorMessageKey(const std::string& error);
    // The word shown for a request kind ("" for a kind that is none of the three).
    static std::string typeWord(const std::string& giftType);
    bool pending() const { return _timer != nullptr; }

    void onDispose() override;

private:
    void onTick();
    void onGiftRedeemed(const qlm::events::RedeemFacebookGiftEvent& event);
    void completeRedeem();
    void stopTimer();
    void showButtons();

    std::unique_ptr<tarnwick::utils::ExtendedTimer> _timer;
    bool _answered = false;
    std::optional<qlm::events::RedeemFacebookGiftEvent> _answer;
    int _ticks = 0;
    rt::Subscription _giftSub, _tickSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
