// HTTP(S) and file: requests on libcurl's multi interface, driven from the frame loop. `send` queues a
// request and returns at once; `poll` moves every transfer on without blocking and then calls the
// progress and completion callbacks of what moved or finished, so callbacks run only inside `poll` and
// may send or cancel requests themselves. No threads.
//
// Each request has its own time-out, measured on the client's clock (the real steady clock, or a manual
// one in tests) and checked by `poll`. TLS peers are verified (certificate and host name) unless a
// request says otherwise, and an https request follows redirects to https addresses only. A failed request
// completes with an error kind: the host cannot be reached, TLS failed, time-out, an HTTP status of 400 or
// more (the body is still delivered), the transfer broke off, a file cannot be read, or the request was
// cancelled. A kept-alive connection is reused only while it has been idle for less than a second.
// Every request completes exactly once, cancelled ones on the next `poll`, unless the client is
// destroyed first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class HttpErrorKind {
    None,
    Connect,     // refused, unreachable, or the host name does not resolve
    Tls,         // handshake or certificate verification failed
    Timeout,     // the request's time-out passed
    HttpStatus,  // the server answered with a status of 400 or more
    Transfer,    // the connection broke off or the answer was malformed
    File,        // a file: URL that cannot be read
    Aborted,     // cancelled by the caller
};

const char* httpErrorKindName(HttpErrorKind kind);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::vector<uint8_t> body;
    int64_t timeoutMs = 30000;  // 0: no time-out
    bool verifyTls = true;
    std::string caFile;  // extra trust anchors for TLS, or empty for the system's
};

struct HttpResponse {
    int status = 0;       // 0 when no HTTP answer came
    HttpHeaders headers;  // names in lower case
    std::vector<uint8_t> body;
    HttpErrorKind error = HttpErrorKind::None;
    std::string errorMessage;
    bool ok() const { return error == HttpErrorKind::None; }
    std::string header(std::string_view name) const;  // "" when absent; `name` in lower case
    std::string text() const { return std::string(body.begin(), body.end()); }
};

class HttpClient {
public:
    using RequestId = uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;
    using Progress = std::function<void(uint64_t loaded, uint64_t total)>;  // total 0 when unknown
    using ClockMs = std::function<int64_t()>;

    explicit HttpClient(ClockMs clock = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId send(HttpRequest request, Completion done, Progress progress = {});
    void cancel(RequestId id);  // completes with Aborted on the next poll; unknown ids are ignored
    void cancelAll();
    // Runs `fn` on the next poll, after that poll's completions: for answers that must not come back
    // inside the call that caused them.
    void post(std::function<void()> fn);

    void poll();
    // Blocks for up to `maxMs` until a transfer has something to do. For tests and tools only: the frame
    // loop calls `poll` alone.
    void wait(int maxMs);

    size_t pending() const;

private:
    struct Transfer;
    void finish(Transfer& t, HttpErrorKind kind, std::string message);

    ClockMs _clock;
    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    std::vector<std::function<void()>> _posted;
    RequestId _nextId = 1;
    bool _polling = false;
};

}  // namespace rt
