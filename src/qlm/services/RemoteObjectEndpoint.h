// The game-server link's remoting client over the runtime's RemoteObject: forwards its result, fault
// and channel events, and builds a new channel set on the borrowed HTTP client for each channel list.
#pragma once

#include <memory>
#include <vector>

#include "qlm/services/RemoteEndpoint.h"
#include "runtime/net/HttpClient.h"
#include "runtime/remoting/RemoteObject.h"

namespace qlm::services {

class RemoteObjectEndpoint : public RemoteEndpoint {
public:
    // Both must outlive the endpoint.
    RemoteObjectEndpoint(rt::RemoteObject& remote, rt::HttpClient& http);

    bool hasOperation(std::string_view name) const override;
    rt::AsyncTokenPtr send(const std::string& name, std::vector<rt::Value> args,
                           const std::string& requestId) override;
    void setChannels(std::vector<ChannelAddress> channels) override;

    // Lets plain channels carry calls beyond loopback (for a local server on another machine).
    void setAllowPlainChannels(bool allow) { _allowPlain = allow; }

private:
    void forward(rt::EventDispatcher& source, std::string_view type, std::vector<rt::Subscription>& into);

    rt::RemoteObject& _remote;
    rt::HttpClient& _http;
    bool _allowPlain = false;
    std::vector<rt::Subscription> _remoteSubs;
    std::vector<rt::Subscription> _channelSubs;
};

}  // namespace qlm::services
