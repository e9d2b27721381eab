/*
 * Carries a purchase from order to verified result. `_orders` and `_callbacks` share the
 * transaction id as key and are filled and emptied together. The poll and the page's own callback
 * both end in `onPaymentResult`, which closes the order and then either sends it for verification
 * or hands it to `fail`. `dispose` fails whatever is still open.
 */
#include "com/halcyra/platform/payments/FacebookPaymentHandler.h"

#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/RedactedDump.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/io/Json.h"
#include "runtime/remoting/AbstractMessage.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

namespace {

// The page hands results over as records or as their JSON text; anything else is no result.
rt::Value readResult(const rt::Value& given) {
    if (given.isObject()) return given;
    if (!given.isString() || given.asString().empty()) return rt::Value();
    try {
        rt::Value parsed = rt::Json::parseValue(given.asString(), "payment result");
        // JSON text holding a list or a number also counts as no result, which the poll reads as
        // "not yet".
        return parsed.isObject() ? parsed : rt::Value();
    } catch (const std::exception&) {
        return rt::Value();
    }
}

// Numbers are turned into text too, so a numeric id can be compared with the map's string keys.
std::string textOf(const rt::Value& record, const char* key) {
    const rt::Value& v = record.get(key);
    if (v.isString()) return v.asString();
    return v.isNullish() ? std::string() : v.toString();
}

}  // namespace

// The platform is held weakly, so this handler does not keep it alive. Without a page no callback
// is registered, and a purchase then fails when it finds no page.
FacebookPaymentHandler::FacebookPaymentHandler(std::shared_ptr<PlatformClient> platform,
                                               tarnwick::core::FrameTicker* ticker)
    : _platform(platform), _ticker(ticker) {
    PageBridge* page = platform ? platform->page() : nullptr;
    if (!page) return;
    auto life = _life.weak();
    page->addCallback("purchaseResultFacebook", [this, life](const rt::Value& result) {
        if (life) onPaymentResult(result);
    });
}

FacebookPaymentHandler::~FacebookPaymentHandler() = default;

void FacebookPaymentHandler::purchaseItem(const std::string& itemName, Callback callback,
                                          const std::optional<std::string>& metadata) {
    auto platform = _platform.lock();
    if (_disposed || !platform) return;
    std::string txn = rt::AbstractMessage::newMessageId();
    const auto& user = P2::instance().userId();
    rt::Value order = rt::Value::object({{"txn", txn},
                                         {"item", itemName},
                                         {"product", platform->baseUrl() + "og/" + itemName + ".html"},
                                         {"user", user ? rt::Value(*user) : rt::Value::null()},
                                         {"metadata", metadata ? rt::Value(*metadata) : rt::Value::null()}});
    // Both entries are stored before the page is called, so a result raised during that call, or
    // the failure path below, finds them.
    _orders[txn] = order;
    _callbacks[txn] = std::move(callback);
    PageBridge* page = platform->page();
    try {
        // Thrown so that a missing page takes the same path as a page that refuses the order.
        if (!page) throw std::runtime_error("no page to buy through");
        page->call("purchaseItemFacebook", {rt::Json::stringifyValue(order)});
    } catch (const std::exception& e) {
        // The page never took the order: nothing will answer it.
        platform->error(std::string("Facebook purchase could not start: ") + e.what());
        // Polling is left alone here: a poll started by an earlier purchase goes on.
        fail(txn);
        return;
    }
    stopPolling();
    _polling = true;
    _pollTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(POLL_DELAY, 0, _ticker);
    auto life = _life.weak();
    _pollSub = _pollTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER, [this, life](rt::Event&) {
        if (!life) return;
        auto platform = _platform.lock();
        PageBridge* page = platform ? platform->page() : nullptr;
        if (!page) return;
        rt::Value answer;
        try {
            answer = page->call("checkPurchaseComplete", {});
        } catch (const std::exception&) {
            // A failed check is ignored; the next tick asks again.
            return;
        }
        rt::Value result = readResult(answer);
        if (!result.isNullish()) onPaymentResult(result);
    });
    _pollTimer->start();
}

void FacebookPaymentHandler::onPaymentResult(const rt::Value& given) {
    if (_disposed) return;
    stopPolling();
    // Results from the poll are already records and pass through unchanged; the page's callback
    // may bring JSON text.
    rt::Value result = readResult(given);
    std::string txn = textOf(result, "request_id");
    auto order = _orders.find(txn);
    if (order == _orders.end()) {
        TraceLog::write("[FacebookPaymentHandler : Error] Unable to find order data for txn '" + txn + "'.");
        TraceLog::write("[FacebookPaymentHandler : Error] Payment result: " + redactedDump(result));
        return;
    }
    auto platform = _platform.lock();
    if (textOf(result, "status") != "completed" || !platform) {
        TraceLog::write("[FacebookPaymentHandler : Error] Payment result: " + redactedDump(result));
        if (platform) platform->error("Facebook purchase failed.");
        fail(txn);
        return;
    }
    // Copied first, because erasing the entry invalidates `order`. Closing the order before
    // verification is what stops duplicates: if the poll and the page both report the same id, the
    // second finds nothing. `openOrders` therefore no longer counts a purchase under verification.
    rt::Value record = order->second;
    _orders.erase(order);
    Callback callback = std::move(_callbacks[txn]);
    _callbacks.erase(txn);
    // Both outcome handlers share one callback. They capture no `this`, so they use nothing of the
    // handler when they run.
    auto shared = std::make_shared<Callback>(std::move(callback));
    auto answered = [record, shared](const rt::Value& answer) {
        if (*shared) (*shared)(rt::Value::object({{"order", record}, {"result", answer.get("data")}}));
    };
    auto failed = [record, shared] {
        if (*shared) (*shared)(rt::Value::object({{"order", record}}));
    };
    // A request that is not taken is reported as failed right here.
    if (!_verifications.send(*platform, "verifyFacebookPurchase",
                             {textOf(result, "signed_request"), platform->appId()}, VERIFY_RETRIES, answered,
                             failed))
        failed();
}

// The entries are removed before the callback runs, so it can start another purchase without
// meeting the old order. An id with no entry leaves the maps as they were and calls nothing.
void FacebookPaymentHandler::fail(const std::string& txn) {
    rt::Value record = _orders[txn];
    _orders.erase(txn);
    Callback callback = std::move(_callbacks[txn]);
    _callbacks.erase(txn);
    if (callback) callback(rt::Value::object({{"order", record}}));
}

void FacebookPaymentHandler::stopPolling() {
    // The timer itself stays until the next purchase replaces it: a result may come from its own tick.
    _pollSub = {};
    if (_pollTimer) _pollTimer->stop();
    _polling = false;
}

void FacebookPaymentHandler::dispose() {
    if (_disposed) return;
    stopPolling();
    _verifications.clear();
    // Callers still waiting hear once that nothing came.
    std::vector<std::string> open;
    // The ids are copied out first, because `fail` erases from `_orders` and would break a loop
    // over it.
    for (auto& [txn, order] : _orders) open.push_back(txn);
    for (auto& txn : open) fail(txn);
    _disposed = true;
}

}  // namespace halcyra::platform
