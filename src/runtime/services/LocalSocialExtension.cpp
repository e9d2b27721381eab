/*
 * Answers a game's social calls locally, mostly from state held in one object: the token, the
 * granted permissions, canned answers and scripted outcomes. Login fills the token and the grants,
 * and the Graph and dialog calls then check them. Requests are recorded before any check, so
 * refused ones show up in the recordings too. Results are handed to `DeferredCalls` rather than
 * given inside the call, so a caller must not expect the session to be open when `login` returns.
 */
#include "runtime/services/LocalSocialExtension.h"

#include <sstream>

namespace rt {

// "/v2.2/me/feed/" becomes "v2.2/me/feed/", then "me/feed/", then "me/feed". `setGraphAnswer`
// stores its keys through this same function, so both spellings find one answer.
std::string LocalSocialExtension::normalise(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    // The prefix matches only at position 0, so the leading slashes must already be gone. The 5 is
    // the length of "v2.2/".
    if (p.rfind("v2.2/", 0) == 0) p.erase(0, 5);
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p;
}

void LocalSocialExtension::init(const std::string& appId, const std::string&) {
    _appId = appId;
}

// Holds for one login only: `login` clears it once used, and a second call before that replaces
// the first.
void LocalSocialExtension::scriptNextLogin(LoginOutcome outcome, std::string error) {
    _scripted = std::make_pair(outcome, std::move(error));
}

// A scripted outcome comes first, even without a network; next the login transport, if there is a
// network; else success or failure by the network flag alone.
void LocalSocialExtension::login(const std::string& permissions,
                                 std::function<void(const LoginResult&)> done) {
    _loginRequests.push_back(permissions);
    LoginResult result;
    if (!_scripted && _network && _loginTransport) {
        // The transport may answer after this object is gone, so the callback checks `alive`
        // before touching `this`. `calls` is captured as its own reference and must outlive the
        // exchange.
        auto alive = _life.weak();
        DeferredCalls& calls = _calls;
        _loginTransport(permissions,
                        [this, alive, &calls, permissions, done = std::move(done)](const LoginResult& r) {
                            if (!alive) return;
                            // Posted again so that the result arrives on a later frame however the
                            // transport answers. The second `alive` check covers the object going
                            // away between the answer and that frame; `done` is then not called.
                            calls.post([this, alive, permissions, r, done] {
                                if (!alive) return;
                                if (r.outcome == LoginOutcome::Success) {
                                    _token = r.accessToken;
                                    std::istringstream in(permissions);
                                    std::string permission;
                                    // Splits on commas and skips empty pieces: "a,,b" grants "a"
                                    // and "b". Blanks are not trimmed.
                                    while (std::getline(in, permission, ','))
                                        if (!permission.empty()) _granted.insert(permission);
                                }
                                if (done) done(r);
                            });
                        });
        return;
    }
    if (_scripted) {
        result.outcome = _scripted->first;
        result.error = _scripted->second;
        _scripted.reset();
    } else {
        result.outcome = _network ? LoginOutcome::Success : LoginOutcome::Failure;
        if (!_network) result.error = "no network";
    }
    if (result.outcome == LoginOutcome::Success) {
        result.accessToken = "LOCAL-TOKEN-" + std::to_string(++_logins);
        std::istringstream in(permissions);
        std::string permission;
        std::set<std::string> granted;
        while (std::getline(in, permission, ','))
            if (!permission.empty()) granted.insert(permission);
        // Tied to `_life` because it changes members. Token and grants are set before `done`, so
        // the callback already sees an open session.
        _calls.post(_life, [this, result, granted, done = std::move(done)] {
            _token = result.accessToken;
            _granted.insert(granted.begin(), granted.end());
            if (done) done(result);
        });
        return;
    }
    // A failed or cancelled login changes no state and captures no `this`, so it is not tied to
    // `_life`.
    _calls.post([result, done = std::move(done)] {
        if (done) done(result);
    });
}

void LocalSocialExtension::logout() {
    _token.clear();
    _granted.clear();
}

// The first case that applies answers: no session, missing permission, canned answer,
// "me/permissions", transport, made-up id. A canned answer for "me/permissions" therefore wins
// over the generated list.
void LocalSocialExtension::graphRequest(const std::string& path, const std::string& method,
                                        const Value& params, const std::string& permission,
                                        std::function<void(const GraphResult&)> done) {
    GraphCall call{path, method, params, permission};
    _graphCalls.push_back(call);
    // Captures the queue and not `this`, since a transport may hold on to `answer` and call it
    // after this object is gone.
    auto answer = [&calls = _calls, done = std::move(done)](const GraphResult& result) {
        calls.post([result, done] {
            if (done) done(result);
        });
    };
    if (!isSessionOpen()) {
        answer(GraphResult{false, Value(), "no open session"});
        return;
    }
    // An empty permission means the request needs none.
    if (!permission.empty() && !isPermissionGranted(permission)) {
        answer(GraphResult{false, Value(), "permission \"" + permission + "\" not granted"});
        return;
    }
    std::string node = normalise(path);
    if (auto it = _answers.find(node); it != _answers.end()) {
        answer(it->second);
        return;
    }
    if (node == "me/permissions") {
        Value data = Value::array();
        for (const auto& granted : _granted)
            data.push(Value::object({{"permission", Value(granted)}, {"status", Value("granted")}}));
        answer(GraphResult{true, Value::object({{"data", data}}), ""});
        return;
    }
    if (_transport) {
        // The transport gets the path as the caller wrote it; `node` serves only the lookups
        // above.
        _transport(call, answer);
        return;
    }
    answer(GraphResult{true, Value::object({{"id", Value(std::to_string(++_ids))}}), ""});
}

// The outcome is fixed now, so closing the session or changing the cancel flag before the callback
// runs does not alter it.
void LocalSocialExtension::feedDialog(const FeedPost& post, std::function<void(bool)> done) {
    _dialogs.push_back({"feed", post, post.message, ""});
    bool posted = !_dialogsCancelled && isSessionOpen();
    _calls.post([posted, done = std::move(done)] {
        if (done) done(posted);
    });
}

void LocalSocialExtension::requestDialog(const std::string& message, const std::string& title,
                                         std::function<void(bool, const Value&)> done) {
    _dialogs.push_back({"request", {}, message, title});
    bool sent = !_dialogsCancelled && isSessionOpen();
    // `_ids` is shared with the made-up Graph answers: a Graph post answered "1" makes the next
    // sent request "2". A cancelled dialog uses up no id.
    Value result = sent ? Value::object({{"request", Value(std::to_string(++_ids))}}) : Value::null();
    _calls.post([sent, result, done = std::move(done)] {
        if (done) done(sent, result);
    });
}

// Reports only whether a refresh could happen; the grants stay as they are.
void LocalSocialExtension::refreshPermissions(std::function<void(bool)> done) {
    bool ok = isSessionOpen() && _network;
    _calls.post([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

bool LocalSocialExtension::isPermissionGranted(const std::string& permission) const {
    return _granted.count(permission) > 0;
}

void LocalSocialExtension::setPermission(const std::string& permission, bool granted) {
    if (granted)
        _granted.insert(permission);
    else
        _granted.erase(permission);
}

void LocalSocialExtension::requestPublishPermission(const std::string& permission,
                                                    std::function<void(bool)> done) {
    bool granted = isSessionOpen() && !_denyPublish;
    // The decision is made at the call, but the grant is added on the later frame, just before
    // `done`.
    _calls.post(_life, [this, permission, granted, done = std::move(done)] {
        if (granted) _granted.insert(permission);
        if (done) done(granted);
    });
}

}  // namespace rt
