// The payment handler of the web debug run: nothing is sold. A purchase is logged and, when a
// callback is given, answered at once with the order it would have made ({txn, item, user,
// metadata}) and no `result`, so every caller treats it as failed.
#pragma once

#include <memory>

#include "com/halcyra/platform/PaymentHandler.h"
#include "com/halcyra/platform/PlatformClient.h"

namespace halcyra::platform {

class FakePaymentHandler : public PaymentHandler {
public:
    explicit FakePaymentHandler(std::shared_ptr<PlatformClient> platform = nullptr);

    void purchaseItem(const std::string& itemName, Callback callback,
                      const std::optional<std::string>& metadata = std::nullopt) override;
    void dispose() override {}
};

}  // namespace halcyra::platform
