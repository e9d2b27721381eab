/*
 * Keeps the registered handlers, picks among them and runs fetch passes over them. getPromos()
 * asks the handlers in turn, answered() takes in their replies, and finishIfDone() closes the pass
 * once nobody is being asked or waited for. Purchase results take a separate path: each handler's
 * PROMO_RESULT is sent on to the manager's own listeners, inside or outside a pass.
 */
#include "com/halcyra/platform/offers/DefaultOfferManager.h"

#include "com/halcyra/platform/Events/OfferEvent.h"

namespace halcyra::platform {

void DefaultOfferManager::initialize() {
    _entries.clear();
}

void DefaultOfferManager::addOfferHandler(OfferHandlerPtr handler, const std::string& key) {
    if (!handler) return;
    rt::Subscription sub = handler->addEventListener(OfferEvent::PROMO_RESULT, [this](rt::Event& e) {
        auto& ev = static_cast<OfferEvent&>(e);
        // The relay sends a new event with the same content, so the manager dispatches its own
        // object and not the one the handler is still dispatching.
        OfferEvent copy(ev.type(), ev.obj(), ev.metadata(), ev.offerHandler());
        dispatchEvent(copy);
    });
    for (auto& entry : _entries)
        if (entry.key == key) {
            entry.handler = std::move(handler);
            entry.resultSub = std::move(sub);
            return;
        }
    _entries.push_back({key, std::move(handler), std::move(sub)});
}

void DefaultOfferManager::removeOfferHandler(const std::string& key) {
    std::erase_if(_entries, [&](const Entry& e) { return e.key == key; });
}

OfferHandlerPtr DefaultOfferManager::getOfferHandler(const std::string& key) const {
    for (auto& e : _entries)
        if (e.key == key) return e.handler;
    return nullptr;
}

std::vector<std::pair<std::string, OfferHandlerPtr>> DefaultOfferManager::getAllHandlers() const {
    std::vector<std::pair<std::string, OfferHandlerPtr>> out;
    for (auto& e : _entries) out.emplace_back(e.key, e.handler);
    return out;
}

OfferHandlerPtr DefaultOfferManager::getCurrentBest() const {
    OfferHandlerPtr best;
    // The strict comparison keeps the earlier entry on equal weight: ready handlers weighing 2, 5
    // and 5 give the second.
    for (auto& e : _entries)
        if (e.handler->isPromoReady() && (!best || e.handler->weight() > best->weight())) best = e.handler;
    return best;
}

OfferHandlerPtr DefaultOfferManager::showBestCurrentPromo(const std::optional<std::string>& metadata) {
    OfferHandlerPtr best = getCurrentBest();
    if (best) best->launchPromo(metadata);
    return best;
}

bool DefaultOfferManager::isShowing() const {
    for (auto& e : _entries)
        if (e.handler->isShowing()) return true;
    return false;
}

bool DefaultOfferManager::isOfferAvailable() const {
    for (auto& e : _entries)
        if (e.handler->isPromoReady()) return true;
    return false;
}

void DefaultOfferManager::getPromos() {
    _passSubs.clear();
    _waiting.clear();
    _outstanding = 0;
    _loaded = 0;
    _passOpen = true;
    _asking = true;
    // A copy: a handler may change the registry from inside its callForPromo.
    std::vector<OfferHandlerPtr> handlers;
    for (auto& e : _entries) handlers.push_back(e.handler);
    for (auto& h : handlers) {
        IOfferHandler* raw = h.get();
        for (auto type : {OfferEvent::PROMO_LOADED, OfferEvent::PROMO_LOAD_FAILED})
            _passSubs += h->addEventListener(
                type, [this, raw](rt::Event& e) { answered(raw, e.type() == OfferEvent::PROMO_LOADED); });
        // Marks whose call is running, so answered() can tell an answer given inside
        // callForPromo() from one that arrives later.
        _current = raw;
        _earlyAnswer.reset();
        bool willAnswer = h->callForPromo();
        _current = nullptr;
        if (!willAnswer) continue;
        if (_earlyAnswer) {
            if (*_earlyAnswer) ++_loaded;
        } else {
            ++_outstanding;
            _waiting.insert(raw);
        }
    }
    // Only now may the pass end; before this, a quick answer could have closed it with handlers
    // still unasked. With no handlers it ends at once with NO_PROMOS_AVAILABLE.
    _asking = false;
    finishIfDone();
}

void DefaultOfferManager::answered(IOfferHandler* handler, bool loaded) {
    if (!_passOpen) return;
    if (_asking && handler == _current) {
        if (!_earlyAnswer) _earlyAnswer = loaded;
        return;
    }
    // Example: one handler loads inside its call (_loaded 1) and another returns true without
    // answering (_outstanding 1). When that one fails, _outstanding drops to 0 and the pass ends
    // with PROMOS_AVAILABLE, since one promotion did load.
    if (!_waiting.erase(handler)) return;  // not waited for in this pass, or answered already
    if (loaded) ++_loaded;
    --_outstanding;
    finishIfDone();
}

void DefaultOfferManager::finishIfDone() {
    if (_asking || !_passOpen || _outstanding > 0) return;
    // The pass is closed before the event goes out, so a listener can start a new pass from inside
    // it without this one ending twice.
    _passOpen = false;
    _passSubs.clear();
    dispatchEventWith(_loaded > 0 ? OfferEvent::PROMOS_AVAILABLE : OfferEvent::NO_PROMOS_AVAILABLE);
}

}  // namespace halcyra::platform
