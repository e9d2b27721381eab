// The one link between the game and its game server. Every call goes out as a named operation with
// its arguments and a request id of its own through the remoting client; the link keeps each pending
// call (callback, operation, retries left) under its send token, recognises an expired session and an
// updated server, opens the error popup (one at a time), and hands every result to its callback. Two
// repeating timers run from `init`: the keep-alive every 3 minutes and the message poll every 30
// seconds (restarted by every result); a session expiry stops both.
//
// Only a transport fault (the call or its answer lost on the way) is re-sent, after RETRY_TIME, while
// retries remain. Every re-send repeats the call's request id, so a server that acted on an earlier
// attempt answers from its journal instead of acting again. An answer of the server is final: an
// error code is a refusal (the error popup, whose button closes it and the game goes on, and the
// callback with the record at once), and so is a fault the server answered (the callback gets an
// error record "UNKNOWN").
//
// When the re-sends run out, the callback gets an error record "UNKNOWN" in the operation's own
// answer form if no attempt can have reached the server (each failed to connect) or the operation
// only reads: the caller may give back what it took. Otherwise the outcome is unknown and the server
// may have kept the call: the callback is not called (nobody gives back what the server kept), the
// "UNKNOWN" error popup shows, and when it closes the player is reloaded from the server (hook
// `reloadPlayer`, else the game). A connection fault that the connection-lost screen takes is re-sent
// from there instead; a call it took that ends otherwise on a later attempt (its answer lost, a fault
// the server answered) is announced as responded, so that the screen lets it go. Which operations
// change state: GameOperations.
//
// What the link needs of the rest of the game (the build, the player model, the staffing store, the
// platform, the message centre, the connection-lost screen, the full-screen state, the reloads) is
// installed by the shell as hooks; a missing hook means "not there". Arguments are never traced: a
// session key or nonce does not reach the debug log.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/persist/ErrorCodeCase.h"
#include "qlm/services/DatabaseCallback.h"
#include "qlm/services/LinkPopups.h"
#include "qlm/services/RemoteEndpoint.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/remoting/Fault.h"

namespace qlm::services {

class DatabaseService : public tarnwick::core::Singleton<DatabaseService>, public rt::EventDispatcher {
public:
    static constexpr int DEFAULT_NUM_RETRIES = 3;
    static constexpr double RETRY_TIME = 0.5;  // seconds
    static constexpr int SECURE_BACKEND_PORT = 47115;
    static constexpr std::string_view ERROR_LOC_PREFIX = "ERROR_";
    static constexpr double KEEP_ALIVE_DELAY = 180000;
    static constexpr double MESSAGE_DELAY = 30000;
    static constexpr std::string_view SERVICE_PATH = "/qlm-service/amf";
    static constexpr std::string_view OUT_OF_DATE_TITLE = "OOPS!";
    static constexpr std::string_view OUT_OF_DATE_MESSAGE =
        "It looks like the game has been updated recently.  Please refresh to play the latest version.";
    static constexpr std::string_view OUT_OF_DATE_BUTTON = "Refresh";
    // An event type of the link's that it never raises itself.
    static constexpr std::string_view GAME_SESSION_EXPIRED = "DatabaseService:GAME_SESSION_EXPIRED";
    // The game host used when the settings name none (a setting).
    static std::string DEFAULT_BACKEND_HOST;

    struct Hooks {
        // The build's platform word ("IOS", "ANDROID", "AMAZON" or "FACEBOOK", the default).
        std::function<std::string()> platform;
        std::function<bool()> hasPlayer;
        std::function<bool()> playerHasSocialId;
        // Stores the "getStaffingRequirements" payload and refreshes the beacons when the town is there.
        std::function<void(const rt::Value& requirements)> storeStaffingRequirements;
        std::function<void()> platformKeepAlive;
        std::function<void()> checkForMessages;
        // The connection-lost screen: records the operation with its callback and retries left.
        std::function<void(const DatabaseOperationPtr&, const DatabaseCallback&, int retriesLeft)>
            trackConnectionLost;
        std::function<bool()> isFullScreen;
        std::function<void()> reloadGame;
        // Replaces the player model by the server's (after a state-changing call's answer was lost);
        // without it the whole game is reloaded.
        std::function<void()> reloadPlayer;
    };

    DatabaseService();
    ~DatabaseService() override;
    static DatabaseService& instance() { return Singleton::instance(); }

    // The presenter and hooks are the shell's; both must outlive the link's use of them.
    void setPopups(LinkPopups* popups) { _popups = popups; }
    void setHooks(Hooks hooks) { _hooks = std::move(hooks); }

    // Once, with the remoting client (which must outlive the link) and the frame ticker its timers and
    // retries run on (the current one when none).
    void init(RemoteEndpoint& remote, tarnwick::core::FrameTicker* ticker = nullptr);
    // Takes the host from "backend_host" and gives the remoting client its two channels.
    void update(const rt::Value& settings);

    void call(const std::string& name, DatabaseCallback callback, std::vector<rt::Value> args = {});
    // Whether `init` has given the link its endpoint (calls before that are programming errors).
    bool ready() const { return _remote != nullptr; }
    template <class... A>
    void call(const std::string& name, DatabaseCallback callback, A&&... args) {
        call(name, std::move(callback), std::vector<rt::Value>{rt::Value(std::forward<A>(args))...});
    }
    // Sends the operation again as the same call: its request id is repeated, so a server that acted
    // on it answers as before. A new attempt after a refusal is a new `call`.
    void sendPreviousOperation(const DatabaseOperationPtr& operation, DatabaseCallback callback = {},
                               int retries = DEFAULT_NUM_RETRIES);
    void handleError(const std::string& code, const DatabaseOperationPtr& operation);
    void keepAlive();
    void updateMessageCount();
    static std::string iconImageUrl(const std::string& name);

    // The status record of a result in either form (bare, or the `error` of an envelope), or none.
    static std::optional<persist::ErrorCodeCase> statusOf(const rt::Value& result);
    // The code of that record, or "" when there is none.
    static std::string errorCodeOf(const rt::Value& result);

    int numRetries() const { return _numRetries; }
    size_t pendingCalls() const { return _pending.size(); }
    size_t scheduledRetries() const { return _retries.size(); }
    bool errorPopupOpen() const { return _errorPopupOpen; }
    tarnwick::utils::ExtendedTimer* keepAliveTimer() const { return _keepAliveTimer.get(); }
    tarnwick::utils::ExtendedTimer* messageTimer() const { return _messageTimer.get(); }
    bool timersRunning() const { return _timersRunning; }

private:
    struct Pending {
        DatabaseCallback callback;
        DatabaseOperationPtr operation;
        int retriesLeft = 0;
        // An attempt may have reached the server: its answer was lost, not refused.
        bool mayHaveActed = false;
    };
    struct ScheduledRetry {
        double dueMs;
        Pending call;
    };

    std::string platform() const;
    bool isMobile() const;
    void send(Pending call);
    void resend(Pending call);
    void onResult(const rt::AsyncTokenPtr& token, const rt::Value& result);
    void onFault(const rt::AsyncTokenPtr& token, const rt::Fault& fault);
    void scheduleRetry(Pending call);
    void runDueRetries();
    void finish(Pending& call, const rt::Value& result);
    void answerLost(const Pending& call);
    void reloadPlayer();
    bool versionPasses(const persist::ErrorCodeCase& record, const std::string& operationName) const;
    void showOutOfDatePopup();
    void sessionExpired(const std::string& code, const DatabaseOperationPtr& operation);
    void restartMessageTimer();
    rt::Value unknownFailure(const DatabaseOperation& operation, const rt::Fault& fault) const;

    RemoteEndpoint* _remote = nullptr;
    tarnwick::core::FrameTicker* _ticker = nullptr;
    LinkPopups* _popups = nullptr;
    Hooks _hooks;
    int _numRetries = DEFAULT_NUM_RETRIES;
    std::string _host;
    std::map<const rt::AsyncToken*, std::pair<rt::AsyncTokenPtr, Pending>> _pending;
    std::vector<ScheduledRetry> _retries;
    bool _errorPopupOpen = false;
    bool _reloadWhenErrorCloses = false;
    bool _outOfDateOpen = false;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _keepAliveTimer;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _messageTimer;
    bool _timersRunning = false;
    std::vector<rt::Subscription> _subs;
    rt::Subscription _frameSub;
    rt::LifeToken _life;
};

}  // namespace qlm::services
