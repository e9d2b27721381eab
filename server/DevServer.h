// The local development server: AMF remoting at the game server's and the platform's paths, static
// files from the content folder, and a control endpoint for tests (fault rules and the call log),
// answered to loopback peers only. The answers to state-changing calls are kept in the request journal
// of the data folder (in memory without one). Binds to 127.0.0.1. `stop` (from any thread) releases held
// answers and ends `run`.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Database.h"
#include "FaultInjection.h"
#include "HandlerTable.h"
#include "RequestJournal.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace qlmserver {

class HttpFront;

struct ServerOptions {
    int port = 0;  // 0: a free port
    std::string contentDir;
    std::string dataDir;
};

class DevServer {
public:
    static constexpr const char* GAME_PATH = "/qlm-service/amf";
    static constexpr const char* PLATFORM_PATH = "/p/flex/amf";
    static constexpr const char* PLATFORM_SECURE_PATH = "/p/flex/amf/secure";
    static constexpr size_t MAX_REQUEST_BYTES = size_t(16) << 20;

    static bool isLoopbackPeer(const std::string& address);

    explicit DevServer(ServerOptions options);
    ~DevServer();

    HandlerTable& handlers() { return _handlers; }
    FaultInjection& faults() { return _faults; }
    httplib::Server& http();  // for services that add routes of their own
    // A GET route taken ahead of the static files (add before `run`).
    using GetHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void addGet(std::string path, GetHandler handler) { _gets[std::move(path)] = std::move(handler); }
    // A POST route of the control endpoint (loopback peers only): the request's body in, the answer's
    // text out; a thrown std::exception answers 400 with its message (add before `run`).
    void addControl(const std::string& path, std::function<std::string(const std::string& body)> handler);

    int bind();  // the bound port; throws when the port cannot be had
    void run();  // serves until stop, and returns when no handler runs any more
    void stop();

private:
    void routes();
    void waitFor(int ms);  // returns early when stopping; ms < 0 waits until stopping

    ServerOptions _options;
    std::unique_ptr<HttpFront> _http;
    HandlerTable _handlers;
    FaultInjection _faults;
    std::unique_ptr<Database> _db;
    std::unique_ptr<RequestJournal> _journal;
    std::mutex _mutex;
    std::condition_variable _wake;
    // Content paths asked for since the last clear (GET /control/files), in order.
    std::mutex _filesMutex;
    std::vector<std::string> _files;
    bool _stopping = false;
    std::map<std::string, GetHandler> _gets;
};

}  // namespace qlmserver
