#pragma once

// The push stand-in: `start` registers on a later frame with a made-up token in the form a device
// gives ("<" + eight groups of eight hex digits separated by blanks + ">"), or fails with the reason
// given to `failNextRegistration`. `dismissAlert()` plays a dismissed notification. Each start is
// recorded.

#include "runtime/services/DeferredCalls.h"
#include "runtime/services/PushNotifications.h"

#include <optional>
#include <vector>

namespace rt {

class LocalPushNotifications : public PushNotifications {
public:
    struct StartCall {
        bool manual;
        std::string senderId;
        bool showInForeground;
    };

    explicit LocalPushNotifications(DeferredCalls& calls) : _calls(calls) {}

    bool isSupported() const override { return _supported; }
    bool notificationsAvailable() const override { return _supported; }
    void start(bool manual, const std::string& senderId, bool showInForeground) override;

    void setSupported(bool supported) { _supported = supported; }
    void failNextRegistration(std::string reason) { _failure = std::move(reason); }
    void dismissAlert();
    const std::vector<StartCall>& starts() const { return _starts; }
    const std::string& lastToken() const { return _token; }

private:
    DeferredCalls& _calls;
    LifeToken _life;
    bool _supported = true;
    std::optional<std::string> _failure;
    std::vector<StartCall> _starts;
    std::string _token;
};

}  // namespace rt
