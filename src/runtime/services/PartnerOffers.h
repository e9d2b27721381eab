#pragma once

// The partner-offer interface as the offer handler uses it: set the partner, site and game names
// and the user id; register three callbacks (a promotion answer, a promotion closed, a code to
// redeem); attach to the native stage, after which the interface loads itself and carries out the
// requests held until it is ready; request a promotion for an entry (false when the interface failed
// to load, after answering that entry at once as not available); launch a promotion; report a
// redemption complete. Records pass as `Value` objects as they are.

#include "runtime/amf/Value.h"

#include <functional>
#include <string>

namespace rt {

class PartnerOffers {
public:
    using Callback = std::function<void(const Value& record)>;

    virtual ~PartnerOffers() = default;

    virtual void setIdentity(const std::string& partnerName, const std::string& siteName,
                             const std::string& gameName, const std::string& userId) = 0;
    virtual void setCallbacks(Callback onPromoAnswer, Callback onPromoClosed, Callback onCodeToRedeem) = 0;
    virtual void attach() = 0;
    virtual bool requestPromo(const Value& entry) = 0;
    virtual void launchPromo(const Value& entry) = 0;
    virtual void redemptionComplete(const Value& codeRecord) = 0;
};

}  // namespace rt
