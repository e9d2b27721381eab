#pragma once

// The partner-offer stand-in. `attach()` makes it ready `READY_DELAY_MS` later; requests made before
// that are held and answered once it is. A request is answered `ANSWER_DELAY_MS` later with
// {promoName, available, itemKey "local_item"} (available unless `setPromosAvailable(false)`). With
// `setFailToLoad(true)` a request answers at once with available false and returns false. A launch
// shows a stand-in overlay for `SHOW_MS`, then hands over a code to redeem {vexCode "LOCAL-VEX-<n>"}
// and closes with {promoName, reason "redeemed"}. Launches and redemptions are recorded.

#include "runtime/services/DeferredCalls.h"
#include "runtime/services/PartnerOffers.h"

#include <vector>

namespace rt {

class LocalPartnerOffers : public PartnerOffers {
public:
    static constexpr double READY_DELAY_MS = 500;
    static constexpr double ANSWER_DELAY_MS = 250;
    static constexpr double SHOW_MS = 3000;

    explicit LocalPartnerOffers(DeferredCalls& calls) : _calls(calls) {}

    void setIdentity(const std::string& partnerName, const std::string& siteName, const std::string& gameName,
                     const std::string& userId) override;
    void setCallbacks(Callback onPromoAnswer, Callback onPromoClosed, Callback onCodeToRedeem) override;
    void attach() override;
    bool requestPromo(const Value& entry) override;
    void launchPromo(const Value& entry) override;
    void redemptionComplete(const Value& codeRecord) override;

    void setFailToLoad(bool fail) { _failToLoad = fail; }
    void setPromosAvailable(bool available) { _available = available; }
    bool isReady() const { return _ready; }
    bool isShowing() const { return _showing; }
    const std::string& userId() const { return _userId; }
    const std::vector<std::string>& launches() const { return _launches; }
    const std::vector<Value>& redemptions() const { return _redemptions; }

private:
    void answer(const Value& entry);

    DeferredCalls& _calls;
    DeferredCalls::Lifetime _lifetime;
    std::string _partner, _site, _game, _userId;
    Callback _onAnswer, _onClosed, _onCode;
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
