/*
 * Bridges one RemoteObject to the game-server link: calls go out through its operations, and its
 * result and fault events, together with the connection events of the current channel set, are
 * dispatched again from here. The subscriptions to the remote object last as long as the endpoint,
 * while those to a channel set are replaced with each setChannels call.
 */
#include "qlm/services/RemoteObjectEndpoint.h"

#include <stdexcept>

#include "runtime/remoting/ChannelEvent.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemotingMessage.h"
#include "runtime/remoting/ResultEvent.h"

namespace qlm::services {

RemoteObjectEndpoint::RemoteObjectEndpoint(rt::RemoteObject& remote, rt::HttpClient& http)
    : _remote(remote), _http(http) {
    forward(_remote, rt::ResultEvent::RESULT, _remoteSubs);
    forward(_remote, rt::FaultEvent::FAULT, _remoteSubs);
}

void RemoteObjectEndpoint::forward(rt::EventDispatcher& source, std::string_view type,
                                   std::vector<rt::Subscription>& into) {
    into.push_back(source.addEventListener(type, [this](rt::Event& e) {
        // Listeners get a copy, because the original is still being dispatched by its source.
        auto copy = e.clone();
        dispatchEvent(*copy);
    }));
}

bool RemoteObjectEndpoint::hasOperation(std::string_view name) const {
    return _remote.getOperation(name) != nullptr;
}

rt::AsyncTokenPtr RemoteObjectEndpoint::send(const std::string& name, std::vector<rt::Value> args,
                                             const std::string& requestId) {
    rt::Operation* op = _remote.getOperation(name);
    if (!op) throw std::logic_error("[RemoteObjectEndpoint] no operation " + name);
    rt::Value headers = rt::Value::object();
    if (!requestId.empty()) headers.set(rt::RemotingMessage::REQUEST_ID_HEADER, requestId);
    return op->send(std::move(args), headers);
}

void RemoteObjectEndpoint::setChannels(std::vector<ChannelAddress> channels) {
    // The old set's subscriptions go first, so a late disconnect of it is not reported as one of
    // the new set.
    _channelSubs.clear();
    auto set = std::make_shared<rt::ChannelSet>(_http);
    set->setAllowPlainChannels(_allowPlain);
    for (auto& c : channels) set->addChannel(c.id, c.url);
    // Subscribed before the remote object receives the set, so events raised during the handover
    // are heard too.
    forward(*set, rt::ChannelEvent::CONNECT, _channelSubs);
    forward(*set, rt::ChannelEvent::DISCONNECT, _channelSubs);
    forward(*set, rt::ChannelFaultEvent::FAULT, _channelSubs);
    _remote.setChannelSet(std::move(set));
}

}  // namespace qlm::services
