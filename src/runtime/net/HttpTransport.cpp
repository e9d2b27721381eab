/*
 * Adds resends and a size limit on top of `HttpClient`. A handle names one request across all its
 * attempts, while the client's id changes with each send. Answers arrive inside the client's
 * `poll` and go to `onAnswer`, which either reports the end or books a resend for this class's own
 * `poll` to send once its pause is over. `live` is cleared when a request ends, so late client
 * callbacks for it do nothing.
 */
#include "runtime/net/HttpTransport.h"

#include <chrono>
#include <vector>

namespace rt {

namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string reasonOf(const HttpResponse& response) {
    std::string reason = httpErrorKindName(response.error);
    if (response.error == HttpErrorKind::HttpStatus) return "HTTP " + std::to_string(response.status);
    if (!response.errorMessage.empty()) reason += " (" + response.errorMessage + ")";
    return reason;
}

}  // namespace

HttpTransport::HttpTransport(HttpClient& client, int64_t timeoutMs, size_t maxBytes, Resends resends)
    : _client(client), _timeoutMs(timeoutMs), _maxBytes(maxBytes), _resends(std::move(resends)) {
    if (!_resends.clock) _resends.clock = steadyMs;
}

HttpTransport::~HttpTransport() {
    for (auto& [handle, request] : _requests) {
        request->live = false;
        if (request->id) _client.cancel(request->id);
    }
}

// Picks the failures that may pass if the request is sent again: a 503 qualifies, while a 404, a
// TLS failure or a cancellation is final.
bool HttpTransport::isTransportFault(const HttpResponse& response) {
    switch (response.error) {
        case HttpErrorKind::Connect:
        case HttpErrorKind::Timeout:
        case HttpErrorKind::Transfer:
            return true;
        case HttpErrorKind::HttpStatus:
            return response.status >= 500;
        default:
            return false;
    }
}

size_t HttpTransport::waitingResends() const {
    size_t n = 0;
    for (auto& [handle, request] : _requests)
        if (request->resendAtMs >= 0) ++n;
    return n;
}

uint64_t HttpTransport::start(const std::string& url, Callbacks callbacks) {
    const uint64_t handle = _next++;
    auto request = std::make_shared<Request>();
    request->url = url;
    request->callbacks = std::move(callbacks);
    _requests[handle] = request;
    send(handle, request);
    return handle;
}

void HttpTransport::send(uint64_t handle, const std::shared_ptr<Request>& request) {
    HttpRequest http;
    http.url = request->url;
    http.timeoutMs = _timeoutMs;
    request->resendAtMs = -1;
    ++request->attempts;
    // The client's callbacks hold the request weakly and check it before using `this`, so they do
    // nothing once the request or the transport is gone.
    std::weak_ptr<Request> weak = request;
    const size_t maxBytes = _maxBytes;
    request->id = _client.send(
        std::move(http),
        [this, weak, handle](const HttpResponse& response) {
            auto r = weak.lock();
            if (!r || !r->live) return;
            onAnswer(handle, *r, response);
        },
        [this, weak, handle, maxBytes](uint64_t loaded, uint64_t total) {
            auto r = weak.lock();
            if (!r || !r->live) return;
            // This also catches a body of unannounced size, since the client reports the full size
            // before completing. `live` is cleared first so that the completion still to come
            // cannot cause a second callback.
            if (loaded > maxBytes || total > maxBytes) {
                r->live = false;
                Callbacks callbacks = std::move(r->callbacks);
                _client.cancel(r->id);
                _requests.erase(handle);
                if (callbacks.fail) callbacks.fail("larger than " + std::to_string(maxBytes) + " bytes");
                return;
            }
            if (r->callbacks.progress) r->callbacks.progress(loaded, total);
        });
}

void HttpTransport::onAnswer(uint64_t handle, Request& r, const HttpResponse& response) {
    // The client is done with this id; 0 keeps `cancel` and the destructor from passing it on
    // while a resend waits.
    r.id = 0;
    // `count` is the number of resends: with 2 and a first pause of 500 ms, the second and third
    // attempts follow pauses of 500 and 1000 ms, and a third failure is reported.
    if (!response.ok() && isTransportFault(response) && r.attempts <= _resends.count) {
        r.resendAtMs = _resends.clock() + (_resends.firstPauseMs << (r.attempts - 1));
        return;
    }
    r.live = false;
    Callbacks callbacks = std::move(r.callbacks);
    const int attempts = r.attempts;
    _requests.erase(handle);  // `r` goes with it
    if (response.ok()) {
        if (callbacks.done) callbacks.done(response.body);
        return;
    }
    std::string reason = reasonOf(response);
    if (attempts > 1) reason += " after " + std::to_string(attempts) + " attempts";
    if (callbacks.fail) callbacks.fail(reason);
}

void HttpTransport::poll() {
    _client.poll();
    if (_requests.empty()) return;
    const int64_t now = _resends.clock();
    std::vector<std::pair<uint64_t, std::shared_ptr<Request>>> due;
    for (auto& [handle, request] : _requests)
        if (request->resendAtMs >= 0 && now >= request->resendAtMs) due.emplace_back(handle, request);
    for (auto& [handle, request] : due)
        if (request->live) send(handle, request);
}

// Ends the request silently: neither `done` nor `fail` is called, and a waiting resend is dropped
// with it.
void HttpTransport::cancel(uint64_t handle) {
    auto it = _requests.find(handle);
    if (it == _requests.end()) return;
    it->second->live = false;
    if (it->second->id) _client.cancel(it->second->id);
    _requests.erase(it);
}

}  // namespace rt
