/*
 * Splits a remote call into two steps that the test controls: send logs the call and queues its
 * token, and deliver picks an answer for each queued call and dispatches it as a result or fault
 * event with that token. The answer is chosen at delivery, so a script added after send but before
 * deliver still applies.
 */
#include "support/FakeRemoteEndpoint.h"

#include <algorithm>

#include "qlm/persist/ErrorCodeCase.h"
#include "qlm/services/GameOperations.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/ResultEvent.h"

namespace qlmtest {

FakeRemoteEndpoint::FakeRemoteEndpoint() = default;

bool FakeRemoteEndpoint::hasOperation(std::string_view name) const {
    auto& all = qlm::services::GameOperations::ALL;
    return std::find(all.begin(), all.end(), name) != all.end();
}

rt::AsyncTokenPtr FakeRemoteEndpoint::send(const std::string& name, std::vector<rt::Value> args,
                                           const std::string& requestId) {
    // The log takes a copy of args because the token takes them by move just below. Logging first
    // also makes the size count this call, so the first id is msg-1.
    sent.push_back({name, args, requestId});
    auto token =
        std::make_shared<rt::AsyncToken>(name, std::move(args), "msg-" + std::to_string(sent.size()));
    _waiting.emplace_back(token, name);
    return token;
}

// A times of zero or less queues nothing.
void FakeRemoteEndpoint::answer(const std::string& name, rt::Value result, int times) {
    for (int i = 0; i < times; ++i) _scripted[name].push_back(Answer{false, result, {}});
}

void FakeRemoteEndpoint::fail(const std::string& name, rt::Fault fault, int times) {
    for (int i = 0; i < times; ++i) _scripted[name].push_back(Answer{true, {}, fault});
}

// Shares one slot per operation with alwaysFail, so the later of the two calls wins.
void FakeRemoteEndpoint::always(const std::string& name, rt::Value result) {
    _always[name] = Answer{false, std::move(result), {}};
}

void FakeRemoteEndpoint::alwaysFail(const std::string& name, rt::Fault fault) {
    _always[name] = Answer{true, {}, std::move(fault)};
}

// Queued answers go before the standing one: after answer(n, A, 2) and always(n, B), three calls
// get A, A, B.
FakeRemoteEndpoint::Answer FakeRemoteEndpoint::next(const std::string& name) {
    auto& q = _scripted[name];
    if (!q.empty()) {
        Answer a = q.front();
        q.pop_front();
        return a;
    }
    if (auto it = _always.find(name); it != _always.end()) return it->second;
    return Answer{false, envelope("NONE"), {}};
}

void FakeRemoteEndpoint::deliver() {
    // The queue is moved out first because a listener may call send during dispatch, which would
    // otherwise grow the vector being iterated.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& [token, name] : waiting) {
        Answer a = next(name);
        if (a.isFault) {
            rt::FaultEvent e(token, a.fault);
            dispatchEvent(e);
        } else {
            rt::ResultEvent e(token, a.result);
            dispatchEvent(e);
        }
    }
}

void FakeRemoteEndpoint::clearScripts() {
    _scripted.clear();
    _always.clear();
    sent.clear();
}

size_t FakeRemoteEndpoint::sentCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(sent.begin(), sent.end(), [&](auto& s) { return s.name == name; }));
}

// The code NONE carries an empty message; a code X carries "failed: X".
rt::Value FakeRemoteEndpoint::status(const std::string& code, const std::string& version) {
    return rt::toValue(
        qlm::persist::ErrorCodeCase{code, code == "NONE" ? "" : "failed: " + code, {}, version});
}

rt::Value FakeRemoteEndpoint::envelope(const std::string& code, rt::Value data, const std::string& version) {
    rt::Value e = rt::Value::object();
    e.set("error", status(code, version));
    e.set("data", std::move(data));
    return e;
}

rt::Fault FakeRemoteEndpoint::connectionFault() {
    return rt::Fault::transport(rt::Fault::CHANNEL_CONNECT_FAILED, "connection refused");
}

rt::Fault FakeRemoteEndpoint::lostAnswerFault() {
    return rt::Fault::transport(rt::Fault::CHANNEL_CALL_FAILED, "connection closed before the answer");
}

rt::Fault FakeRemoteEndpoint::serverFault(const std::string& code) {
    rt::Fault f;
    f.faultCode = code;
    f.faultString = "handler threw";
    return f;
}

}  // namespace qlmtest
