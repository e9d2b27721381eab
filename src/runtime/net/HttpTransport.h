#pragma once

// The batch loader's way to fetch http and https addresses: GET requests on an `HttpClient`. A request
// cancelled here reports nothing more (the client's own "aborted" completion is swallowed). A body
// larger than the bound is cancelled and fails. Failures name the error kind and, for a status of 400
// or more, the status.
//
// A GET that meets a transport fault (no connection, the connection broken off or closed without an
// answer, a time-out, a status of 500 or more) is sent again, up to `HttpResends::count` times, after a
// pause that doubles from `HttpResends::firstPauseMs`; only then does it fail, naming the last fault. The
// pauses are measured on `HttpResends::clock` (the application's clock, a manual one in tests) and run
// out in `poll`. A TLS failure, a status below 500 and an oversized body fail at once.

#include "runtime/net/HttpClient.h"
#include "runtime/net/LoadTransport.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

namespace rt {

struct HttpResends {
    int count = 3;
    int64_t firstPauseMs = 500;
    std::function<int64_t()> clock;  // milliseconds; the steady clock when none
};

class HttpTransport : public LoadTransport {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{256} << 20;
    using Resends = HttpResends;

    explicit HttpTransport(HttpClient& client, int64_t timeoutMs = 30000, size_t maxBytes = DEFAULT_MAX_BYTES,
                           Resends resends = {});
    ~HttpTransport() override;

    uint64_t start(const std::string& url, Callbacks callbacks) override;
    void cancel(uint64_t handle) override;
    void poll() override;

    // Whether a failed answer is worth sending the request again for.
    static bool isTransportFault(const HttpResponse& response);
    // Requests waiting out a pause before their next attempt.
    size_t waitingResends() const;

private:
    struct Request {
        HttpClient::RequestId id = 0;
        bool live = true;
        std::string url;
        Callbacks callbacks;
        int attempts = 0;
        int64_t resendAtMs = -1;  // -1: on its way, not waiting
    };
    void send(uint64_t handle, const std::shared_ptr<Request>& request);
    void onAnswer(uint64_t handle, Request& request, const HttpResponse& response);

    HttpClient& _client;
    int64_t _timeoutMs;
    size_t _maxBytes;
    Resends _resends;
    std::map<uint64_t, std::shared_ptr<Request>> _requests;
    uint64_t _next = 1;
};

}  // namespace rt
