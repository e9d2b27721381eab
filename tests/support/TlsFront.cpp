/*
 * Ends TLS on a loopback port and passes the plain bytes on to another one. The constructor makes
 * an authority and a server certificate signed by it, writes the authority to a file, opens the
 * listener and starts the accepting thread. That thread gives each connection a relay thread,
 * which does the handshake and then copies bytes both ways. All the threads watch the read end of
 * one pipe, so closing its write end in the destructor stops them together.
 */
#include "TlsFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace qlmtest {

namespace {

// Turns a failed OpenSSL step into an exception that carries the oldest error in this thread's
// OpenSSL queue.
void check(bool ok, const char* what) {
    if (ok) return;
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw std::runtime_error(std::string("[TlsFront] ") + what + ": " + text);
}

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key");
    return key;
}

// A certificate for `key`, signed by `issuerKey`; self-signed (an authority) when issuer is null.
CertPtr newCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                       const std::string& subjectAltName) {
    // Kept across calls, so that no two certificates of the process share a serial number: the
    // first front gives its authority 1 and its server certificate 2.
    static long serial = 1;
    CertPtr cert(X509_new(), &X509_free);
    check(cert != nullptr, "certificate");
    X509* x = cert.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extensions added below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    // Valid from an hour ago until a day from now, so a small clock difference does not make it
    // look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Tells the extension code whose keys to use. "hash" is worked out from the public key of `x`,
    // so that key has to be set before, and "keyid" copies the key identifier of the issuer, which
    // is why the authority gets one too.
    X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
    auto add = [&](int nid, const std::string& value) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        check(e != nullptr, "extension");
        X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
    };
    add(NID_subject_key_identifier, "hash");
    if (issuer) {
        add(NID_basic_constraints, "CA:FALSE");
        add(NID_authority_key_identifier, "keyid");
        add(NID_ext_key_usage, "serverAuth");
        add(NID_subject_alt_name, subjectAltName);
    } else {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers every field and extension set above.
    check(X509_sign(x, issuerKey, EVP_sha256()) > 0, "signing");
    return cert;
}

// A send may take only part of the data, so this goes on from where it stopped. False means that
// the connection failed or closed before everything was sent.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

TlsFront::TlsFront(int targetPort, const std::string& certificateHost, const std::filesystem::path& folder)
    : _targetPort(targetPort) {
    signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test program
    KeyPtr caKey = newKey();
    CertPtr ca = newCertificate(caKey.get(), "Quillmere test authority", nullptr, caKey.get(), "");
    in6_addr ip;
    bool isAddress = inet_pton(AF_INET, certificateHost.c_str(), &ip) == 1 ||
                     inet_pton(AF_INET6, certificateHost.c_str(), &ip) == 1;
    KeyPtr key = newKey();
    CertPtr leaf = newCertificate(key.get(), certificateHost, ca.get(), caKey.get(),
                                  (isAddress ? "IP:" : "DNS:") + certificateHost);

    std::filesystem::create_directories(folder);
    _caFile = folder / "authority.pem";
    FILE* out = std::fopen(_caFile.c_str(), "w");
    check(out != nullptr, "authority file");
    PEM_write_X509(out, ca.get());
    std::fclose(out);

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    check(ctx != nullptr, "context");
    _context = std::shared_ptr<void>(ctx, [](void* c) { SSL_CTX_free(static_cast<SSL_CTX*>(c)); });
    // The context takes its own references to the certificate and the key, so both may be released
    // when the constructor returns.
    check(SSL_CTX_use_certificate(ctx, leaf.get()) == 1, "server certificate");
    check(SSL_CTX_use_PrivateKey(ctx, key.get()) == 1, "server key");

    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system choose a free one; getsockname then reads back
    // which it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(_listener, 16) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe2(_stopPipe, O_CLOEXEC) != 0) {
        if (_listener >= 0) ::close(_listener);
        throw std::runtime_error("[TlsFront] cannot listen on loopback");
    }
    _port = ntohs(a.sin_port);
    // Started last, since the loop uses the listener, the pipe and the context, and since an
    // exception thrown earlier then leaves no running thread behind.
    _acceptor = std::thread([this] { acceptLoop(); });
}

TlsFront::~TlsFront() {
    ::close(_stopPipe[1]);  // every thread polls the other end and ends on its hang-up
    // The acceptor is joined first because it is the one thread that adds to `_relays`. After that
    // the list can be walked without the lock.
    _acceptor.join();
    for (auto& t : _relays) t.join();
    ::close(_stopPipe[0]);
    ::close(_listener);
}

void TlsFront::acceptLoop() {
    for (;;) {
        pollfd p[2] = {{_listener, POLLIN, 0}, {_stopPipe[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(_mutex);
        _relays.emplace_back([this, client] { relay(client); });
    }
}

void TlsFront::relay(int client) {
    // A stalled peer cannot hold a relay (and so the destructor) for long.
    timeval limit{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // Each connection has its own SSL object on the shared context.
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_context.get()));
    SSL_set_fd(ssl, client);
    int target = -1;
    // A client that refuses the certificate fails here, before any connection to the target is
    // opened.
    if (SSL_accept(ssl) == 1) {
        target = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(_targetPort));
        bool linked = target >= 0 && ::connect(target, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        char buffer[16384];
        while (linked) {
            pollfd p[3] = {{client, POLLIN, 0}, {target, POLLIN, 0}, {_stopPipe[0], POLLIN, 0}};
            // Bytes that OpenSSL has already decrypted no longer show up on the socket, so polling
            // while some are pending could wait for data that is already here. In that case the
            // client is marked readable by hand and the target waits for the next round.
            if (SSL_pending(ssl) == 0) {
                if (::poll(p, 3, -1) < 0 && errno != EINTR) break;
                if (p[2].revents) break;
            } else {
                p[0].revents = POLLIN;
            }
            if (p[0].revents) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0 || !sendAll(target, buffer, size_t(n))) break;
            }
            if (p[1].revents) {
                ssize_t n = ::read(target, buffer, sizeof buffer);
                if (n <= 0 || SSL_write(ssl, buffer, int(n)) <= 0) break;
            }
        }
    }
    ERR_clear_error();
    // SSL_set_fd leaves the socket with the caller, so freeing the SSL object does not close
    // `client`.
    SSL_free(ssl);
    if (target >= 0) ::close(target);
    ::close(client);
}

}  // namespace qlmtest
