/*
 * Sends one redeem request and keeps its answer until a timer tick shows it. The constructor hides
 * the buttons, listens, starts the timer and sends the request; onGiftRedeemed stores the answer,
 * and onTick either passes it to completeRedeem or gives up after the time limit. The timer
 * doubles as the pending state: once stopTimer has destroyed it, later answers are ignored.
 */
#include "qlm/popups/SocialRequestPopup.h"

#include <algorithm>
#include <limits>

#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/FacebookService.h"

namespace qlm::popups {

namespace {

tarnwick::utils::Localization& l10n() {
    return tarnwick::utils::Localization::instance();
}

// Adds in 64 bits and caps at the largest int, so a total of 2147483600 raised by 100 becomes
// 2147483647 instead of overflowing. There is no lower cap; completeRedeem passes positive amounts
// only.
int raised(int figure, int amount) {
    return static_cast<int>(std::min<int64_t>(int64_t{figure} + amount, std::numeric_limits<int>::max()));
}

}  // namespace

SocialRequestPopup::SocialRequestPopup(int64_t requestNumber)
    : GenericSmallPopup(l10n().getString("SOCIAL_REQUEST_PENDING_TITLE"),
                        l10n().getString("SOCIAL_REQUEST_PENDING_MESSAGE")) {
    if (_closeBtn) _closeBtn->setVisible(false);
    if (_continueBtn) _continueBtn->setVisible(false);
    // Both listeners check this token before touching the popup, because the service can still
    // raise events after the popup has ended.
    auto alive = _life.weak();
    auto& facebook = services::FacebookService::instance();
    _giftSub = facebook.addEventListener(
        events::RedeemFacebookGiftEvent::GIFT_REDEEMED, [this, alive](rt::Event& e) {
            if (alive) onGiftRedeemed(static_cast<events::RedeemFacebookGiftEvent&>(e));
        });
    _timer = std::make_unique<tarnwick::utils::ExtendedTimer>(TICK_MS);
    _tickSub = _timer->addEventListener(tarnwick::utils::TimerEvent::TIMER, [this, alive](rt::Event&) {
        if (alive) onTick();
    });
    _timer->start();
    // The request goes out last: an answer raised during this call needs the listener in place,
    // and onGiftRedeemed drops it unless the timer exists.
    facebook.redeemRequest(requestNumber);
}

SocialRequestPopup::~SocialRequestPopup() {
    _life.end();
    stopTimer();
}

// Keeps the first answer and ignores later ones. Nothing is shown here; the pending texts stay
// until the next tick.
void SocialRequestPopup::onGiftRedeemed(const events::RedeemFacebookGiftEvent& event) {
    if (_answered || !pending()) return;
    _answer.emplace(event.giftType, event.amount, event.error);
    _answered = true;
}

// The answer is checked before the time limit, so one that arrives just before the last tick still
// counts. With 2000 ms ticks and a 30000 ms limit, the 15th tick without an answer gives up.
void SocialRequestPopup::onTick() {
    ++_ticks;
    if (_answered) {
        stopTimer();
        completeRedeem();
    } else if (_ticks * TICK_MS >= TIMEOUT_MS) {
        // No answer is coming: the platform call failed or its answer had no kind.
        stopTimer();
        _giftSub.cancel();
        showButtons();
        showErrorMessage("");
    }
}

// Destroying the timer is what makes pending() false. A repeated call does no harm, which the
// destructor relies on after onDispose.
void SocialRequestPopup::stopTimer() {
    _tickSub.cancel();
    if (_timer) _timer->stop();
    _timer.reset();
}

void SocialRequestPopup::showButtons() {
    if (_closeBtn) _closeBtn->setVisible(true);
    if (_continueBtn) _continueBtn->setVisible(true);
}

// Shows the result and credits the gift. The buttons come back first, so the player can leave the
// popup on each path, including a refusal or a missing user.
void SocialRequestPopup::completeRedeem() {
    showButtons();
    _giftSub.cancel();
    if (!_answer) return;
    if (_answer->error) {
        showErrorMessage(*_answer->error);
        return;
    }
    const std::string& kind = _answer->giftType;
    int amount = _answer->amount;
    if (_titleTxt) _titleTxt->setText(l10n().getString("SOCIAL_REQUEST_SUCCESS_TITLE"));
    if (_messageTxt)
        _messageTxt->setText(l10n().getString("SOCIAL_REQUEST_SUCCESS_MESSAGE",
                                              {{"amount", amount}, {"type", typeWord(kind)}}));
    // The success text is already set at this point; an amount of 0 or less, or no user, ends here
    // without a credit.
    if (amount <= 0 || !model::UserManager::exists()) return;
    auto& um = model::UserManager::instance();
    auto* user = um.user();
    if (!user) return;
    if (kind == services::RequestTypes::SHARE_CURRENCY) {
        // The update calls take the new total and the redeem calls the gift alone: 250 plus a gift
        // of 40 passes 290 here and 40 to redeemSilver. The kind shown as "Gold!" goes to
        // redeemSilver, and the one shown as "Roses!" to redeemGold. An unknown kind credits
        // nothing.
        um.updateUserGameCurrency(raised(user->gameCurrency, amount));
        um.redeemSilver(amount);
    } else if (kind == services::RequestTypes::SHARE_XP) {
        um.updateUserXP(raised(user->xp, amount));
        um.redeemXP(amount);
    } else if (kind == services::RequestTypes::SHARE_PREMIUM) {
        um.updateUserPremiumCurrency(raised(user->premiumCurrency, amount));
        um.redeemGold(amount);
    }
}

std::string SocialRequestPopup::typeWord(const std::string& giftType) {
    if (giftType == services::RequestTypes::SHARE_CURRENCY) return "Gold!";
    if (giftType == services::RequestTypes::SHARE_XP) return "XP!";
    if (giftType == services::RequestTypes::SHARE_PREMIUM) return "Roses!";
    return {};
}

std::string SocialRequestPopup::errorMessageKey(const std::string& error) {
    using E = services::FacebookRedeemGiftError;
    if (error == E::USER_ALREADY_REDEEMED) return "SOCIAL_REQUEST_ALREADY_REDEEMED_MESSAGE";
    if (error == E::REQUEST_INACTIVE) return "SOCIAL_REQUEST_NO_LONGER_VALID_MESSAGE";
    if (error == E::REQUEST_MAX_REACHED) return "SOCIAL_REQUEST_MAX_REDEEMS_MESSAGE";
    if (error == E::CANT_REDEEM_OWN) return "SOCIAL_REQUEST_OWN_GIFT_MESSAGE";
    return "SOCIAL_REQUEST_GENERIC_ERROR_MESSAGE";
}

void SocialRequestPopup::showErrorMessage(const std::string& error) {
    if (isDisposed()) return;
    if (_titleTxt) _titleTxt->setText(l10n().getString("SOCIAL_REQUEST_FAILED_TITLE"));
    if (_messageTxt) _messageTxt->setText(l10n().getString(errorMessageKey(error)));
}

void SocialRequestPopup::onDispose() {
    // Ends the token first, so that a listener reached during the teardown returns at once.
    _life.end();
    stopTimer();
    _giftSub.cancel();
    GenericSmallPopup::onDispose();
}

}  // namespace qlm::popups
