// A TLS front for tests: accepts TLS connections on a free loopback port and relays each one's bytes
// to a plain loopback port (the development server speaks plain HTTP only). Its certificate is made
// on the spot, issued by a certificate authority of its own for one host name (an IP address such
// as "127.0.0.1" or a DNS name), so that tests can watch the client check the issuer and the name.
// `caFile` holds that authority's certificate in PEM, for a client that is to trust it.
//
// Each connection is relayed on a thread of its own until either side closes; the destructor ends
// them all. A client that gives up during the handshake just closes its connection.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qlmtest {

class TlsFront {
public:
    TlsFront(int targetPort, const std::string& certificateHost, const std::filesystem::path& folder);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    int port() const { return _port; }
    const std::filesystem::path& caFile() const { return _caFile; }

private:
    void acceptLoop();
    void relay(int client);

    int _targetPort;
    int _port = 0;
    int _listener = -1;
    int _stopPipe[2] = {-1, -1};
    std::filesystem::path _caFile;
    std::shared_ptr<void> _context;  // the SSL_CTX
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _relays;
};

}  // namespace qlmtest
