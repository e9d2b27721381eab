/*
 * Logs a purchase and answers it with an order under a fresh id, without contacting the platform
 * or a page.
 */
#include "com/halcyra/platform/payments/FakePaymentHandler.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/remoting/AbstractMessage.h"

namespace halcyra::platform {

FakePaymentHandler::FakePaymentHandler(std::shared_ptr<PlatformClient>) {}

void FakePaymentHandler::purchaseItem(const std::string& itemName, Callback callback,
                                      const std::optional<std::string>& metadata) {
    tarnwick::debug::TraceLog::write("[FakePaymentHandler] purchaseItem(" + itemName + ",...,data='" +
                                     metadata.value_or("null") + "').");
    // Without a callback nobody would receive the order, so none is built.
    if (!callback) return;
    const auto& user = P2::instance().userId();
    rt::Value order = rt::Value::object({{"txn", rt::AbstractMessage::newMessageId()},
                                         {"item", itemName},
                                         {"user", user ? rt::Value(*user) : rt::Value::null()},
                                         {"metadata", metadata ? rt::Value(*metadata) : rt::Value::null()}});
    // Runs before `purchaseItem` returns, so a caller must have its own state ready before it
    // makes the call. Unlike the Facebook order, this one has no `product`.
    callback(rt::Value::object({{"order", order}}));
}

}  // namespace halcyra::platform
