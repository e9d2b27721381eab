// What the platform client announces for every fault and every answer of a request: the fault (none
// for an answer), the retries left for the current token, the request's result handler, the token
// that failed or answered and the one now standing for it (the re-sent one after a retry).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/amf/Value.h"
#include "runtime/events/Event.h"
#include "runtime/remoting/AsyncToken.h"
#include "runtime/remoting/Fault.h"

namespace halcyra::platform {

// A result handler; held by pointer so that a pending request can be found by its handler.
using ResultHandler = std::shared_ptr<std::function<void(const rt::Value& result)>>;

inline ResultHandler makeHandler(std::function<void(const rt::Value&)> fn) {
    return std::make_shared<std::function<void(const rt::Value&)>>(std::move(fn));
}

class PlatformRemoteEvent : public rt::Event {
public:
    static constexpr std::string_view PLATFORM_REMOTE_FAULT =
        "PlatformRemoteFaultEvent:PLATFORM_REMOTE_FAULT";
    static constexpr std::string_view PLATFORM_REMOTE_RESPONDED =
        "PlatformRemoteFaultEvent:PLATFORM_REMOTE_SUCCEDED";

    PlatformRemoteEvent(std::string_view type, std::optional<rt::Fault> fault, int retries,
                        ResultHandler callback, rt::AsyncTokenPtr currentToken, rt::AsyncTokenPtr oldToken)
        : rt::Event(std::string(type)),
          _fault(std::move(fault)),
          _retries(retries),
          _callback(std::move(callback)),
          _currentToken(std::move(currentToken)),
          _oldToken(std::move(oldToken)) {}

    const std::optional<rt::Fault>& fault() const { return _fault; }
    int retries() const { return _retries; }
    const ResultHandler& callback() const { return _callback; }
    const rt::AsyncTokenPtr& currentToken() const { return _currentToken; }
    const rt::AsyncTokenPtr& oldToken() const { return _oldToken; }

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<PlatformRemoteEvent>(type(), _fault, _retries, _callback, _currentToken,
                                                     _oldToken);
    }

private:
    std::optional<rt::Fault> _fault;
    int _retries;
    ResultHandler _callback;
    rt::AsyncTokenPtr _currentToken;
    rt::AsyncTokenPtr _oldToken;
};

}  // namespace halcyra::platform
