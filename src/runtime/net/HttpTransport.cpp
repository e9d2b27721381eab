#include "runtime/net/HttpTransport.h"

namespace rt {

HttpTransport::~HttpTransport() {
    for (auto& [handle, request] : _requests) {
        request->live = false;
        _client.cancel(request->id);
    }
}

uint64_t HttpTransport::start(const std::string& url, Callbacks callbacks) {
    const uint64_t handle = _next++;
    auto request = std::make_shared<Request>();
    request->callbacks = std::move(callbacks);
    _requests[handle] = request;

    HttpRequest http;
    http.url = url;
    http.timeoutMs = _timeoutMs;
    std::weak_ptr<Request> weak = request;
    const size_t maxBytes = _maxBytes;
    auto forget = [this, handle] { _requests.erase(handle); };
    request->id = _client.send(
        std::move(http),
        [weak, forget](const HttpResponse& response) {
            auto r = weak.lock();
            if (!r || !r->live) return;
            r->live = false;
            Callbacks callbacks = std::move(r->callbacks);
            forget();
            if (response.ok()) {
                if (callbacks.done) callbacks.done(response.body);
                return;
            }
            std::string reason = httpErrorKindName(response.error);
            if (response.error == HttpErrorKind::HttpStatus)
                reason = "HTTP " + std::to_string(response.status);
            if (!response.errorMessage.empty() && response.error != HttpErrorKind::HttpStatus)
                reason += " (" + response.errorMessage + ")";
            if (callbacks.fail) callbacks.fail(reason);
        },
        [this, weak, forget, maxBytes](uint64_t loaded, uint64_t total) {
            auto r = weak.lock();
            if (!r || !r->live) return;
            if (loaded > maxBytes || total > maxBytes) {
                r->live = false;
                Callbacks callbacks = std::move(r->callbacks);
                _client.cancel(r->id);
                forget();
                if (callbacks.fail) callbacks.fail("larger than " + std::to_string(maxBytes) + " bytes");
                return;
            }
            if (r->callbacks.progress) r->callbacks.progress(loaded, total);
        });
    return handle;
}

void HttpTransport::cancel(uint64_t handle) {
    auto it = _requests.find(handle);
    if (it == _requests.end()) return;
    it->second->live = false;
    _client.cancel(it->second->id);
    _requests.erase(it);
}

}  // namespace rt
