#pragma once

// The partner-offer stand-in. `attach()` makes it ready `READY_DELAY_MS` later; requests made before
// that are held and answered once it is. A request is answered `ANSWER_DELAY_MS` later with
// {promoName, available, itemKey "local_item"} (available unless `setPromosAvailable(false)`). With
// `setFailToLoad(true)` a request answers at once with available false and returns false. A launch
// shows a stand-in overlay for `SHOW_MS`, then hands over a code to redeem {vexCode "LOCAL-VEX-<n>"}
// and closes with {promoName, reason "redeemed"}. With a code issuer (`setCodeIssuer`: the local
// server's, which issues codes to the user) the code comes from it, and the promotion closes once it
// came (without a code when none could be had). `setNextCloseReason` makes the next launch close with
// another reason and no code (the player left before the end). Launches and redemptions are recorded.

#include "runtime/services/DeferredCalls.h"
#include "runtime/services/PartnerOffers.h"

#include <vector>

namespace rt {

class LocalPartnerOffers : public PartnerOffers {
public:
    static constexpr double READY_DELAY_MS = 500;
    static constexpr double ANSWER_DELAY_MS = 250;
    static constexpr double SHOW_MS = 3000;
    // Calls `done` once with a code issued to the user, or "" when none could be.
    using CodeIssuer =
        std::function<void(const std::string& userId, std::function<void(const std::string& code)> done)>;

    explicit LocalPartnerOffers(DeferredCalls& calls) : _calls(calls) {}

    void setIdentity(const std::string& partnerName, const std::string& siteName, const std::string& gameName,
                     const std::string& userId) override;
    void setCallbacks(Callback onPromoAnswer, Callback onPromoClosed, Callback onCodeToRedeem) override;
    void attach() override;
    bool requestPromo(const Value& entry) override;
    void launchPromo(const Value& entry) override;
    void redemptionComplete(const Value& codeRecord) override;

    void setCodeIssuer(CodeIssuer issuer) { _issuer = std::move(issuer); }
    void setNextCloseReason(std::string reason) { _nextReason = std::move(reason); }
    void setFailToLoad(bool fail) { _failToLoad = fail; }
    void setPromosAvailable(bool available) { _available = available; }
    bool isReady() const { return _ready; }
    bool isShowing() const { return _showing; }
    const std::string& userId() const { return _userId; }
    const std::vector<std::string>& launches() const { return _launches; }
    const std::vector<Value>& redemptions() const { return _redemptions; }

private:
    void answer(const Value& entry);
    void finish(const std::string& name, const std::string& code);

    DeferredCalls& _calls;
    LifeToken _life;
    std::string _partner, _site, _game, _userId;
    Callback _onAnswer, _onClosed, _onCode;
    CodeIssuer _issuer;
    std::string _nextReason;
    bool _attached = false;
    bool _ready = false;
    bool _failToLoad = false;
    bool _available = true;
    bool _showing = false;
    int _codes = 0;
    std::vector<Value> _held;
    std::vector<std::string> _launches;
    std::vector<Value> _redemptions;
};

}  // namespace rt
