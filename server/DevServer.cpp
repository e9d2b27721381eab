#include "DevServer.h"

#include <httplib.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AmfGateway.h"
#include "HttpFront.h"

namespace qlmserver {

namespace fs = std::filesystem;

bool DevServer::isLoopbackPeer(const std::string& addr) {
    return addr.rfind("127.", 0) == 0 || addr == "::1" || addr == "::ffff:127.0.0.1";
}

namespace {

std::string contentType(const fs::path& p) {
    static const std::map<std::string, std::string> types = {
        {".xml", "application/xml"}, {".json", "application/json"}, {".png", "image/png"},
        {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},       {".zip", "application/zip"},
        {".txt", "text/plain"},      {".html", "text/html"},        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},       {".wav", "audio/wav"},
    };
    auto it = types.find(p.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Shuts the request's connection down before a byte of the answer is written: the client sees the
// connection closed with nothing on it. The socket is found among the process's descriptors by the
// two ends of the connection.
void closeWithoutAnswer(const httplib::Request& req) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return;
    while (dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds)) continue;
        sockaddr_storage peer{}, local{};
        socklen_t peerLen = sizeof peer, localLen = sizeof local;
        if (::getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (portOf(peer) == req.remote_port && portOf(local) == req.local_port) {
            ::shutdown(int(fd), SHUT_RDWR);
            break;
        }
    }
    ::closedir(fds);
}

void answerBroken(httplib::Response& res, const char* type) {
    res.set_chunked_content_provider(type, [](size_t, httplib::DataSink&) { return false; });
}

}  // namespace

DevServer::DevServer(ServerOptions options)
    : _options(std::move(options)), _http(std::make_unique<HttpFront>(HttpFront::Limits{})) {
    if (!_options.dataDir.empty()) _db = std::make_unique<Database>(_options.dataDir);
    _journal = std::make_unique<RequestJournal>(_options.dataDir);
    _handlers.add("*", "echo", [](const Call& c) {
        rt::Value args = rt::Value::array(c.arguments);
        return c.arguments.size() == 1 ? c.arguments[0] : args;
    });
    // A connection kept alive delays shutdown by up to this long. Clients reuse a connection only while
    // it has been idle for less than a second: the second more keeps the server from closing one just
    // as a request is sent on it, even when a loaded machine delays either side.
    _http->set_keep_alive_timeout(2);
    // A client that stops sending or reading mid-request is let go (the head and the body of a request
    // have their own bounds, whatever their pace: see HttpFront). Waiting clients hold no worker, so
    // these need not be short.
    _http->set_read_timeout(5);
    _http->set_write_timeout(5);
    // Without it a reused connection waits on Nagle's algorithm and the peer's delayed ack per answer.
    _http->set_tcp_nodelay(true);
    // Request bodies are held whole in memory before decoding: larger ones are refused (413).
    _http->set_payload_max_length(MAX_REQUEST_BYTES);
    routes();
}

DevServer::~DevServer() {
    stop();
    _http->close();
}

void DevServer::waitFor(int ms) {
    std::unique_lock lock(_mutex);
    if (ms < 0)
        _wake.wait(lock, [this] { return _stopping; });
    else
        _wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopping; });
}

void DevServer::routes() {
    auto amf = [this](const httplib::Request& req, httplib::Response& res) {
        AmfGateway gateway(_handlers, _faults, _db.get(), _journal.get());
        GatewayAnswer a = gateway.handle({reinterpret_cast<const uint8_t*>(req.body.data()), req.body.size()},
                                         req.remote_addr);
        if (a.delayMs > 0) waitFor(a.delayMs);
        switch (a.kind) {
            case GatewayAnswer::Kind::Drop:
                waitFor(-1);
                res.status = 503;
                return;
            case GatewayAnswer::Kind::Close:
                answerBroken(res, "application/x-amf");
                return;
            case GatewayAnswer::Kind::Empty:
                closeWithoutAnswer(req);
                return;
            case GatewayAnswer::Kind::HttpStatus:
                res.status = a.status;
                res.set_content("injected status", "text/plain");
                return;
            case GatewayAnswer::Kind::Answer:
                res.set_content(std::string(a.body.begin(), a.body.end()), "application/x-amf");
                return;
        }
    };
    for (const char* path : {GAME_PATH, PLATFORM_PATH, PLATFORM_SECURE_PATH}) _http->Post(path, amf);

    auto loopbackOnly = [](const httplib::Request& req, httplib::Response& res) {
        if (isLoopbackPeer(req.remote_addr)) return true;
        res.status = 403;
        return false;
    };
    _http->Post("/control/faults", [this, loopbackOnly](const httplib::Request& req, httplib::Response& res) {
        if (!loopbackOnly(req, res)) return;
        std::istringstream lines(req.body);
        std::string line;
        try {
            while (std::getline(lines, line))
                if (!line.empty()) _faults.set(line);
            res.set_content("ok\n", "text/plain");
        } catch (const std::exception& e) {
            res.status = 400;
            res.set_content(std::string(e.what()) + "\n", "text/plain");
        }
    });
    _http->Delete("/control/faults",
                  [this, loopbackOnly](const httplib::Request& req, httplib::Response& res) {
                      if (!loopbackOnly(req, res)) return;
                      _faults.clear();
                      res.set_content("ok\n", "text/plain");
                  });
    _http->Get("/control/calls", [this, loopbackOnly](const httplib::Request& req, httplib::Response& res) {
        if (!loopbackOnly(req, res)) return;
        nlohmann::json list = nlohmann::json::array();
        if (_db)
            for (auto& c : _db->calls())
                list.push_back({{"destination", c.destination}, {"operation", c.operation}});
        res.set_content(list.dump(), "application/json");
    });
    _http->Delete("/control/calls",
                  [this, loopbackOnly](const httplib::Request& req, httplib::Response& res) {
                      if (!loopbackOnly(req, res)) return;
                      if (_db) _db->clearCalls();
                      res.set_content("ok\n", "text/plain");
                  });

    // The content paths asked for, so that tests can tell what came over the network.
    _http->Get("/control/files", [this, loopbackOnly](const httplib::Request& req, httplib::Response& res) {
        if (!loopbackOnly(req, res)) return;
        std::lock_guard lock(_filesMutex);
        res.set_content(nlohmann::json(_files).dump(), "application/json");
    });
    _http->Delete("/control/files",
                  [this, loopbackOnly](const httplib::Request& req, httplib::Response& res) {
                      if (!loopbackOnly(req, res)) return;
                      std::lock_guard lock(_filesMutex);
                      _files.clear();
                      res.set_content("ok\n", "text/plain");
                  });

    // Static files, confined to the content folder (no "..", no symbolic link out of it).
    _http->Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto route = _gets.find(req.path); route != _gets.end()) return route->second(req, res);
        res.status = 404;
        if (_options.contentDir.empty()) return;
        std::string rel = req.matches[1];
        {
            std::lock_guard lock(_filesMutex);
            if (_files.size() < 100000) _files.push_back(rel);
        }
        if (auto rule = _faults.take(req.path)) {
            switch (rule->action) {
                case FaultRule::Action::Drop:
                    waitFor(-1);
                    res.status = 503;
                    return;
                case FaultRule::Action::Close:
                case FaultRule::Action::Lose:
                    res.status = 200;
                    answerBroken(res, "application/octet-stream");
                    return;
                case FaultRule::Action::Empty:
                    closeWithoutAnswer(req);
                    return;
                case FaultRule::Action::Error:
                    res.status = std::atoi(rule->code.c_str());
                    res.set_content("injected status", "text/plain");
                    return;
                case FaultRule::Action::Delay:
                    waitFor(rule->delayMs);
                    break;
            }
        }
        if (rel.find('\0') != std::string::npos) return;
        std::error_code ec;
        fs::path root = fs::canonical(_options.contentDir, ec);
        if (ec) return;
        fs::path file = fs::weakly_canonical(root / fs::path(rel).relative_path(), ec);
        if (ec) return;
        // A logical path that the content compiler versioned (the static pictures that the game
        // names by address) is served through the asset map.
        if (!fs::is_regular_file(file, ec)) {
            std::ifstream mapFile(root / "asset_map.json");
            auto map = nlohmann::json::parse(mapFile, nullptr, false);
            if (map.is_object() && map.contains(rel) && map[rel].is_string())
                file = fs::weakly_canonical(root / fs::path(map[rel].get<std::string>()).relative_path(), ec);
            if (ec) return;
        }
        auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (r != root.end() || !fs::is_regular_file(file, ec)) return;
        // One read of the whole file: a byte at a time is slow in the sanitizer builds that the
        // tests run beside many others.
        auto size = fs::file_size(file, ec);
        std::ifstream in(file, std::ios::binary);
        std::string data(ec ? 0 : static_cast<size_t>(size), '\0');
        if (ec || !in.read(data.data(), static_cast<std::streamsize>(data.size()))) {
            res.status = 500;
            return;
        }
        res.status = 200;
        res.set_content(std::move(data), contentType(file).c_str());
    });
}

void DevServer::addControl(const std::string& path, std::function<std::string(const std::string&)> handler) {
    _http->Post(path, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        if (!isLoopbackPeer(req.remote_addr)) {
            res.status = 403;
            return;
        }
        try {
            res.set_content(handler(req.body), "text/plain");
        } catch (const std::exception& e) {
            res.status = 400;
            res.set_content(std::string(e.what()) + "\n", "text/plain");
        }
    });
}

int DevServer::bind() {
    int port = _options.port == 0 ? _http->bind_to_any_port("127.0.0.1")
                                  : (_http->bind_to_port("127.0.0.1", _options.port) ? _options.port : -1);
    if (port <= 0)
        throw std::runtime_error("[DevServer] cannot bind 127.0.0.1:" + std::to_string(_options.port));
    _http->widenAcceptQueue();
    return port;
}

void DevServer::run() {
    _http->listen_after_bind();
    _http->close();
}

httplib::Server& DevServer::http() {
    return *_http;
}

void DevServer::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _http->stop();
}

}  // namespace qlmserver
