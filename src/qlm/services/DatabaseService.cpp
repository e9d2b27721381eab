/*
 * Carries game-server calls from sending to settlement, with the pending map as the shared state.
 * A call is checked, sent and filed under its token; a result or fault event takes it out again
 * and either settles it or puts it in the retry list, which the frame ticker empties. Results pass
 * through a fixed series of gates (date, status, session, version, error code) before the
 * callback, and faults are sorted by whether the server may have acted. Popups and reloads are
 * joined by flags, so that one closing popup can serve several failures. Hooks must be set before
 * init, which reads the platform, and init must come before update or any call.
 */
#include "qlm/services/DatabaseService.h"

#include <ctime>
#include <stdexcept>

#include "com/tarnwick/conf/GameConfigDispatcher.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/QLMLogger.h"
#include "qlm/enums/ErrorCode.h"
#include "qlm/events/DatabaseOperationEvent.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/services/GameOperations.h"
#include "runtime/remoting/ChannelEvent.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemotingMessage.h"
#include "runtime/remoting/ResultEvent.h"

namespace qlm::services {

using enums::ErrorCode;
using events::DatabaseOperationEvent;
using events::DatabaseServiceErrorEvent;
using tarnwick::utils::ExtendedTimer;
using tarnwick::utils::TimerEvent;

// Read on each update that names no host, so a change takes effect with the next such update.
std::string DatabaseService::DEFAULT_BACKEND_HOST = "game.quillmere.example";

namespace {

void trace(const std::string& text) {
    QLMConfig::traceString(text);
}

// Gives UTC with milliseconds, for the trace only: 1500 ms becomes 1970-01-01T00:00:01.500Z.
std::string formatDate(rt::Date d) {
    auto ms = static_cast<long long>(d.ms);
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(((ms % 1000) + 1000) % 1000));
    return buf;
}

}  // namespace

DatabaseService::DatabaseService()
    : Singleton("[Error : DatabaseService] Can not instantiate singleton DatabaseService.") {}

DatabaseService::~DatabaseService() = default;

// A missing hook and an empty word both count as FACEBOOK, so isMobile is false until the shell
// installs a platform hook.
std::string DatabaseService::platform() const {
    std::string p = _hooks.platform ? _hooks.platform() : std::string();
    return p.empty() ? "FACEBOOK" : p;
}

bool DatabaseService::isMobile() const {
    std::string p = platform();
    return p == "IOS" || p == "ANDROID" || p == "AMAZON";
}

void DatabaseService::init(RemoteEndpoint& remote, tarnwick::core::FrameTicker* ticker) {
    persist::registerRecordAliases();
    _remote = &remote;
    _ticker = ticker ? ticker : &tarnwick::core::FrameTicker::current();
    // The retry count is fixed here: 10 / 0.5 = 20 on mobile, 3 elsewhere. That is about ten
    // seconds of waiting between attempts on mobile and 1.5 seconds elsewhere, not counting the
    // attempts themselves. Hooks set after this point no longer change it.
    _numRetries = isMobile() ? static_cast<int>(10 / RETRY_TIME) : DEFAULT_NUM_RETRIES;
    _pending.clear();
    _retries.clear();
    _subs.clear();
    _subs.push_back(remote.addEventListener(rt::ResultEvent::RESULT, [this](rt::Event& e) {
        auto& r = static_cast<rt::ResultEvent&>(e);
        onResult(r.token(), r.result());
    }));
    _subs.push_back(remote.addEventListener(rt::FaultEvent::FAULT, [this](rt::Event& e) {
        auto& f = static_cast<rt::FaultEvent&>(e);
        onFault(f.token(), f.fault());
    }));
    _subs.push_back(
        remote.addEventListener(rt::ChannelFaultEvent::FAULT, [](rt::Event&) { trace("CHANNEL FAULT"); }));
    _subs.push_back(remote.addEventListener(rt::ChannelEvent::DISCONNECT,
                                            [](rt::Event&) { trace("CHANNEL DISCONNECTED"); }));
    // Retries have no timer of their own; each frame looks for the ones that are due.
    _frameSub = _ticker->onFrame([this] { runDueRetries(); });

    _keepAliveTimer = std::make_unique<ExtendedTimer>(KEEP_ALIVE_DELAY, 0, _ticker);
    _messageTimer = std::make_unique<ExtendedTimer>(MESSAGE_DELAY, 0, _ticker);
    _subs.push_back(
        _keepAliveTimer->addEventListener(TimerEvent::TIMER, [this](rt::Event&) { keepAlive(); }));
    _subs.push_back(
        _messageTimer->addEventListener(TimerEvent::TIMER, [this](rt::Event&) { updateMessageCount(); }));
    _keepAliveTimer->start();
    _messageTimer->start();
    _timersRunning = true;
}

namespace {
// The host of "host:port" or "[v6]:port"; a host without a port (or a bare IPv6 address) as given.
std::string withoutPort(const std::string& host) {
    // A bracketed IPv6 address holds colons itself, so the cut is made at the bracket:
    // "[::1]:8080" gives "[::1]".
    if (host.starts_with('[')) {
        size_t close = host.find(']');
        return close == std::string::npos ? host : host.substr(0, close + 1);
    }
    // Exactly one colon marks a port, so "host:8080" gives "host". A second colon means a bare
    // IPv6 address, where cutting at the first would destroy the address.
    size_t colon = host.find(':');
    if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) return host;
    return host.substr(0, colon);
}
}  // namespace

// Only the secure address drops the port given in the settings. With "host:8080" the channels are
// https on host:47115 and http on host:8080, both with SERVICE_PATH, and the secure one is listed
// first.
void DatabaseService::update(const rt::Value& settings) {
    const rt::Value& given = settings.get("backend_host");
    _host = given.isString() && !given.asString().empty() ? given.asString() : DEFAULT_BACKEND_HOST;
    // The secure channel has a port of its own: it replaces one the host carries.
    std::string secure = "https://" + withoutPort(_host) + ":" + std::to_string(SECURE_BACKEND_PORT) +
                         std::string(SERVICE_PATH);
    std::string plain = "http://" + _host + std::string(SERVICE_PATH);
    if (!_remote) throw std::logic_error("[DatabaseService] update before init");
    _remote->setChannels({{"secure-qlm-amf", secure}, {"qlm-amf", plain}});
    trace("[DatabaseService] Updated channelset with '" + secure + "' and '" + plain + "'.");
}

void DatabaseService::call(const std::string& name, DatabaseCallback callback, std::vector<rt::Value> args) {
    trace("[DatabaseService] sending operation: " + name);
    // Both checks throw before anything is sent or filed, so a misspelt operation name fails at
    // the caller and leaves no pending entry.
    if (!_remote) throw std::logic_error("[DatabaseService] " + name + " sent before init");
    if (!_remote->hasOperation(name))
        throw std::invalid_argument("[DatabaseService] RemoteObject does not have method: " + name);
    // One request id per logical call; every re-send of the operation repeats it.
    auto op = std::make_shared<DatabaseOperation>(
        DatabaseOperation{name, std::move(args), rt::AbstractMessage::newMessageId()});
    send(Pending{std::move(callback), op, _numRetries});
}

// The entry is filed only after the endpoint's send returns, so the endpoint must raise the result
// or fault later; one raised inside send would find no entry.
void DatabaseService::send(Pending call) {
    const DatabaseOperation& op = *call.operation;
    rt::AsyncTokenPtr token = _remote->send(op.name, op.arguments, op.requestId);
    // The map is keyed by the token's address and also holds the token itself. This keeps the
    // token alive, so its address cannot be reused by another call while the entry exists.
    _pending[token.get()] = {token, std::move(call)};
}

void DatabaseService::resend(Pending call) {
    if (!_remote)
        throw std::logic_error("[DatabaseService] " + call.operation->name + " re-sent before init");
    // Operation and retry count are copied out first because the call is moved into send, and the
    // event still needs them. The event follows the send, so its listeners find the call already
    // pending.
    DatabaseOperationPtr operation = call.operation;
    int retries = call.retriesLeft;
    send(std::move(call));
    DatabaseOperationEvent e(DatabaseOperationEvent::OPERATION_REATTEMPTED, operation, operation, retries);
    dispatchEvent(e);
}

void DatabaseService::sendPreviousOperation(const DatabaseOperationPtr& operation, DatabaseCallback callback,
                                            int retries) {
    resend(Pending{std::move(callback), operation, retries});
}

// The one place where a retry is used up. A call that starts with 3 is therefore sent at most 4
// times by the link. A retry scheduled at 1000 ms is due at 1500 ms and leaves with the first
// frame at or after that.
void DatabaseService::scheduleRetry(Pending call) {
    call.retriesLeft -= 1;
    _retries.push_back({_ticker->nowMs() + RETRY_TIME * 1000, std::move(call)});
}

void DatabaseService::runDueRetries() {
    if (_retries.empty()) return;
    double now = _ticker->nowMs();
    // Due calls are first taken out of the list and only then sent. Sending raises an event whose
    // listeners may schedule or send more, which must not disturb the loop over _retries.
    std::vector<Pending> due;
    for (auto it = _retries.begin(); it != _retries.end();) {
        if (it->dueMs <= now) {
            due.push_back(std::move(it->call));
            it = _retries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) resend(std::move(p));
}

// The bare form is tested first; only an object that is not itself a status record is searched for
// an "error" record. Any other value, such as a date, gives none.
std::optional<persist::ErrorCodeCase> DatabaseService::statusOf(const rt::Value& result) {
    if (rt::isRecord<persist::ErrorCodeCase>(result)) return rt::fromValue<persist::ErrorCodeCase>(result);
    if (result.isObject() && rt::isRecord<persist::ErrorCodeCase>(result.get("error")))
        return rt::fromValue<persist::ErrorCodeCase>(result.get("error"));
    return std::nullopt;
}

// An empty string can mean no status or a status with an empty code; use statusOf where the
// difference matters.
std::string DatabaseService::errorCodeOf(const rt::Value& result) {
    auto status = statusOf(result);
    return status ? status->errorCode : std::string();
}

// Pushes the next message poll a full MESSAGE_DELAY away, so a stream of results keeps postponing
// it.
void DatabaseService::restartMessageTimer() {
    if (!_messageTimer) return;
    _messageTimer->stop();
    _messageTimer->reset();
    _messageTimer->start();
}

void DatabaseService::onResult(const rt::AsyncTokenPtr& token, const rt::Value& result) {
    // Comes before the session check, because sessionExpired stops this timer and must have the
    // last word on it.
    restartMessageTimer();
    auto it = _pending.find(token.get());
    if (it == _pending.end()) {
        trace("[DatabaseService] Result for a call that is no longer pending: " + token->operationName());
        return;
    }
    // The call leaves the map before any listener or callback runs. They may send new calls and so
    // change the map, and a second result for the same token is then only traced.
    Pending call = std::move(it->second.second);
    _pending.erase(it);
    // Announced before the result is judged, so listeners hear it for refusals and expired
    // sessions too.
    DatabaseOperationEvent responded(DatabaseOperationEvent::OPERATION_RESPONDED, call.operation, nullptr,
                                     call.retriesLeft);
    dispatchEvent(responded);
    const std::string& name = call.operation->name;

    // A date has no room for a status record, so it goes to the callback without the session,
    // version and error checks.
    if (result.isDate()) {
        trace("[DatabaseService] Result from " + name + " is Date: " + formatDate(result.asDate()));
        finish(call, result);
        return;
    }
    std::optional<persist::ErrorCodeCase> status = statusOf(result);
    // Tells the two forms apart for an empty code: inside an envelope it counts as success, while
    // a bare record with an empty code is handled as an error.
    bool envelope = status && !rt::isRecord<persist::ErrorCodeCase>(result);
    if (!status) {
        // No status at all: outside the protocol. Whether a state-changing call was acted on is then
        // unknown, as when its answer is lost; otherwise it counts as an unknown error.
        trace("[DatabaseService] Result from " + name + " carries no status");
        if (GameOperations::changesState(name)) {
            answerLost(call);
            return;
        }
        // This status drives only the popup. The callback still receives the result as it came,
        // for which errorCodeOf gives an empty string.
        status = persist::ErrorCodeCase{std::string(ErrorCode::UNKNOWN), "", {}, ""};
    }
    const std::string code = status->errorCode;
    // An expired session ends the call without its callback; listeners of SESSION_EXPIRED take
    // over. It is tested before the version, so an expired session is reported as such even when
    // the versions differ.
    if (ErrorCode::isSessionExpired(code)) {
        sessionExpired(code, call.operation);
        return;
    }
    if (!versionPasses(*status, name)) {
        showOutOfDatePopup();
        return;
    }
    // Any other code is the server's answer, and final: a refusal is not re-sent.
    if (code != ErrorCode::NONE && !(envelope && code.empty())) {
        std::string specifics;
        for (auto& s : status->errorSpecifics) specifics += (specifics.empty() ? "" : ", ") + s.toString();
        trace("[DatabaseService] error code: " + code + ", message: " + status->errorMsg +
              ", specifics: " + specifics);
        // The popup is requested before the callback runs, and the callback gets the refusal as
        // well, so callers must check the code themselves.
        handleError(code, call.operation);
    }
    finish(call, result);
}

void DatabaseService::finish(Pending& call, const rt::Value& result) {
    if (!call.callback) {
        trace("[DatabaseService] Null callback for " + call.operation->name);
        return;
    }
    DatabaseCallback callback = std::move(call.callback);
    callback(result, *call.operation);
}

// Builds the failure in the form the operation normally answers with, so a caller's usual reading
// of the result, bare or through "error", finds the code.
rt::Value DatabaseService::unknownFailure(const DatabaseOperation& operation, const rt::Fault& fault) const {
    rt::Value record =
        rt::toValue(persist::ErrorCodeCase{std::string(ErrorCode::UNKNOWN), fault.faultString, {}, ""});
    if (GameOperations::answersBareStatus(operation.name)) return record;
    rt::Value envelope = rt::Value::object();
    envelope.set("error", record);
    return envelope;
}

void DatabaseService::onFault(const rt::AsyncTokenPtr& token, const rt::Fault& fault) {
    trace("[DatabaseService] fault: " + fault.message());
    auto it = _pending.find(token.get());
    if (it == _pending.end()) return;
    Pending call = std::move(it->second.second);
    _pending.erase(it);
    const std::string& root = fault.rootCauseCode();
    // A fault the server answered is final: it did not act on the call, and a re-send would not help.
    bool answered = fault.faultCode != rt::Fault::CLIENT_ERROR_MESSAGE_SEND;
    // In these cases no connection was made, so this attempt cannot have reached the server. Other
    // unanswered faults leave that open and set mayHaveActed, which travels with the call through
    // its retries: one time-out followed by failed connects still counts as possibly acted on.
    bool connection =
        !answered && (root == rt::Fault::CHANNEL_CONNECT_FAILED || root == rt::Fault::CHANNEL_SECURITY_ERROR);
    // A call that failed on its way (time-out, broken connection, bad answer) may have been acted on.
    if (!answered && !connection) call.mayHaveActed = true;
    if (!answered) {
        bool tracked = connection && static_cast<bool>(_hooks.trackConnectionLost);
        // On mobile the connection-lost screen hears of each failed connect, while the link goes
        // on retrying. Elsewhere it is told once, when no retries are left.
        if (tracked && isMobile())
            _hooks.trackConnectionLost(call.operation, call.callback, call.retriesLeft);
        if (call.retriesLeft > 0) {
            scheduleRetry(std::move(call));
            return;
        }
        // From here the screen holds the call, so the link raises no responded event and does not
        // call the callback.
        if (tracked) {
            // The connection-lost screen re-sends it (same request id); the callback waits for that.
            if (!isMobile()) _hooks.trackConnectionLost(call.operation, call.callback, call.retriesLeft);
            return;
        }
    }
    // The call ends here, without an answer: whoever follows it (the connection-lost screen, which
    // took it on an earlier attempt) lets it go, as it does on an answer.
    DatabaseOperationEvent ended(DatabaseOperationEvent::OPERATION_RESPONDED, call.operation, nullptr,
                                 call.retriesLeft);
    dispatchEvent(ended);
    if (!connection) {
        QLMLogger::instance().logInteraction("[Server Response Fault]: " + fault.message());
        QLMLogger::instance().sendLogToServer();
    }
    // Also reached when the server refused this attempt but an earlier one timed out: the refusal
    // says nothing about the earlier attempt, so a state-changing call still ends in a reload.
    if (call.mayHaveActed && GameOperations::changesState(call.operation->name)) {
        answerLost(call);
        return;
    }
    // Refused, failed before reaching the server, or only a question: the caller hears of it now.
    if (call.callback) {
        DatabaseCallback callback = std::move(call.callback);
        callback(unknownFailure(*call.operation, fault), *call.operation);
    }
}

// Takes the place of the callback: the caller must not undo a change that the server may have
// kept.
void DatabaseService::answerLost(const Pending& call) {
    trace("[DatabaseService] The answer to " + call.operation->name +
          " was lost; the player is reloaded from the server.");
    QLMLogger::instance().logInteraction("[DatabaseService] answer lost: " + call.operation->name);
    // The error popup first; the reload when it closes (at once when none can show).
    _reloadWhenErrorCloses = true;
    handleError(std::string(ErrorCode::UNKNOWN), call.operation);
    // Reloads at once only if no popup is open and the flag still stands. If the popup closed
    // while it was being shown, its handler has already reloaded and cleared the flag. If an
    // earlier error's popup is open, closing that one does the reload, so several lost answers
    // share it.
    if (!_errorPopupOpen && _reloadWhenErrorCloses) reloadPlayer();
}

void DatabaseService::reloadPlayer() {
    // Cleared first, so the request is used up even when there is no player to reload.
    _reloadWhenErrorCloses = false;
    if (!(_hooks.hasPlayer && _hooks.hasPlayer())) return;
    if (_hooks.reloadPlayer)
        _hooks.reloadPlayer();
    else if (_hooks.reloadGame)
        _hooks.reloadGame();
}

// Operations whose name starts with "login" pass with any version, and an unknown version on
// either side passes too. Otherwise the strings must be equal: "1.2" does not match "1.2.0".
bool DatabaseService::versionPasses(const persist::ErrorCodeCase& record, const std::string& name) const {
    if (name.rfind("login", 0) == 0) return true;
    if (record.version.empty() || QLMConfig::SERVER_VERSION.empty()) return true;
    return record.version == QLMConfig::SERVER_VERSION;
}

void DatabaseService::showOutOfDatePopup() {
    if (!_popups || _outOfDateOpen) return;
    // Stays set until the button is pressed, so further results with a wrong version open no
    // second popup.
    _outOfDateOpen = true;
    auto life = _life.weak();
    _popups->showOutOfDatePopup(std::string(OUT_OF_DATE_TITLE), std::string(OUT_OF_DATE_MESSAGE),
                                std::string(OUT_OF_DATE_BUTTON), [this, life] {
                                    if (!life) return;
                                    _outOfDateOpen = false;
                                    if (_hooks.reloadGame) _hooks.reloadGame();
                                });
}

// While a popup is open, a further code is only traced. The text is looked up by prefix and code,
// for example ERROR_UNKNOWN.
void DatabaseService::handleError(const std::string& code, const DatabaseOperationPtr&) {
    trace("[DatabaseService : Error] " + code);
    if (_errorPopupOpen || !_popups) return;
    auto& loc = tarnwick::utils::Localization::instance();
    // Set before the presenter is called, so a popup that closes at once leaves the flag false.
    // The life token lets the button do nothing if the link is gone by then.
    _errorPopupOpen = true;
    auto life = _life.weak();
    _popups->showErrorPopup(loc.getString("OOPS"), loc.getString(std::string(ERROR_LOC_PREFIX) + code),
                            [this, life] {
                                if (!life) return;
                                _errorPopupOpen = false;
                                if (_reloadWhenErrorCloses) reloadPlayer();
                            });
}

void DatabaseService::sessionExpired(const std::string& code, const DatabaseOperationPtr& operation) {
    // The event is a toggle, so it is sent only when full screen is on; otherwise it would switch
    // it on.
    if (_hooks.isFullScreen && _hooks.isFullScreen())
        tarnwick::conf::GameConfigDispatcher::instance().dispatchEventWith(
            tarnwick::conf::GameConfigEvent::FULLSCREEN_TOGGLE);
    DatabaseServiceErrorEvent e(DatabaseServiceErrorEvent::SESSION_EXPIRED, code, operation);
    dispatchEvent(e);
    if (_keepAliveTimer) _keepAliveTimer->stop();
    if (_messageTimer) _messageTimer->stop();
    _timersRunning = false;
}

void DatabaseService::keepAlive() {
    if (!(_hooks.hasPlayer && _hooks.hasPlayer())) return;
    auto life = _life.weak();
    // The answer may arrive after the link is gone, so the life token is tested before any member
    // is used. Only a result with the code NONE is stored; a failure leaves the stored
    // requirements as they were.
    call("getStaffingRequirements", [this, life](const rt::Value& result) {
        if (!life || errorCodeOf(result) != ErrorCode::NONE) return;
        if (_hooks.storeStaffingRequirements) _hooks.storeStaffingRequirements(result.get("data"));
    });
    if (_hooks.platformKeepAlive) _hooks.platformKeepAlive();
}

// Polls only for a player with a social id; a missing hook counts as no.
void DatabaseService::updateMessageCount() {
    if (!(_hooks.hasPlayer && _hooks.hasPlayer())) return;
    if (!(_hooks.playerHasSocialId && _hooks.playerHasSocialId())) return;
    if (_hooks.checkForMessages) _hooks.checkForMessages();
}

// The name goes into the path unchanged, without folder or extension: "star" gives
// "/icons/star.png" under the static content address.
std::string DatabaseService::iconImageUrl(const std::string& name) {
    return QLMConstants::STATIC_CONTENT_URL + "/icons/" + name + ".png";
}

}  // namespace qlm::services
