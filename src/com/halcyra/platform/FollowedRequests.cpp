/*
 * Keeps an entry for each open request, keyed by its result handler's address. The answer or the
 * final fault removes the entry and runs the matching callback. One fault listener per client
 * serves all its requests.
 */
#include "com/halcyra/platform/FollowedRequests.h"

namespace halcyra::platform {

bool FollowedRequests::send(PlatformClient& client, const std::string& operation, std::vector<rt::Value> args,
                            int retries, std::function<void(const rt::Value&)> onAnswer,
                            std::function<void()> onFailed) {
    auto life = _life.weak();
    if (!_faultSubs.count(&client))
        _faultSubs[&client] =
            client.addEventListener(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, [this, life](rt::Event& e) {
                if (life) onFault(static_cast<PlatformRemoteEvent&>(e));
            });
    // The handler needs its own address to find its entry. Capturing its own shared pointer would
    // make a cycle, so a shared box holds the address once the handler exists.
    auto key = std::make_shared<const void*>(nullptr);
    ResultHandler handler = makeHandler([this, life, key](const rt::Value& answer) {
        if (!life) return;
        auto it = _open.find(*key);
        if (it == _open.end()) return;
        auto done = std::move(it->second.second.onAnswer);
        _open.erase(it);
        if (done) done(answer);
    });
    *key = handler.get();
    _open[handler.get()] = {handler, Open{std::move(onAnswer), std::move(onFailed)}};
    if (client.call(operation, std::move(args), handler, retries)) return true;
    _open.erase(handler.get());
    return false;
}

void FollowedRequests::onFault(const PlatformRemoteEvent& e) {
    if (e.currentToken() != e.oldToken() || !e.callback()) return;  // a re-send went out
    auto it = _open.find(e.callback().get());
    if (it == _open.end()) return;
    // A held token leaves the entry open, so a re-send with the same handler can still answer it.
    if (_held && _held(e.currentToken())) return;
    auto failed = std::move(it->second.second.onFailed);
    _open.erase(it);
    if (failed) failed();
}

void FollowedRequests::clear() {
    _open.clear();
    _faultSubs.clear();
}

}  // namespace halcyra::platform
