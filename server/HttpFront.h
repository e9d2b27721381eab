// The local server's HTTP server: cpp-httplib's routing and request handling over connections that
// this class keeps, so that slow and idle clients cannot hold the workers. A connection waits in one
// poller thread until the head of a request (its line and headers) has arrived whole; only then does
// a worker take it, read the body, answer, and hand the connection back to wait for the next request.
// An idle or trickling connection therefore costs a socket, not a worker.
//
// Bounds: at most `maxConnections` open at once. A new connection beyond the bound takes the place of
// the waiting one (idle, or trickling a request head) least recently active (accepted, or begun a
// request whose head came whole), which is closed, so that clients holding connections cannot keep a
// new one out; only when every open connection is being served is a new one answered
// "503 Service Unavailable" and closed at once.
// A request's head must arrive within `headMs` of its first byte and hold at most `headBytes`; a connection
// with no request begun is closed after the keep-alive time-out (the first request after the read time-out);
// a body must arrive within `bodyMs` of its head, waiting at most the read time-out for each part, and a
// write waits at most the write time-out (set_read_timeout, set_write_timeout, set_keep_alive_timeout and
// set_keep_alive_max_count of httplib::Server apply).
//
// `stop` (httplib's) ends the accepting; `close` then closes every connection kept and joins the
// workers, after the answers they are writing (call it before what the handlers use goes).
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qlmserver {

class HttpFront : public httplib::Server {
public:
    struct Limits {
        int workers = 32;
        int maxConnections = 4096;
        int headMs = 10000;
        int bodyMs = 30000;
        size_t headBytes = size_t(64) << 10;
    };

    explicit HttpFront(Limits limits);
    ~HttpFront() override;
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Lets a burst of new connections wait for their accept instead of for the client's SYN retry
    // (httplib listens with a queue of 5). Call after binding.
    void widenAcceptQueue(int backlog = 1024);

    void close();

    struct Connection;

private:
    bool process_and_close_socket(socket_t sock) override;
    void poll();
    void work();
    void serve(std::unique_ptr<Connection> c);
    void park(std::unique_ptr<Connection> c);  // back to the poller
    static void refuse(int fd);                // a 503 answer and a close
    void wake();

    Limits _limits;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::vector<std::unique_ptr<Connection>> _incoming;  // for the poller
    std::deque<std::unique_ptr<Connection>> _heads;      // for the workers
    int _open = 0;
    int _waiting = 0;     // of those, waiting for a request head (not being served)
    int _evictions = 0;   // waiting ones the poller is to close, taken over by new ones
    uint64_t _ticks = 0;  // orders the connections' activity
    bool _closing = false;
    int _wakeRead = -1, _wakeWrite = -1;
    std::thread _poller;
    std::vector<std::thread> _workers;
};

}  // namespace qlmserver
