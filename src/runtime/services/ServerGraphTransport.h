#pragma once

// Sends the social stand-in's graph requests to the local server (`attach` sets the stand-in's graph
// transport). The server knows its own access tokens, not the stand-in's: the first request signs in
// at the server ("/dev/social/login") and later ones carry that token; requests made meanwhile wait for
// it. Each request answers when its HTTP exchange completes (the stand-in then answers on a later
// frame); a server error ({"error": {"message"}}) or a failed exchange answers as a failed request,
// and a token the server no longer knows is dropped so the next request signs in afresh. Requests in
// flight when this object goes answer as failed. GET requests send no parameters. A sign-in answer
// whose token is not visible ASCII (it travels in a header) is a malformed answer.

#include "runtime/net/HttpClient.h"
#include "runtime/services/LocalSocialExtension.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {

class ServerGraphTransport {
public:
    // `http` must outlive this object; `baseUrl` like "http://127.0.0.1:8080".
    ServerGraphTransport(HttpClient& http, std::string baseUrl);
    ~ServerGraphTransport();
    ServerGraphTransport(const ServerGraphTransport&) = delete;
    ServerGraphTransport& operator=(const ServerGraphTransport&) = delete;

    void attach(LocalSocialExtension& social);
    // Lets the stand-in's sign-ins come from the server too ("/dev/social/login" with the permissions):
    // its token is then the server's, which the platform side accepts, and graph requests use it. A
    // 409 answer is a cancel, any other failure a failure. With `recall`, a sign-in names the social user
    // it gives (when not empty), as a device's social app keeps its account; `keep` hears the user of
    // each sign-in.
    void attachLogin(LocalSocialExtension& social, std::function<std::string()> recall = {},
                     std::function<void(const std::string& userId)> keep = {});
    LocalSocialExtension::GraphTransport transport();

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace rt
