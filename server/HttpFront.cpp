/*
 * Carries connections between three kinds of threads. httplib's pool hands in each accepted
 * socket, one poller thread collects bytes until a request head is whole, and a worker then runs
 * httplib's request handling and parks the connection for the next request. `_incoming` leads to
 * the poller and `_heads` to the workers, both guarded by `_mutex` along with the counts; a byte
 * in a pipe wakes the poller from its wait. `close` must run before the pipe's ends are closed,
 * since it still wakes the poller and joins it.
 */
#include "HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace qlmserver {

namespace {

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int toMs(time_t sec, time_t usec) {
    return int(sec * 1000 + usec / 1000);
}

// Whether `fd` is ready for `events` within `ms`.
bool ready(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, std::max(ms, 0));
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or error on the socket counts as ready too, so that the recv or send that
        // follows reports it.
        return n > 0;
    }
}

bool hasHead(const std::string& buffer) {
    return buffer.find("\r\n\r\n") != std::string::npos || buffer.find("\n\n") != std::string::npos;
}

void address(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                  : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    if (rc != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (a.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

}  // namespace

// Held by one unique_ptr at a time and moved between threads only through lists under `_mutex`, so
// its fields need no lock of their own. It does not close `fd` itself: whoever ends the connection
// must.
struct HttpFront::Connection {
    int fd = -1;
    std::string buffer;    // read and not yet used
    int64_t deadline = 0;  // for the head of the next request, or its first byte
    uint64_t since = 0;    // when it was last active (accepted, or the head of a request came), in ticks
    bool started = false;  // a byte of the next request has come
    size_t served = 0;
};

namespace {

// A connection as httplib reads and writes it: what the poller read first, then the socket.
class ConnectionStream : public httplib::Stream {
public:
    // Reads wait at most `readMs` each and end at `until` (a body may not trickle for ever either).
    ConnectionStream(HttpFront::Connection& c, int readMs, int writeMs, int64_t until)
        : _c(c), _readMs(readMs), _writeMs(writeMs), _until(until) {}

    bool is_readable() const override { return !_c.buffer.empty() || ready(_c.fd, POLLIN, _readMs); }
    bool is_writable() const override { return ready(_c.fd, POLLOUT, _writeMs); }

    ssize_t read(char* ptr, size_t size) override {
        if (!_c.buffer.empty()) {
            size_t n = std::min(size, _c.buffer.size());
            std::copy_n(_c.buffer.data(), n, ptr);
            _c.buffer.erase(0, n);
            return ssize_t(n);
        }
        for (;;) {
            int64_t left = _until - nowMs();
            // The wait is the shorter of the two limits: with 5000 ms for a read and 2000 ms left
            // until `_until`, it waits at most 2000 ms.
            if (left <= 0 || !ready(_c.fd, POLLIN, int(std::min<int64_t>(_readMs, left)))) return -1;
            ssize_t n = ::recv(_c.fd, ptr, size, MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            return n;
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        size_t sent = 0;
        while (sent < size) {
            if (!ready(_c.fd, POLLOUT, _writeMs)) return -1;
            // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE, which would by
            // default end the process.
            ssize_t n = ::send(_c.fd, ptr + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) return -1;
            sent += size_t(n);
        }
        return ssize_t(sent);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(_c.fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(_c.fd, false, ip, port); }
    socket_t socket() const override { return _c.fd; }

private:
    HttpFront::Connection& _c;
    int _readMs, _writeMs;
    int64_t _until;
};

}  // namespace

HttpFront::HttpFront(Limits limits) : _limits(limits) {
    int fds[2];
    // Neither end blocks: the poller can drain the pipe until it is empty, and `wake` cannot hang
    // on a full one.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("[HttpFront] no pipe");
    _wakeRead = fds[0];
    _wakeWrite = fds[1];
    // httplib's own workers only hand each accepted connection over.
    new_task_queue = [] { return new httplib::ThreadPool(2); };
    _poller = std::thread([this] { poll(); });
    for (int i = 0; i < _limits.workers; ++i) _workers.emplace_back([this] { work(); });
}

HttpFront::~HttpFront() {
    close();
    ::close(_wakeRead);
    ::close(_wakeWrite);
}

void HttpFront::wake() {
    char one = 1;
    // A failed write on a full pipe loses nothing, as the bytes already in it wake the poller.
    [[maybe_unused]] ssize_t n = ::write(_wakeWrite, &one, 1);
}

void HttpFront::widenAcceptQueue(int backlog) {
    socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, backlog);
}

void HttpFront::close() {
    {
        std::lock_guard lock(_mutex);
        if (_closing) return;
        // Set under the mutex, so a worker cannot test the flag, miss the notify and then sleep
        // on.
        _closing = true;
    }
    _ready.notify_all();
    wake();
    _poller.join();
    for (auto& w : _workers) w.join();
    // Only after the joins: a worker finishing an answer may still have parked its connection here
    // when the poller was gone.
    for (auto& c : _incoming) ::close(c->fd);
    for (auto& c : _heads) ::close(c->fd);
    _incoming.clear();
    _heads.clear();
}

bool HttpFront::process_and_close_socket(socket_t sock) {
    auto c = std::make_unique<Connection>();
    c->fd = sock;
    c->deadline = nowMs() + toMs(read_timeout_sec_, read_timeout_usec_);
    {
        // Beyond the bound only while a connection waiting for a request can make room (see `poll`).
        std::lock_guard lock(_mutex);
        bool room = _open < _limits.maxConnections;
        // With 3 waiting and 2 evictions pending, one more can be promised. `_open` then stands
        // above the bound until the poller has closed the evicted connection.
        if (!room && _waiting > _evictions) {
            ++_evictions;
            room = true;
        }
        if (!_closing && room) {
            c->since = ++_ticks;
            ++_open;
            ++_waiting;
            _incoming.push_back(std::move(c));
        }
    }
    // Still set only when it was not moved into `_incoming`. Once moved it belongs to the poller,
    // which may already be using it.
    if (c) {
        refuse(sock);
        return false;
    }
    wake();
    return true;
}

void HttpFront::refuse(int fd) {
    static constexpr char BUSY[] =
        "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Type: text/plain\r\n"
        "Content-Length: 29\r\n\r\ntoo many connections, retry\r\n";
    // Sent without the terminating NUL, and without waiting, so a slow client cannot hold up
    // httplib's pool.
    [[maybe_unused]] ssize_t n = ::send(fd, BUSY, sizeof BUSY - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

void HttpFront::park(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(_mutex);
        // `_open` stays as it is, since a connection being served still counts as open; `since`
        // keeps the tick of its last request head.
        ++_waiting;
        _incoming.push_back(std::move(c));
    }
    wake();
}

void HttpFront::poll() {
    std::vector<std::unique_ptr<Connection>> waiting;
    std::vector<pollfd> fds;
    // Takes `_mutex` itself, so it must not be called with the lock held. The caller takes the
    // connection out of `waiting`.
    auto drop = [this](Connection& c) {
        ::shutdown(c.fd, SHUT_RDWR);
        ::close(c.fd);
        std::lock_guard lock(_mutex);
        --_open;
        --_waiting;
    };
    for (;;) {
        int evictions;
        {
            std::lock_guard lock(_mutex);
            if (_closing) break;
            for (auto& c : _incoming) waiting.push_back(std::move(c));
            _incoming.clear();
            evictions = _evictions;
            _evictions = 0;
        }
        // Beyond the bound, the connections least recently active make room for the newer ones:
        // idle and trickling clients cannot keep a normal call out.
        for (; evictions > 0 && !waiting.empty(); --evictions) {
            auto oldest = std::min_element(waiting.begin(), waiting.end(),
                                           [](const auto& a, const auto& b) { return a->since < b->since; });
            drop(**oldest);
            waiting.erase(oldest);
        }
        int64_t now = nowMs();
        int timeout = 1000;
        fds.assign(1, pollfd{_wakeRead, POLLIN, 0});
        for (auto& c : waiting) {
            fds.push_back({c->fd, POLLIN, 0});
            // Ends as the nearest deadline, at most 1000 ms: with deadlines 400 and 2500 ms away
            // the timeout goes from 1000 to 400 and stays there.
            timeout = int(std::clamp<int64_t>(c->deadline - now, 0, timeout));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char sink[256];
            while (::read(_wakeRead, sink, sizeof sink) > 0) {
            }
        }
        now = nowMs();
        std::vector<std::unique_ptr<Connection>> still;
        for (size_t i = 0; i < waiting.size(); ++i) {
            auto& c = waiting[i];
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                char chunk[16384];
                ssize_t n = ::recv(c->fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    drop(*c);
                    continue;
                }
                if (n > 0) {
                    c->buffer.append(chunk, size_t(n));
                    // Only the first byte sets this deadline; later ones do not extend it.
                    if (!c->started) {
                        c->started = true;
                        c->deadline = now + _limits.headMs;
                    }
                }
            }
            // Looked at even when nothing new came: a parked connection may already hold the whole
            // next head in its buffer.
            if (hasHead(c->buffer)) {
                {
                    std::lock_guard lock(_mutex);
                    --_waiting;
                    c->since = ++_ticks;
                    _heads.push_back(std::move(c));
                }
                _ready.notify_one();
            } else if (c->buffer.size() > _limits.headBytes || now >= c->deadline) {
                drop(*c);
            } else {
                still.push_back(std::move(c));
            }
        }
        waiting = std::move(still);
    }
    // No other list holds these connections, so `close` cannot reach them.
    for (auto& c : waiting) ::close(c->fd);
}

void HttpFront::work() {
    for (;;) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(_mutex);
            _ready.wait(lock, [this] { return _closing || !_heads.empty(); });
            // Heads still queued are left unanswered; `close` closes their sockets.
            if (_closing) return;
            c = std::move(_heads.front());
            _heads.pop_front();
        }
        serve(std::move(c));
    }
}

void HttpFront::serve(std::unique_ptr<Connection> c) {
    ConnectionStream stream(*c, toMs(read_timeout_sec_, read_timeout_usec_),
                            toMs(write_timeout_sec_, write_timeout_usec_), nowMs() + _limits.bodyMs);
    // With a maximum of 5, `served` is 4 at the fifth request, which is then the last on this
    // connection.
    bool last = c->served + 1 >= keep_alive_max_count_;
    bool closed = false;
    bool ok = process_request(stream, last, closed, [](httplib::Request&) {});
    if (ok && !closed && !last) {
        ++c->served;
        // Bytes left over after this request are the start of the next, which then gets the head
        // deadline instead of the keep-alive one.
        c->started = !c->buffer.empty();
        c->deadline = nowMs() + (c->started ? _limits.headMs : int64_t(keep_alive_timeout_sec_) * 1000);
        park(std::move(c));
        return;
    }
    ::shutdown(c->fd, SHUT_RDWR);
    ::close(c->fd);
    std::lock_guard lock(_mutex);
    // `_waiting` was already lowered when the poller handed the connection over.
    --_open;
}

}  // namespace qlmserver
