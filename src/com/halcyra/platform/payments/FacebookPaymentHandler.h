// The web build's payment handler: buys through the page that hosts the game on the social network.
//
// A purchase makes an order under a fresh transaction id ({txn, item, product: the platform's base
// address + "og/<item>.html", user, metadata}), hands it to the page ("purchaseItemFacebook"), and
// polls the page every 250 ms ("checkPurchaseComplete") until a payment result comes, from the poll
// or from the page's "purchaseResultFacebook" callback. A "completed" result is verified by the
// platform ("verifyFacebookPurchase": the signed request and the application id, 3 retries) and the
// callback gets {order, result: the verification's data}.
//
// A purchase calls its callback exactly once: a page that refuses the order, a status other than
// "completed", or a verification that fails for good give {order} without `result`. A result naming
// no open order (a second copy of one already handled) is logged and dropped. One poll timer runs: a
// later purchase's poll replaces an earlier one's, and any result stops it. Results are logged through
// the redacting dump: no signed request reaches the log.
#pragma once

#include <map>
#include <memory>

#include "com/halcyra/platform/FollowedRequests.h"
#include "com/halcyra/platform/PaymentHandler.h"
#include "com/halcyra/platform/PlatformClient.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/events/LifeToken.h"

namespace halcyra::platform {

class FacebookPaymentHandler : public PaymentHandler {
public:
    static constexpr double POLL_DELAY = 250;  // ms
    static constexpr int VERIFY_RETRIES = 3;

    explicit FacebookPaymentHandler(std::shared_ptr<PlatformClient> platform,
                                    tarnwick::core::FrameTicker* ticker = nullptr);
    ~FacebookPaymentHandler() override;

    void purchaseItem(const std::string& itemName, Callback callback,
                      const std::optional<std::string>& metadata = std::nullopt) override;
    void dispose() override;

    // A payment result as the page gives it (a record, or its JSON text).
    void onPaymentResult(const rt::Value& result);

    size_t openOrders() const { return _orders.size(); }
    bool polling() const { return _polling; }

private:
    void stopPolling();
    void fail(const std::string& txn);

    std::weak_ptr<PlatformClient> _platform;
    tarnwick::core::FrameTicker* _ticker;
    std::map<std::string, Callback> _callbacks;
    std::map<std::string, rt::Value> _orders;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _pollTimer;
    rt::Subscription _pollSub;
    bool _polling = false;
    FollowedRequests _verifications;
    bool _disposed = false;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform
