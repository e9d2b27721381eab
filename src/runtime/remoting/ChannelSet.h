// An ordered list of AMF channels (an id and an http or https address each) and the one connection
// made through them. The first send opens a channel: a ping (a CommandMessage) goes to each channel in
// order until one acknowledges ("channelConnect"); each channel that cannot be used raises
// "channelFault" with "Channel.Connect.Failed" or "Channel.Security.Error". Messages sent meanwhile
// wait and go out on the connected channel; when no channel connects they all fail. Losing the
// connected channel raises "channelDisconnect" and the next send starts over from the first channel.
//
// Safety: a secure channel verifies the server's certificate and host name. A plain channel would carry
// session keys and passwords in the clear, so it is used only for a loopback host, or when
// `setAllowPlainChannels(true)` says so; otherwise it is skipped with "Channel.Security.Error".
//
// Transport is an HTTP POST of "application/x-amf" per message through the HttpClient it borrows, so
// every answer arrives inside that client's `poll`. Destroying the set drops the replies still owed.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/amf/Value.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/net/HttpClient.h"
#include "runtime/remoting/Fault.h"
#include "runtime/remoting/RemoteTransport.h"

namespace rt {

struct Channel {
    std::string id;
    std::string url;

    bool isSecure() const;     // an https address
    std::string host() const;  // without port or brackets
    bool isLoopback() const;   // localhost and names under it, 127.0.0.0/8 or ::1
};

class ChannelSet : public EventDispatcher, public RemoteTransport {
public:
    explicit ChannelSet(HttpClient& http);
    ~ChannelSet() override;

    void addChannel(std::string id, std::string url);
    const std::vector<Channel>& channels() const { return _channels; }

    void setAllowPlainChannels(bool allow) { _allowPlain = allow; }
    bool allowPlainChannels() const { return _allowPlain; }
    void setCaFile(std::string path) { _caFile = std::move(path); }
    void setRequestTimeoutMs(int64_t ms) { _timeoutMs = ms; }
    int64_t requestTimeoutMs() const { return _timeoutMs; }

    bool connected() const { return _state == State::Connected; }
    const Channel* currentChannel() const;
    // May this channel be used at all under the plain-channel rule?
    bool isPermitted(const Channel& channel) const;

    // Sends one message object (its "DSEndpoint" and "DSId" headers are filled in here).
    void send(Value message, Reply reply) override;
    void disconnect();

private:
    enum class State { Disconnected, Connecting, Connected };
    struct Pending {
        Value message;
        Reply reply;
    };

    void connectFrom(size_t index);
    void connected(size_t index, const Value& ack);
    void failQueued(const Fault& fault);
    void transmit(Pending p);
    HttpClient::RequestId post(const Channel& channel, const Value& message,
                               std::function<void(const HttpResponse&)> done);
    static std::string rootCodeFor(HttpErrorKind kind);

    HttpClient& _http;
    std::vector<Channel> _channels;
    bool _allowPlain = false;
    std::string _caFile;
    int64_t _timeoutMs = 20000;
    State _state = State::Disconnected;
    size_t _current = 0;
    std::string _dsId = "nil";
    std::deque<Pending> _queue;
    uint64_t _nextResponse = 1;
    rt::LifeToken _life;
};

}  // namespace rt
