// Platform requests followed to their end. Each request sent through here gets either its answer or,
// once the client has given it up (the fault after its last retry) and nobody holds it for a re-send
// (the connection-lost screen), its failure: exactly one of the two, once. An answer that comes later
// through a re-send of the same handler is still passed on. `clear` forgets every request: nothing is
// passed on after it, nor after this object goes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/halcyra/platform/PlatformClient.h"
#include "runtime/events/LifeToken.h"

namespace halcyra::platform {

class FollowedRequests {
public:
    using HeldForResend = std::function<bool(const rt::AsyncTokenPtr& token)>;

    FollowedRequests() = default;
    FollowedRequests(const FollowedRequests&) = delete;
    FollowedRequests& operator=(const FollowedRequests&) = delete;

    void setHeldForResend(HeldForResend held) { _held = std::move(held); }
    // Sends the request; false (and nothing passed on) when the client sent nothing.
    bool send(PlatformClient& client, const std::string& operation, std::vector<rt::Value> args, int retries,
              std::function<void(const rt::Value& answer)> onAnswer, std::function<void()> onFailed);
    void clear();
    size_t size() const { return _open.size(); }

private:
    struct Open {
        std::function<void(const rt::Value&)> onAnswer;
        std::function<void()> onFailed;
    };
    void onFault(const PlatformRemoteEvent& e);

    std::map<const void*, std::pair<ResultHandler, Open>> _open;  // by handler
    std::map<const PlatformClient*, rt::Subscription> _faultSubs;
    HeldForResend _held;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform
