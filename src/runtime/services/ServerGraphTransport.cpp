/*
 * Carries Graph requests and logins from `LocalSocialExtension` to a local HTTP server. A Graph
 * request goes out at once when a token is held; otherwise it waits while a single sign-in fetches
 * one, and the whole queue is then sent or failed together. Both the Graph and login hooks share
 * one `State`, so a token from a login also serves later Graph requests. Callbacks hold that state
 * weakly, which lets the transport be destroyed while exchanges are still running.
 */
#include "runtime/services/ServerGraphTransport.h"

#include "runtime/io/Json.h"

#include <algorithm>
#include <set>
#include <vector>

namespace rt {

using GraphResult = SocialExtension::GraphResult;
using Answer = std::function<void(const GraphResult&)>;

namespace {

// The access token of a sign-in answer, or "" when it has none that can travel in a request header
// (visible ASCII only: a line break in it would write headers of its own).
std::string tokenIn(const nlohmann::json& answer) {
    // A missing or non-string token gives "", which callers treat as a malformed answer.
    if (!answer.is_object() || !answer.contains("accessToken") || !answer["accessToken"].is_string())
        return "";
    std::string token = answer["accessToken"].get<std::string>();
    for (unsigned char c : token)
        if (c < 0x21 || c > 0x7e) return "";
    return token;
}

}  // namespace

// Must be owned by a `shared_ptr`, since its methods hand `weak_from_this` to callbacks that can
// outlive it.
struct ServerGraphTransport::State : std::enable_shared_from_this<State> {
    HttpClient& http;
    std::string baseUrl;
    std::string token;
    // True while the sign-in started by `signIn` is running, so that further requests queue up
    // instead of starting another.
    bool signingIn = false;
    std::vector<std::pair<LocalSocialExtension::GraphCall, Answer>> waiting;
    // Exchanges not yet answered, which the destructor has to cancel.
    std::set<HttpClient::RequestId> inFlight;

    // Trailing slashes go because the paths appended later begin with one.
    State(HttpClient& h, std::string url) : http(h), baseUrl(std::move(url)) {
        while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    }

    void request(const LocalSocialExtension::GraphCall& call, Answer answer) {
        if (!token.empty()) return send(call, std::move(answer));
        waiting.emplace_back(call, std::move(answer));
        if (!signingIn) signIn();
    }

    // Sends a request and keeps its id in `inFlight` until the answer comes. `done` runs even when
    // the state is gone, so each callback must check its own weak pointer.
    HttpClient::RequestId track(HttpRequest req, std::function<void(const HttpResponse&)> done) {
        std::weak_ptr<State> weak = weak_from_this();
        // The callback is built before `send` returns the id, so it reads the id through this
        // shared box. It must run after `send` has returned, as the id is filled in and inserted
        // only then.
        auto id = std::make_shared<HttpClient::RequestId>(0);
        *id = http.send(std::move(req), [weak, id, done = std::move(done)](const HttpResponse& r) {
            if (auto self = weak.lock()) self->inFlight.erase(*id);
            done(r);
        });
        inFlight.insert(*id);
        return *id;
    }

    void signIn() {
        signingIn = true;
        HttpRequest req;
        req.method = "POST";
        req.url = baseUrl + "/dev/social/login";
        req.headers = {{"Content-Type", "application/json"}};
        std::string body = "{}";
        req.body.assign(body.begin(), body.end());
        std::weak_ptr<State> weak = weak_from_this();
        track(std::move(req), [weak](const HttpResponse& r) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before any answer is given, so that a request made from inside an answer can
            // start a new sign-in.
            self->signingIn = false;
            std::string got;
            if (r.ok()) {
                try {
                    got = tokenIn(Json::parse(r.text(), "social login answer"));
                } catch (const JsonError&) {
                }
            }
            // Taken out of the member first, because an answer may call `request` and append to
            // `waiting` during the loop.
            auto waiting = std::move(self->waiting);
            self->waiting.clear();
            // Every waiting request fails with the same reason. No token is stored, so the next
            // request tries to sign in again.
            if (got.empty()) {
                std::string why = r.ok() ? "malformed answer" : r.errorMessage;
                for (auto& [call, answer] : waiting)
                    answer(GraphResult{false, Value(), "cannot sign in at the local server: " + why});
                return;
            }
            self->token = got;
            for (auto& [call, answer] : waiting) self->send(call, std::move(answer));
        });
    }

    // Needs a token. The path keeps its version prefix: "/v2.2/me/feed" goes to
    // "/graph/v2.2/me/feed" under the base URL.
    void send(const LocalSocialExtension::GraphCall& call, Answer answer) {
        std::string path = call.path;
        while (!path.empty() && path.front() == '/') path.erase(0, 1);
        std::string method = call.method;
        std::transform(method.begin(), method.end(), method.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        HttpRequest req;
        // Compared in upper case, so "post" counts as POST; any other method goes out as GET.
        req.method = method == "POST" ? "POST" : "GET";
        req.url = baseUrl + "/graph/" + path;
        req.headers = {{"Authorization", "Bearer " + token}};
        if (req.method == "POST") {
            // Null or undefined params become an empty object, so a POST always has a JSON body.
            std::string body = call.params.isNullish() ? "{}" : Json::stringifyValue(call.params);
            req.body.assign(body.begin(), body.end());
            req.headers.emplace_back("Content-Type", "application/json");
        }
        std::weak_ptr<State> weak = weak_from_this();
        // Remembers which token this request used, for the comparison when its answer arrives.
        std::string sentToken = token;
        track(std::move(req), [weak, sentToken, answer = std::move(answer)](const HttpResponse& r) {
            Value response;
            bool parsed = false;
            try {
                // An empty body counts as not parsed, so even a successful status then ends as
                // "malformed graph answer".
                if (!r.body.empty()) {
                    response = Json::parseValue(r.text(), "graph answer");
                    parsed = true;
                }
            } catch (const JsonError&) {
            }
            if (r.ok() && parsed) return answer(GraphResult{true, response, ""});
            std::string error = r.ok() ? "malformed graph answer" : r.errorMessage;
            // Reached only with a failed status. A message in the body replaces the HTTP client's:
            // {"error":{"message":"x"}} gives the error "x", and the parsed body is passed on as
            // well.
            if (parsed) {
                auto json = Json::fromValue(response);
                if (json.is_object() && json.contains("error") && json["error"].is_object()) {
                    const auto& e = json["error"];
                    if (e.contains("message") && e["message"].is_string())
                        error = e["message"].get<std::string>();
                    // Code 190 drops the token, so the next request signs in anew; this one still
                    // fails. The comparison guards a newer token: if two requests went out with T1
                    // and T2 has since replaced it, the second late 190 leaves T2 in place.
                    if (e.contains("code") && e["code"] == 190)
                        if (auto self = weak.lock(); self && self->token == sentToken) self->token.clear();
                }
            }
            answer(GraphResult{false, response, error});
        });
    }
};

ServerGraphTransport::ServerGraphTransport(HttpClient& http, std::string baseUrl)
    : _state(std::make_shared<State>(http, std::move(baseUrl))) {}

ServerGraphTransport::~ServerGraphTransport() {
    // Cancelled exchanges still answer their requests, as failed, on the client's next poll.
    HttpClient& http = _state->http;
    // Copied, and the queue moved out, because the reset below can destroy both. The reset comes
    // before the cancelling so that callbacks find no state. A cancelled sign-in then returns
    // without answering, which is why the waiting requests are answered here. The `HttpClient`
    // must outlive this object.
    auto ids = _state->inFlight;
    auto waiting = std::move(_state->waiting);
    _state.reset();
    for (auto id : ids) http.cancel(id);
    for (auto& [call, answer] : waiting)
        answer(GraphResult{false, Value(), "the local server transport is gone"});
}

// The hook may be kept longer than the transport; it then answers each request as failed at once.
LocalSocialExtension::GraphTransport ServerGraphTransport::transport() {
    std::weak_ptr<State> weak = _state;
    return [weak](const LocalSocialExtension::GraphCall& call, Answer answer) {
        auto self = weak.lock();
        if (!self) return answer(GraphResult{false, Value(), "the local server transport is gone"});
        self->request(call, std::move(answer));
    };
}

void ServerGraphTransport::attach(LocalSocialExtension& social) {
    social.setGraphTransport(transport());
}

// `recall` supplies a remembered user id to sign in with, and `keep` receives the id the server
// returned. Either may be empty.
void ServerGraphTransport::attachLogin(LocalSocialExtension& social, std::function<std::string()> recall,
                                       std::function<void(const std::string& userId)> keep) {
    using LoginResult = SocialExtension::LoginResult;
    using LoginOutcome = SocialExtension::LoginOutcome;
    std::weak_ptr<State> weak = _state;
    social.setLoginTransport(
        [weak, recall, keep](const std::string& permissions, std::function<void(const LoginResult&)> answer) {
            auto self = weak.lock();
            if (!self)
                return answer(LoginResult{LoginOutcome::Failure, "", "the local server transport is gone"});
            HttpRequest req;
            req.method = "POST";
            req.url = self->baseUrl + "/dev/social/login";
            req.headers = {{"Content-Type", "application/json"}};
            Value fields = Value::object({{"permissions", Value(permissions)}});
            // Without a remembered user, "userId" is left out of the body altogether.
            if (std::string user = recall ? recall() : std::string(); !user.empty())
                fields.set("userId", Value(user));
            std::string body = Json::stringifyValue(fields);
            req.body.assign(body.begin(), body.end());
            // Captures `weak` rather than `self`, which would keep the state alive past the
            // transport's destructor.
            self->track(std::move(req), [weak, answer, keep](const HttpResponse& r) {
                // Status 409 is reported as a cancelled login, not a failed one, before the body
                // is looked at.
                if (r.status == 409) return answer(LoginResult{LoginOutcome::Cancel, "", "cancelled"});
                std::string token, user;
                if (r.ok()) {
                    try {
                        auto json = Json::parse(r.text(), "social login answer");
                        token = tokenIn(json);
                        if (json.is_object() && json.contains("userId") && json["userId"].is_string())
                            user = json["userId"].get<std::string>();
                    } catch (const JsonError&) {
                    }
                }
                // A user id is kept only along with a usable token, and before the login is
                // answered.
                if (!token.empty() && !user.empty() && keep) keep(user);
                if (token.empty())
                    return answer(
                        LoginResult{LoginOutcome::Failure, "", r.ok() ? "malformed answer" : r.errorMessage});
                // Lets Graph requests use this login's token without a sign-in of their own. If
                // the state is gone, the login still succeeds.
                if (auto self = weak.lock()) self->token = token;
                answer(LoginResult{LoginOutcome::Success, token, ""});
            });
        });
}

}  // namespace rt
