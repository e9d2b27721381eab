#include "support/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace qlmtest {

namespace {

int64_t monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One plain request on a connection of its own. The reported port is already listening, so the
// connection is taken at once and the answer comes when the server's loop serves it.
bool askOnce(int port, int64_t deadline) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answered = false;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        // The list of received calls: it answers on every server and changes nothing it records.
        const char request[] = "GET /control/calls HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(s, request, sizeof request - 1, MSG_NOSIGNAL) == ssize_t(sizeof request - 1)) {
            std::string head;
            while (head.size() < 8) {
                int64_t left = deadline - monotonicMs();
                if (left <= 0) break;
                pollfd p{s, POLLIN, 0};
                int n = ::poll(&p, 1, int(left));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                char buf[64];
                ssize_t r = ::recv(s, buf, sizeof buf, 0);
                if (r <= 0) break;
                head.append(buf, size_t(r));
            }
            answered = head.rfind("HTTP/1.", 0) == 0;
        }
    }
    ::close(s);
    return answered;
}

// The lowest port the system gives an outgoing connection.
int ephemeralLow() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    return range >> low && low > 2048 ? low : 32768;
}

// A port below the ephemeral range that nothing holds now.
int freeKeptPort(std::mt19937& pick) {
    int high = ephemeralLow() - 1;
    std::uniform_int_distribution<int> in(std::max(1024, high - 12000), high);
    for (;;) {
        int port = in(pick);
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) throw std::runtime_error("[test server] no socket for a port check");
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool free = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (free) return port;
    }
}

}  // namespace

rt::LocalServerProcess::Options serverOptions(std::string binary, std::vector<std::string> args) {
    rt::LocalServerProcess::Options o;
    o.binary = std::move(binary);
    o.args = std::move(args);
    o.startTimeoutMs = SERVER_START_BOUND_MS;
    o.stopTimeoutMs = SERVER_STOP_BOUND_MS;
    return o;
}

bool waitUntilAnswering(int port, int boundMs) {
    return askOnce(port, monotonicMs() + boundMs);
}

std::unique_ptr<rt::LocalServerProcess> startServer(rt::LocalServerProcess::Options options) {
    auto server = std::make_unique<rt::LocalServerProcess>(std::move(options));
    if (!waitUntilAnswering(server->port()))
        throw std::runtime_error("[test server] " + server->host() + " reported its port but never answered");
    return server;
}

std::unique_ptr<rt::LocalServerProcess> startServerOnAKeptPort(rt::LocalServerProcess::Options options) {
    std::mt19937 pick(std::random_device{}());
    for (int attempt = 1;; ++attempt) {
        auto o = options;
        o.args.insert(o.args.end(), {"--port", std::to_string(freeKeptPort(pick))});
        try {
            return startServer(std::move(o));
        } catch (const std::runtime_error&) {
            // Another case's server took the port between the check and the start.
            if (attempt == 5) throw;
        }
    }
}

}  // namespace qlmtest
