#pragma once

// The batch loader's way to fetch http and https addresses: GET requests on an `HttpClient`. A request
// cancelled here reports nothing more (the client's own "aborted" completion is swallowed). A body
// larger than the bound is cancelled and fails. Failures name the error kind and, for a status of 400
// or more, the status.

#include "runtime/net/HttpClient.h"
#include "runtime/net/LoadTransport.h"

#include <cstddef>
#include <map>
#include <memory>

namespace rt {

class HttpTransport : public LoadTransport {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{256} << 20;

    explicit HttpTransport(HttpClient& client, int64_t timeoutMs = 30000, size_t maxBytes = DEFAULT_MAX_BYTES)
        : _client(client), _timeoutMs(timeoutMs), _maxBytes(maxBytes) {}
    ~HttpTransport() override;

    uint64_t start(const std::string& url, Callbacks callbacks) override;
    void cancel(uint64_t handle) override;
    void poll() override { _client.poll(); }

private:
    struct Request {
        HttpClient::RequestId id = 0;
        bool live = true;
        Callbacks callbacks;
    };
    HttpClient& _client;
    int64_t _timeoutMs;
    size_t _maxBytes;
    std::map<uint64_t, std::shared_ptr<Request>> _requests;
    uint64_t _next = 1;
};

}  // namespace rt
