/*
 * Drives web page offers through calls to the page and three callbacks that the page makes.
 * `callForPromo` asks for offers and `onAvailable` stores them; `launchPromo` starts a timer that
 * ends in `display`, which takes the first offer off the list. `onComplete` redeems with the
 * metadata of the latest launch, and `onClose` reports the close and asks for offers again.
 * `initialize` has to run first, since it registers the callbacks. Load and reward events go out
 * on the handler itself, launch and close events on the offer manager.
 */
#include "com/halcyra/platform/offers/TrialPayOfferHandler.h"

#include <cmath>
#include <stdexcept>

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/RedactedDump.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

// The provider's weight loses its fraction, so 2.7 becomes 2; `setWeight` keeps the value as
// given.
TrialPayOfferHandler::TrialPayOfferHandler(const std::optional<OfferProvider>& provider,
                                           tarnwick::core::FrameTicker* ticker)
    : _weight(provider ? std::trunc(provider->weight) : 0), _ticker(ticker) {}

TrialPayOfferHandler::~TrialPayOfferHandler() = default;

// Looked up on each use and null when there is no platform client, so callers check it every time.
PageBridge* TrialPayOfferHandler::page() const {
    PlatformClient* client = P2::instance().platform();
    return client ? client->page() : nullptr;
}

void TrialPayOfferHandler::raise(std::string_view type, const rt::Value& obj) {
    OfferEvent e(type, obj, _metadata, weak_from_this());
    dispatchEvent(e);
}

void TrialPayOfferHandler::initialize() {
    PageBridge* p = page();
    if (!p) throw std::runtime_error("[TrialPayOfferHandler] no page to offer through");
    // The page may call back after this handler is gone; each callback tests the life token before
    // it touches `this`.
    auto life = _life.weak();
    p->addCallback("cbTrialPayAvailablity", [this, life](const rt::Value& list) {
        if (life) onAvailable(list);
    });
    p->addCallback("cbTrialPayComplete", [this, life](const rt::Value& record) {
        if (life) onComplete(record);
    });
    p->addCallback("cbTrialPayClose", [this, life](const rt::Value&) {
        if (life) onClose();
    });
}

bool TrialPayOfferHandler::callForPromo() {
    PageBridge* p = page();
    if (!p) return false;
    try {
        // True only means that the page took the call. The offers arrive later through
        // `onAvailable`, which raises the load event. An unknown user id goes out as an empty
        // string.
        p->call("initializeTrialPay", {"giftbox", P2::instance().userId().value_or("")});
    } catch (const std::exception& e) {
        TraceLog::write(std::string("[TrialPayOfferHandler : Error] ") + e.what());
        return false;
    }
    return true;
}

void TrialPayOfferHandler::onAvailable(const rt::Value& list) {
    // Each answer replaces the whole list, and one that is no list counts as no offers.
    _offers = list.isList() ? list.listItems() : std::vector<rt::Value>{};
    if (_offers.empty())
        raise(OfferEvent::PROMO_LOAD_FAILED, rt::Value());
    else
        raise(OfferEvent::PROMO_LOADED, _offers.front());
}

void TrialPayOfferHandler::launchPromo(const std::optional<std::string>& metadata) {
    _metadata = metadata;
    PageBridge* p = page();
    if (!p) return;
    try {
        p->call("recordImpresionTrialPay", {});
    } catch (const std::exception& e) {
        // An impression that could not be recorded does not stop the launch.
        TraceLog::write(std::string("[TrialPayOfferHandler : Error] ") + e.what());
    }
    if (_displayTimer) _displayTimer->stop();
    _displaySub = {};
    // The old timer is parked, not destroyed, so a launch made from inside its own tick does not
    // delete it while it is running.
    _retiredTimer = std::move(_displayTimer);
    // Two steps of 500 ms put `display` 1000 ms after the launch.
    _displayTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(DISPLAY_STEP, 2, _ticker);
    auto life = _life.weak();
    _displaySub = _displayTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE,
                                                  [this, life](rt::Event&) {
                                                      if (life) display();
                                                  });
    _displayTimer->start();
}

void TrialPayOfferHandler::display() {
    PageBridge* p = page();
    if (!p) return;
    try {
        p->call("displayAdTrialPay", {});
    } catch (const std::exception& e) {
        TraceLog::write(std::string("[TrialPayOfferHandler : Error] ") + e.what());
        return;
    }
    // Reached only when the page accepted the call, so a failed display keeps its offer. With
    // offers A and B, A moves to `_shown` for the close event and B stays, leaving `isPromoReady`
    // true.
    _shown = _offers.empty() ? rt::Value() : _offers.front();
    if (!_offers.empty()) _offers.erase(_offers.begin());
    _isShowing = true;
    OfferEvent e(OfferEvent::PROMO_LAUNCHED, rt::Value(), _metadata, weak_from_this());
    P2::instance().offerManager().dispatchEvent(e);
}

void TrialPayOfferHandler::onComplete(const rt::Value& record) {
    TraceLog::write("TrialPay redeem: " + redactedDump(record));
    PlatformClient* client = P2::instance().platform();
    auto life = _life.weak();
    auto failed = [this, life] {
        if (life) raise(OfferEvent::PROMO_RESULT, rt::Value::object({{"result", "FAILED"}}));
    };
    auto answered = [this, life, failed](const rt::Value& answer) {
        if (!life) return;
        const rt::Value& errors = answer.get("errors");
        bool hasErrors = errors.isList() && !errors.listItems().empty();
        if (!answer.isObject() || hasErrors || !answer.get("data").isObject()) return failed();
        raise(OfferEvent::PROMO_RESULT, answer.get("data"));
    };
    // Without a client, or when the request is not taken, the failure is raised here at once.
    if (!client ||
        !_redemptions.send(*client, "redeemTrialPay", {_metadata ? rt::Value(*_metadata) : rt::Value()},
                           REDEEM_RETRIES, answered, failed))
        failed();
}

void TrialPayOfferHandler::onClose() {
    // Cleared before the event, so listeners already see `isShowing()` as false.
    _isShowing = false;
    OfferEvent e(OfferEvent::PROMO_CLOSED, _shown, _metadata, weak_from_this());
    P2::instance().offerManager().dispatchEvent(e);
    callForPromo();
}

}  // namespace halcyra::platform
