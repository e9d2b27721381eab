/*
 * Delivers messages over the first usable channel of an ordered list. A message sent while
 * unconnected is queued, and the first one starts a connection attempt that pings the permitted
 * channels in turn. A good answer to the ping makes that channel current and flushes the queue; if
 * none answers, the queued replies get a fault. Listeners and replies may send again or destroy
 * the set, so state is updated before they are called and the life token is checked before members
 * are used afterwards.
 */
#include "runtime/remoting/ChannelSet.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "runtime/amf/AmfError.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/ChannelEvent.h"
#include "runtime/remoting/CommandMessage.h"

namespace rt {

// Schemes are compared without regard to case; a url with no colon is compared whole and so does
// not count as secure.
bool Channel::isSecure() const {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "https";
}

// Returns the bare host, or an empty string when the url has no "://". For example, the authority
// "me@LocalHost:8080" gives "localhost".
std::string Channel::host() const {
    auto start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    auto end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User information is cut at the last "@", so that "localhost@files" yields "files" and is not
    // mistaken for a loopback host.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // An IPv6 host contains colons itself, so it is taken from between the brackets before the
    // port is cut off: "[::1]:80" gives "::1".
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        return authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    std::string h = authority.substr(0, authority.find(':'));
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
    return h;
}

bool Channel::isLoopback() const {
    std::string h = host();
    if (h == "localhost" || h == "::1") return true;
    // Every name under "localhost" is the loopback address; the transport resolves such names to
    // it without asking a name server.
    constexpr std::string_view under = ".localhost";
    // The size test demands a label in front: "app.localhost" matches, ".localhost" alone does
    // not.
    if (h.size() > under.size() && h.compare(h.size() - under.size(), under.size(), under) == 0) return true;
    if (h.rfind("127.", 0) != 0) return false;
    // A dotted IPv4 address, not a name that merely starts with "127.".
    return std::all_of(h.begin(), h.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

ChannelSet::ChannelSet(HttpClient& http) : _http(http) {}

ChannelSet::~ChannelSet() = default;

// The order of adding is the order in which channels are tried.
void ChannelSet::addChannel(std::string id, std::string url) {
    _channels.push_back({std::move(id), std::move(url)});
}

const Channel* ChannelSet::currentChannel() const {
    return _state == State::Connected && _current < _channels.size() ? &_channels[_current] : nullptr;
}

bool ChannelSet::isPermitted(const Channel& channel) const {
    return channel.isSecure() || channel.isLoopback() || _allowPlain;
}

std::string ChannelSet::rootCodeFor(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::Connect:
            return std::string(Fault::CHANNEL_CONNECT_FAILED);
        case HttpErrorKind::Tls:
            return std::string(Fault::CHANNEL_SECURITY_ERROR);
        default:
            return std::string(Fault::CHANNEL_CALL_FAILED);
    }
}

// Each packet carries one message, so its answer is known by the HTTP exchange it comes back on.
// The numbered response URI is not looked up again when the answer is read.
HttpClient::RequestId ChannelSet::post(const Channel& channel, const Value& message,
                                       std::function<void(const HttpResponse&)> done) {
    AmfPacket packet;
    packet.version = 3;
    packet.bodies.push_back({"null", "/" + std::to_string(_nextResponse++), Value::array({message})});
    HttpRequest req;
    req.method = "POST";
    req.url = channel.url;
    req.headers = {{"Content-Type", "application/x-amf"}};
    req.body = packet.encode();
    req.timeoutMs = _timeoutMs;
    req.verifyTls = true;
    req.caFile = _caFile;
    return _http.send(std::move(req), std::move(done));
}

namespace {

// The message value of an answer packet, or a description of what is wrong with it.
Value answerOf(const HttpResponse& r, std::string& problem) {
    // On success `problem` stays untouched, so callers pass it in empty and test it, not the
    // returned value. The first result or status body decides; other bodies are passed over.
    try {
        AmfPacket p = AmfPacket::decode(r.body);
        for (auto& b : p.bodies) {
            if (b.targetUri.find("/onResult") != std::string::npos ||
                b.targetUri.find("/onStatus") != std::string::npos) {
                if (AcknowledgeMessage::isAcknowledge(b.value)) return b.value;
                problem = "answer is not an acknowledge message: " + b.value.toDebugString().substr(0, 200);
                return Value();
            }
        }
        problem = "answer has no result body";
    } catch (const AmfError& e) {
        problem = std::string("answer cannot be decoded: ") + e.what();
    }
    return Value();
}

}  // namespace

void ChannelSet::send(Value message, Reply reply) {
    Pending p{std::move(message), std::move(reply)};
    if (_state == State::Connected) {
        transmit(std::move(p));
        return;
    }
    _queue.push_back(std::move(p));
    // Only the first message starts an attempt. Three sends before the next poll make one ping and
    // a queue of three, and every new attempt begins again at the first channel.
    if (_state == State::Disconnected) {
        _state = State::Connecting;
        auto life = _life.weak();
        // Start on the next poll so that no answer, not even a failure, comes back inside `send`.
        _http.post([this, life] {
            if (life) connectFrom(0);
        });
    }
}

// Looks from `index` on for a permitted channel, raising a fault event for each one it passes
// over, and pings it. The ping's callback calls back here with the next index after a failure.
void ChannelSet::connectFrom(size_t index) {
    for (; index < _channels.size(); ++index) {
        const Channel& ch = _channels[index];
        if (isPermitted(ch)) break;
        ChannelFaultEvent ev(ch.id, std::string(Fault::CHANNEL_SECURITY_ERROR),
                             "plain channel to a non-loopback host is not allowed: " + ch.url);
        dispatchEvent(ev);
    }
    if (index >= _channels.size()) {
        _state = State::Disconnected;
        // Tells two endings apart: if some channel was allowed, connecting failed; if all were
        // ruled out as plain, it is a security error. A secure channel that fails its ping,
        // followed by a forbidden plain one, ends as a connect failure.
        bool anyPermitted =
            std::any_of(_channels.begin(), _channels.end(), [this](auto& c) { return isPermitted(c); });
        failQueued(Fault::transport(
            anyPermitted || _channels.empty() ? Fault::CHANNEL_CONNECT_FAILED : Fault::CHANNEL_SECURITY_ERROR,
            _channels.empty() ? "the channel set has no channels" : "no channel could connect"));
        return;
    }
    CommandMessage ping;
    ping.operation = CommandMessage::CLIENT_PING_OPERATION;
    ping.messageId = AbstractMessage::newMessageId();
    ping.setHeader("DSMessagingVersion", 1);
    ping.setHeader("DSId", _dsId);
    auto life = _life.weak();
    post(_channels[index], ping.toValue(), [this, life, index](const HttpResponse& r) {
        if (!life) return;
        std::string problem;
        std::string code;
        if (r.ok()) {
            Value answer = answerOf(r, problem);
            // An error message passes answerOf as a valid answer, so it has to be told apart here.
            if (problem.empty() && !ErrorMessage::isError(answer)) {
                connected(index, answer);
                return;
            }
            if (problem.empty()) problem = "ping refused: " + ErrorMessage::fromValue(answer).faultString;
            code = std::string(Fault::CHANNEL_CONNECT_FAILED);
        } else {
            code = r.error == HttpErrorKind::Tls ? std::string(Fault::CHANNEL_SECURITY_ERROR)
                                                 : std::string(Fault::CHANNEL_CONNECT_FAILED);
            problem = r.errorMessage;
        }
        ChannelFaultEvent ev(_channels[index].id, code, problem);
        dispatchEvent(ev);
        // The listener may have destroyed the set during the event.
        if (!life) return;
        if (index + 1 < _channels.size()) {
            connectFrom(index + 1);
        } else {
            _state = State::Disconnected;
            // After the last channel, the queued calls get that channel's own code and problem.
            failQueued(Fault::transport(code, problem));
        }
    });
}

void ChannelSet::connected(size_t index, const Value& ack) {
    // Set before the event, so a message sent by a listener goes out at once, ahead of the queued
    // ones.
    _state = State::Connected;
    _current = index;
    const Value& id = ack.get("headers").get("DSId");
    // An answer without a usable id leaves the previous one in force.
    if (id.isString() && !id.asString().empty()) _dsId = id.asString();
    auto life = _life.weak();
    ChannelEvent ev(ChannelEvent::CONNECT, _channels[index].id);
    dispatchEvent(ev);
    if (!life) return;
    std::deque<Pending> queued;
    // The loop works on a local queue because send() below may append to the member.
    queued.swap(_queue);
    for (auto& p : queued) {
        if (_state == State::Connected) {
            transmit(std::move(p));
        } else {
            // A listener may have disconnected; the message then goes back through send(), which
            // queues it and starts a new attempt.
            send(std::move(p.message), std::move(p.reply));
        }
    }
}

// Callers set the state to Disconnected first, so a reply that sends again starts a new attempt.
// Its message lands in the emptied member queue and is not failed by this loop. The fault is only
// lent for the call, so a reply must copy what it wants to keep.
void ChannelSet::failQueued(const Fault& fault) {
    std::deque<Pending> queued;
    queued.swap(_queue);
    auto life = _life.weak();
    for (auto& p : queued) {
        if (!life) return;
        if (p.reply) p.reply(nullptr, &fault);
    }
}

// Needs a current channel. The session id is filled in here and not in send(), so that a queued
// message carries the id learned from the ping.
void ChannelSet::transmit(Pending p) {
    const Channel& ch = _channels[_current];
    Value headers = p.message.get("headers");
    if (!headers.isObject()) headers = p.message.set("headers", Value::object());
    headers.set("DSEndpoint", ch.id);
    headers.set("DSId", _dsId);
    auto life = _life.weak();
    // The current channel may have changed by the time the answer arrives; a late failure on
    // channel 0 must not drop a newer connection on channel 1.
    size_t channelIndex = _current;
    auto reply = std::make_shared<Reply>(std::move(p.reply));
    post(ch, p.message, [this, life, reply, channelIndex](const HttpResponse& r) {
        if (!life) return;
        if (!r.ok()) {
            Fault f = Fault::transport(rootCodeFor(r.error), r.errorMessage);
            // Only connect and TLS failures end the connection; other failures concern this call
            // alone. When two calls in flight both fail this way, the second finds the state
            // already changed and raises no further event.
            if ((r.error == HttpErrorKind::Connect || r.error == HttpErrorKind::Tls) &&
                _state == State::Connected && _current == channelIndex) {
                _state = State::Disconnected;
                ChannelEvent ev(ChannelEvent::DISCONNECT, _channels[channelIndex].id);
                dispatchEvent(ev);
                if (!life) return;
            }
            // Comes after the state change, so a reply that sends the message again triggers a
            // reconnect.
            if (*reply) (*reply)(nullptr, &f);
            return;
        }
        std::string problem;
        Value answer = answerOf(r, problem);
        if (!problem.empty()) {
            Fault f = Fault::transport(Fault::CHANNEL_CALL_FAILED, problem);
            if (*reply) (*reply)(nullptr, &f);
            return;
        }
        // An error message from the server also arrives here as an answer, with no fault; the
        // reply has to check for it.
        if (*reply) (*reply)(&answer, nullptr);
    });
}

// Has no effect on an attempt still in progress. Calls already in flight are not cancelled and
// still receive their replies.
void ChannelSet::disconnect() {
    if (_state == State::Connected) {
        _state = State::Disconnected;
        ChannelEvent ev(ChannelEvent::DISCONNECT, _channels[_current].id);
        dispatchEvent(ev);
    }
}

}  // namespace rt
