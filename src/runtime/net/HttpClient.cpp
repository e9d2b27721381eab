/*
 * Runs requests as libcurl easy handles on one multi handle. `send` builds a `Transfer` that
 * libcurl's C callbacks fill through a raw pointer while `poll` drives them. `poll` works in fixed
 * stages: let libcurl move, record results, apply cancellations and deadlines, take finished
 * transfers out, and then call user code. `finish` records an outcome and frees the curl handles
 * but calls nobody, so user callbacks can send or cancel without disturbing a loop over
 * `_transfers`.
 */
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace rt {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void curlGlobalInit() {
    static CurlGlobal once;
}

// Folds libcurl's result codes into the kinds callers act on. Codes not listed count as a broken
// transfer, which `HttpTransport` may resend, whereas TLS and file failures are final there.
HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpErrorKind::Connect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpErrorKind::Tls;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpErrorKind::Timeout;
        case CURLE_FILE_COULDNT_READ_FILE:
        case CURLE_READ_ERROR:
            return HttpErrorKind::File;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpErrorKind::Aborted;
        default:
            return HttpErrorKind::Transfer;
    }
}

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const char* httpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::None:
            return "none";
        case HttpErrorKind::Connect:
            return "connect";
        case HttpErrorKind::Tls:
            return "tls";
        case HttpErrorKind::Timeout:
            return "timeout";
        case HttpErrorKind::HttpStatus:
            return "http-status";
        case HttpErrorKind::Transfer:
            return "transfer";
        case HttpErrorKind::File:
            return "file";
        case HttpErrorKind::Aborted:
            return "aborted";
    }
    return "?";
}

std::string HttpResponse::header(std::string_view name) const {
    for (auto& [k, v] : headers)
        if (k == name) return v;
    return {};
}

// The state of one request. libcurl holds raw pointers to this object, its error buffer and its
// request body, so it must stay at one address until the easy handle is cleaned up; `_transfers`
// therefore holds unique_ptrs, which may move while the object stays put.
struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    Completion done;
    Progress progress;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    int64_t deadline = 0;  // 0: none
    bool finished = false;
    bool cancelled = false;
    uint64_t loaded = 0, total = 0;
    // `UINT64_MAX` differs from any real count, so the first `poll` that leaves the transfer
    // unfinished reports progress even if nothing has arrived, as 0 of 0.
    uint64_t reportedLoaded = UINT64_MAX, reportedTotal = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t onBody(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        t->response.body.insert(t->response.body.end(), data, data + size * n);
        return size * n;
    }
    static size_t onHeader(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        std::string line(data, size * n);
        // Without this, a 302 followed by a 200 would show the redirect's `location` among the
        // final headers.
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new answer (after a redirect or a 100)
            return size * n;
        }
        // The split is at the first colon, so values may hold more of them: "Content-Type:
        // text/html" becomes "content-type" and "text/html". Lines with no colon, such as the
        // blank one ending the headers, are skipped.
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 1);
            auto b = value.find_first_not_of(" \t");
            auto e = value.find_last_not_of(" \t\r\n");
            value = b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
            t->response.headers.emplace_back(std::move(name), std::move(value));
        }
        return size * n;
    }
    // Stores the counts and calls no user code, as this runs inside libcurl; `poll` compares them
    // with the reported pair later. A non-zero return makes libcurl break the transfer off with
    // `CURLE_ABORTED_BY_CALLBACK`.
    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(self);
        t->loaded = uint64_t(dlNow);
        t->total = uint64_t(dlTotal);
        return t->cancelled ? 1 : 0;
    }
};

HttpClient::HttpClient(ClockMs clock) : _clock(clock ? std::move(clock) : ClockMs(steadyMs)) {
    curlGlobalInit();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("[HttpClient] curl_multi_init failed");
}

HttpClient::~HttpClient() {
    for (auto& t : _transfers) {
        if (t->easy) {
            curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
            curl_easy_cleanup(t->easy);
        }
        curl_slist_free_all(t->headerList);
    }
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Completion done, Progress progress) {
    auto t = std::make_unique<Transfer>();
    t->id = _nextId++;
    t->request = std::move(request);
    t->done = std::move(done);
    t->progress = std::move(progress);
    // The deadline counts from `send`, not from the connection: with the clock at 1000 and the
    // default 30000 ms, the first `poll` at 31000 or later ends an unfinished request.
    if (t->request.timeoutMs > 0) t->deadline = _clock() + t->request.timeoutMs;
    CURL* e = curl_easy_init();
    if (!e) throw std::runtime_error("[HttpClient] curl_easy_init failed");
    t->easy = e;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A secure request is never continued in the clear: its redirects may lead to https only.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, r.url.starts_with("https:") ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A connection idle for a second or more is not reused: servers close idle connections early
    // (ours after a second), and a request sent on one the server is just closing gets no answer.
    curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, 0L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, r.verifyTls ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, r.verifyTls ? 2L : 0L);
    if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // A body with another method also takes the POST path; `CURLOPT_CUSTOMREQUEST` below then
    // changes just the verb, so a PUT with a body goes out as PUT.
    if (r.method == "POST" || !r.body.empty()) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the body, so it must point into the request
        // held by the Transfer, not into a local.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    }
    if (r.method != "GET" && r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    bool hasExpect = false;
    for (auto& [k, v] : r.headers) {
        t->headerList = curl_slist_append(t->headerList, (k + ": " + v).c_str());
        if (k == "Expect") hasExpect = true;
    }
    // A name with nothing after the colon tells libcurl to leave out its own `Expect:
    // 100-continue`, which can hold a larger body back while it waits for the server's go-ahead. A
    // caller's own "Expect" header is kept.
    if (!hasExpect) t->headerList = curl_slist_append(t->headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_multi_add_handle(static_cast<CURLM*>(_multi), e);
    RequestId id = t->id;
    _transfers.push_back(std::move(t));
    return id;
}

void HttpClient::cancel(RequestId id) {
    for (auto& t : _transfers)
        if (t->id == id && !t->finished) t->cancelled = true;
}

void HttpClient::cancelAll() {
    for (auto& t : _transfers)
        if (!t->finished) t->cancelled = true;
}

void HttpClient::post(std::function<void()> fn) {
    _posted.push_back(std::move(fn));
}

size_t HttpClient::pending() const {
    return size_t(std::count_if(_transfers.begin(), _transfers.end(), [](auto& t) { return !t->finished; }));
}

// Leaves the Transfer in `_transfers` for `poll` to hand out. The header list is freed after the
// easy handle that points to it, and nulling both pointers keeps a later clean-up from freeing
// them twice.
void HttpClient::finish(Transfer& t, HttpErrorKind kind, std::string message) {
    t.finished = true;
    t.response.error = kind;
    t.response.errorMessage = std::move(message);
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
}

void HttpClient::wait(int maxMs) {
    int n = 0;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, maxMs, &n);
}

void HttpClient::poll() {
    if (_polling) throw std::logic_error("[HttpClient] poll called from one of its own callbacks");
    _polling = true;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Copied now, since `finish` removes the easy handle and the message does not survive
        // that.
        CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        t->response.status = int(status);
        // libcurl counts a 404 as a good transfer, so the status is judged here and the body stays
        // in the response. A file: transfer has status 0 and passes as success.
        if (code == CURLE_OK && status >= 400) {
            finish(*t, HttpErrorKind::HttpStatus, "HTTP status " + std::to_string(status));
        } else if (code == CURLE_OK) {
            finish(*t, HttpErrorKind::None, {});
        } else {
            std::string message = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
            finish(*t, t->cancelled ? HttpErrorKind::Aborted : kindOf(code), std::move(message));
        }
    }
    // Deadlines come after finished transfers are recorded, so an answer that completes in the
    // same `poll` as its deadline wins over the time-out.
    int64_t now = _clock();
    for (auto& t : _transfers) {
        if (t->finished) continue;
        if (t->cancelled)
            finish(*t, HttpErrorKind::Aborted, "cancelled");
        else if (t->deadline && now >= t->deadline)
            finish(*t, HttpErrorKind::Timeout,
                   "no answer within " + std::to_string(t->request.timeoutMs) + " ms");
    }
    // Hand out progress and completions last, from a snapshot, so callbacks may send and cancel.
    std::vector<std::unique_ptr<Transfer>> done;
    std::vector<Transfer*> moved;
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        if ((*it)->finished) {
            done.push_back(std::move(*it));
            it = _transfers.erase(it);
        } else {
            if ((*it)->progress &&
                ((*it)->loaded != (*it)->reportedLoaded || (*it)->total != (*it)->reportedTotal))
                moved.push_back(it->get());
            ++it;
        }
    }
    std::vector<std::function<void()>> posted;
    // Swapping takes only what was posted so far; a function posted by a callback below waits for
    // the next `poll`.
    posted.swap(_posted);
    _polling = false;
    std::vector<std::pair<Progress, std::pair<uint64_t, uint64_t>>> reports;
    for (auto* t : moved) {
        t->reportedLoaded = t->loaded;
        t->reportedTotal = t->total;
        reports.push_back({t->progress, {t->loaded, t->total}});
    }
    for (auto& [cb, p] : reports) cb(p.first, p.second);
    for (auto& t : done) {
        // A successful transfer ends with a report of its full body size, even when no total was
        // known; `HttpTransport` relies on it to check its size limit before the completion comes.
        if (t->progress && t->response.ok()) t->progress(t->response.body.size(), t->response.body.size());
        if (t->done) t->done(t->response);
    }
    for (auto& fn : posted) fn();
}

}  // namespace rt
