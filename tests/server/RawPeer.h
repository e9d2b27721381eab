// Header only: the test program is made of *Test.cpp files alone.
// A plain TCP connection to the local server from a chosen loopback address (every 127.x.y.z is this
// machine), for tests that need a peer other than 127.0.0.1 or a client that misbehaves on purpose.
// Every read waits at most WAIT_S, so that a server that never answers fails the test, not hangs it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/amf/Value.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/RemotingMessage.h"

namespace qlmtest {

class RawPeer {
public:
    static constexpr int WAIT_S = 60;

    struct Answer {
        int status = 0;  // 0: none came
        std::string body;
    };

    explicit RawPeer(int port, const std::string& from = "127.0.0.1") {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_fd < 0) return;
        timeval wait{WAIT_S, 0};
        ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            ::close(_fd);
            _fd = -1;
        }
    }
    ~RawPeer() {
        if (_fd >= 0) ::close(_fd);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return _fd >= 0; }
    int fd() const { return _fd; }

    bool send(const std::string& bytes) {
        size_t sent = 0;
        while (_fd >= 0 && sent < bytes.size()) {
            ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return _fd >= 0;
    }

    // One answer with a Content-Length (the server's own answers have one).
    Answer read() {
        Answer a;
        std::string got;
        size_t end;
        while ((end = got.find("\r\n\r\n")) == std::string::npos)
            if (!more(got)) return a;
        std::string head = got.substr(0, end);
        std::string body = got.substr(end + 4);
        size_t length = 0;
        for (const char* key : {"\r\nContent-Length:", "\r\ncontent-length:"})
            if (size_t at = head.find(key); at != std::string::npos)
                length = size_t(std::strtoul(head.c_str() + at + std::string(key).size(), nullptr, 10));
        while (body.size() < length)
            if (!more(body)) return a;
        if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12) return a;
        a.status = std::atoi(head.c_str() + 9);
        a.body = body.substr(0, length);
        return a;
    }

    // A POST of `body` (kept alive).
    static std::string post(const std::string& path, const std::string& body,
                            const std::string& type = "application/x-amf") {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // The bytes of one AMF call, with its headers (a "DSId", a "RequestId", ...).
    static std::string amfCall(const std::string& destination, const std::string& operation,
                               std::vector<rt::Value> args, rt::Value headers = rt::Value::object()) {
        rt::RemotingMessage m;
        m.destination = destination;
        m.operation = operation;
        m.messageId = rt::AbstractMessage::newMessageId();
        m.body = rt::Value::array(std::move(args));
        m.headers = std::move(headers);
        rt::AmfPacket packet;
        packet.version = 3;
        packet.bodies.push_back({"null", "/1", rt::Value::array({m.toValue()})});
        rt::Bytes bytes = packet.encode();
        return std::string(bytes.begin(), bytes.end());
    }

    // The message an AMF answer carries (an acknowledge or an error message), or undefined.
    static rt::Value messageOf(const Answer& a) {
        if (a.status != 200) return {};
        try {
            rt::AmfPacket p = rt::AmfPacket::decode(rt::Bytes(a.body.begin(), a.body.end()));
            return p.bodies.empty() ? rt::Value() : p.bodies[0].value;
        } catch (const std::exception&) {
            return {};
        }
    }

private:
    bool more(std::string& into) {
        char chunk[8192];
        ssize_t n = _fd >= 0 ? ::recv(_fd, chunk, sizeof chunk, 0) : -1;
        if (n <= 0) return false;
        into.append(chunk, size_t(n));
        return true;
    }

    int _fd = -1;
};

}  // namespace qlmtest
