/*
 * Runs the life of a sponsored promotion between the partner interface, the platform client and
 * the offer manager. callForPromo() creates or reuses an entry, onPromoAnswer() fills it in,
 * launchPromo() shows the current one, and the partner's callbacks then report a code and a close
 * in either order. The fields _redeeming, _curPurchaseResult and _heldClose put the two in
 * sequence, so that the result is raised before the close. Load and result events go out on the
 * handler, launch and close events on the manager.
 */
#include "com/halcyra/platform/offers/DodevEdoroOfferHandler.h"

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/RedactedDump.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

namespace {

// Holds the one factory all handlers share. The first use also gives the singleton registry a
// function that empties it; the flag is set before that, so the registration happens once.
DodevEdoroOfferHandler::PartnerFactory& factory() {
    static DodevEdoroOfferHandler::PartnerFactory f;
    static bool registered = false;
    if (!registered) {
        registered = true;
        tarnwick::core::SingletonRegistry::add("halcyra::platform::DodevEdoroOfferHandler::factory",
                                               [] { factory() = nullptr; });
    }
    return f;
}

// Null or undefined becomes an empty string, so callers can test for a missing member with
// empty().
std::string textOf(const rt::Value& v) {
    if (v.isString()) return v.asString();
    return v.isNullish() ? std::string() : v.toString();
}

}  // namespace

// Affects handlers built afterwards; an existing one keeps the partner it got in its constructor.
void DodevEdoroOfferHandler::setPartnerFactory(PartnerFactory f) {
    factory() = std::move(f);
}

rt::Value DodevEdoroOfferHandler::Promo::toValue() const {
    return rt::Value::object({{"promoName", promoName},
                              {"available", available},
                              {"responded", responded},
                              {"itemKey", itemKey},
                              {"bad", bad},
                              {"offerHandlerName", offerHandlerName}});
}

// Needs setPartnerFactory() first, otherwise it throws std::logic_error, as it does when the
// factory returns null. Empty names in the options leave the "default" names in place, while the
// weight is taken as given.
DodevEdoroOfferHandler::DodevEdoroOfferHandler(const std::optional<OfferProvider>& options,
                                               tarnwick::core::FrameTicker* ticker)
    : _ticker(ticker) {
    TraceLog::write("DodevEdoroOfferHandler:() -DEBUG- Constructor called with options: " +
                    (options ? redactedDump(rt::toValue(*options)) : std::string("null")));
    if (!factory()) throw std::logic_error("[DodevEdoroOfferHandler] no partner interface is installed");
    _partner = factory()();
    if (!_partner) throw std::logic_error("[DodevEdoroOfferHandler] the partner interface could not be made");
    std::string partner, site, game;
    if (options) {
        if (!options->name.empty()) _name = options->name;
        if (!options->offerHandlerName.empty()) _offerHandlerName = options->offerHandlerName;
        partner = options->partnerName;
        site = options->siteName;
        game = options->gameName;
        _weight = options->weight;
    }
    const auto& user = P2::instance().userId();
    _partner->setIdentity(partner, site, game, user.value_or(""));
    // The callbacks capture this, so each one checks the life token first and does nothing once
    // the handler is gone. _life is the last member and is therefore destroyed first, before the
    // partner and the timers.
    auto life = _life.weak();
    _partner->setCallbacks(
        [this, life](const rt::Value& r) {
            if (life) onPromoAnswer(r);
        },
        [this, life](const rt::Value& r) {
            if (life) onPromoClosed(r);
        },
        [this, life](const rt::Value& r) {
            if (life) onCodeToRedeem(r);
        });
}

DodevEdoroOfferHandler::~DodevEdoroOfferHandler() = default;

void DodevEdoroOfferHandler::initialize() {
    TraceLog::write("DodevEdoroOfferHandler:initialize() -DEBUG- Initialize offer handler with name '" +
                    _name + "'...");
    _partner->attach();
}

// The pointer leads into the _promos vector and is valid only until an entry is added, so don't
// hold it across an event whose listeners may call callForPromo().
DodevEdoroOfferHandler::Promo* DodevEdoroOfferHandler::find(const std::string& promoName) {
    for (auto& p : _promos)
        if (p.promoName == promoName) return &p;
    return nullptr;
}

std::vector<rt::Value> DodevEdoroOfferHandler::promos() const {
    std::vector<rt::Value> out;
    for (auto& p : _promos) out.push_back(p.toValue());
    return out;
}

// Dispatched on this handler, where the manager listens for load answers during a pass and for
// PROMO_RESULT at any time. The event carries only a weak reference to the handler.
void DodevEdoroOfferHandler::raise(std::string_view type, const rt::Value& obj) {
    OfferEvent e(type, obj, _metadata, weak_from_this());
    dispatchEvent(e);
}

void DodevEdoroOfferHandler::raiseOnManager(std::string_view type, const rt::Value& obj) {
    OfferEvent e(type, obj, _metadata, weak_from_this());
    P2::instance().offerManager().dispatchEvent(e);
}

bool DodevEdoroOfferHandler::callForPromo() {
    TraceLog::write(
        "DodevEdoroOfferHandler:callForPromo() -DEBUG- Calling for a promo from offer handler with name '" +
        _name + "'...");
    for (auto& p : _promos) {
        if (p.bad || !p.responded || !p.available) continue;
        TraceLog::write(
            "DodevEdoroOfferHandler:callForPromo() -DEBUG- Found existing promo, using this instead of "
            "calling for a "
            "new one: " +
            redactedDump(p.toValue()));
        // The reused entry becomes current before the event, so a listener that launches straight
        // away finds it. The event fires inside this call, which the manager handles as an early
        // answer.
        _currentPromo = p.promoName;
        raise(OfferEvent::PROMO_LOADED, p.toValue());
        return true;
    }
    Promo entry;
    entry.promoName = "promo_" + std::to_string(_numPromos);
    entry.offerHandlerName = _name;
    _promos.push_back(entry);
    _metadata = "";
    // One time-out: a later request re-arms it.
    if (_fetchTimer) _fetchTimer->stop();
    _fetchSub = {};
    // A listener of the time-out may ask for a new promotion while the old timer is still
    // dispatching. Parking that timer here keeps it alive instead of destroying it inside its own
    // event.
    _retiredTimer = std::move(_fetchTimer);
    _fetchTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(PROMO_FETCH_TIMEOUT, 1, _ticker);
    auto life = _life.weak();
    _fetchSub =
        _fetchTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE, [this, life](rt::Event&) {
            if (life) raise(OfferEvent::PROMO_LOAD_FAILED, rt::Value());
        });
    _fetchTimer->start();
    ++_numPromos;
    // The request comes last: the entry is stored and the timer is running, so an answer given
    // from inside this call finds its entry and stops the timer.
    return _partner->requestPromo(entry.toValue());
}

void DodevEdoroOfferHandler::onPromoAnswer(const rt::Value& record) {
    if (_fetchTimer) _fetchTimer->stop();
    std::string list;
    for (auto& p : _promos) list += (list.empty() ? "" : ", ") + redactedDump(p.toValue());
    TraceLog::write("DodevEdoroOfferHandler:onPromoResponse() -DEBUG- Promo response: " +
                    redactedDump(record) + ", promos: [" + list + "]");
    const rt::Value& name = record.get("promoName");
    Promo* entry = name.isString() ? find(name.asString()) : nullptr;
    if (entry) {
        if (record.get("itemKey").isString()) entry->itemKey = record.get("itemKey").asString();
        // Availability is cleared first and set only from a real boolean, so a missing or odd
        // "available" counts as no promotion. An unknown promoName also ends in PROMO_LOAD_FAILED.
        entry->available = false;
        entry->responded = true;
        if (record.get("available").isBool()) entry->available = record.get("available").asBool();
        if (entry->available) {
            _currentPromo = entry->promoName;
            raise(OfferEvent::PROMO_LOADED, entry->toValue());
            return;
        }
    }
    raise(OfferEvent::PROMO_LOAD_FAILED, rt::Value());
}

void DodevEdoroOfferHandler::launchPromo(const std::optional<std::string>& metadata) {
    // Stored before the checks because the events and the later redemption send it along.
    _metadata = metadata;
    TraceLog::write("DodevEdoroOfferHandler:launchPromo() -DEBUG- Launching promo...");
    Promo* entry = _currentPromo ? find(*_currentPromo) : nullptr;
    if (!entry || entry->bad || !entry->responded || !entry->available) return;
    // Copied before the event, since a listener could add an entry and so invalidate the pointer.
    rt::Value record = entry->toValue();
    raiseOnManager(OfferEvent::PROMO_LAUNCHED, rt::Value());
    _partner->launchPromo(record);
    _isShowing = true;
}

void DodevEdoroOfferHandler::onCodeToRedeem(const rt::Value& record) {
    TraceLog::write("DodevEdoroOfferHandler:onVexRedeem() -DEBUG- Code to redeem: " + redactedDump(record));
    _vexCodeObj = record;
    PlatformClient* client = P2::instance().platform();
    std::string code = textOf(record.get("vexCode"));
    // Set before the request is sent, so a close that arrives from now on is held back. Without a
    // client or a code it stays false, and the test below then skips send() and never dereferences
    // a null client.
    _redeeming = client && !code.empty();
    auto life = _life.weak();
    if (!_redeeming ||
        !_redemptions.send(
            *client, "redeemVEXCode", {code, _metadata.value_or(""), PARTNER_ID}, PlatformClient::NUM_RETRIES,
            [this, life](const rt::Value& answer) {
                if (life) onRedeemed(answer);
            },
            [this, life] {
                if (life) redemptionFailed();
            })) {
        redemptionFailed();
    }
}

void DodevEdoroOfferHandler::onRedeemed(const rt::Value& answer) {
    TraceLog::write("DodevEdoroOfferHandler:onVexRedeem() -DEBUG- VEX redemption completed: " +
                    (answer.isNullish() ? std::string("null") : redactedDump(answer)));
    if (!answer.isObject()) return redemptionFailed();
    try {
        _partner->redemptionComplete(_vexCodeObj);
    } catch (const std::exception&) {
        return redemptionFailed();
    }
    _redeeming = false;
    // Three cases follow. A held close is finished now and raises this result first; with the
    // promotion already closed, the result is raised alone; with it still showing, the result
    // waits here for finishClose().
    _curPurchaseResult = answer;
    if (_heldClose) {
        rt::Value close = std::move(*_heldClose);
        _heldClose.reset();
        finishClose(close);
    } else if (!_isShowing) {
        // Closed before the code came: the reward is announced now.
        rt::Value result = std::move(*_curPurchaseResult);
        _curPurchaseResult.reset();
        raise(OfferEvent::PROMO_RESULT, result);
    }
}

void DodevEdoroOfferHandler::redemptionFailed() {
    _redeeming = false;
    raise(OfferEvent::PROMO_RESULT, rt::Value::object({{"result", "FAILED"}}));
    // An exception from the partner is swallowed here so that a held close still goes out below.
    try {
        _partner->redemptionComplete(rt::Value::object({}));
    } catch (const std::exception&) {
    }
    if (_heldClose) {
        rt::Value close = std::move(*_heldClose);
        // The held close is moved out and cleared before it is finished, so events raised on the
        // way don't find it a second time.
        _heldClose.reset();
        finishClose(close);
    }
}

void DodevEdoroOfferHandler::onPromoClosed(const rt::Value& record) {
    // The promotion counts as hidden at once, even when its close event has to wait.
    _isShowing = false;
    if (_redeeming) {
        // The reward's answer is on its way: the close follows it.
        _heldClose = record;
        return;
    }
    finishClose(record);
}

void DodevEdoroOfferHandler::finishClose(const rt::Value& record) {
    // Taken out before it is raised, so one result is announced only once.
    if (_curPurchaseResult) {
        rt::Value result = std::move(*_curPurchaseResult);
        _curPurchaseResult.reset();
        raise(OfferEvent::PROMO_RESULT, result);
    }
    TraceLog::write("DodevEdoroOfferHandler:closedPromo() -DEBUG- Promo was closed...");
    // The partner may name the promotion with a plain string or with a record that has a
    // promoName. If no entry matches, the record is passed on as it came.
    std::string name = record.isString() ? record.asString() : textOf(record.get("promoName"));
    Promo* entry = name.empty() ? nullptr : find(name);
    if (!entry) {
        raiseOnManager(OfferEvent::PROMO_CLOSED, record);
        return;
    }
    std::string reason = textOf(record.get("reason"));
    // Example: promo_0 closed with "redeemed" turns bad, so the next callForPromo() passes over it
    // and, with no other usable entry, asks for promo_1. After another reason promo_0 stays usable
    // and is offered again.
    if (reason == "buy_item" || reason == "redeemed") entry->bad = true;
    raiseOnManager(OfferEvent::PROMO_CLOSED, entry->toValue());
}

void DodevEdoroOfferHandler::badPromo(const std::string& promo) {
    TraceLog::write("DodevEdoroOfferHandler:badPromo() -DEBUG- Marking a promo as bad...");
    // A name that matches no entry is ignored.
    if (Promo* entry = find(promo)) entry->bad = true;
}

bool DodevEdoroOfferHandler::isPromoReady() const {
    if (!_currentPromo) return false;
    for (auto& p : _promos)
        if (p.promoName == *_currentPromo) return !p.bad && p.available;
    return false;
}

}  // namespace halcyra::platform
