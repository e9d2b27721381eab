// A real-money purchase path installed on the platform client (a device store's, the web page's or
// the debug one). The callback is called at most once per purchase, with a record whose `result`
// holds the platform's verification answer (absent when there is none).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/amf/Value.h"

namespace halcyra::platform {

class PaymentHandler {
public:
    using Callback = std::function<void(const rt::Value& answer)>;

    virtual ~PaymentHandler() = default;
    virtual void purchaseItem(const std::string& itemName, Callback callback,
                              const std::optional<std::string>& metadata = std::nullopt) = 0;
    virtual void dispose() = 0;
};

}  // namespace halcyra::platform
