// The one screen shown while the game cannot reach its servers, on the loader library's
// "LostConnection" (so it shows before any download). It follows game-server calls whose channel
// failed, platform requests that failed to be sent, and failed asset downloads. While any followed
// request still has automatic retries it shows a running stopwatch and the seconds of retrying left
// ("CONNECTION_RECONNECTING", `value` = ceil(most retries left x 0.5)); when none has, the lost face
// ("CONNECTION_LOST") with a Retry button that sends everything again. It closes once every followed
// request was answered (an error code is an answer, and so is a fault the server or the platform
// answered, or a call the link gave up on a later attempt) and no loading error waits.
//
// Each game-server call is followed by its own operation object (the link makes one per call and
// re-sends that same one), with that call's callback: two failed calls of one operation name are two
// entries and both are re-sent. Platform requests are followed by their current token; a re-send
// moves the entry to the new token. Retry re-sends only what the links gave up: an attempt still on
// its way (the last automatic re-send shows the lost face before its answer) is left to come back,
// so no callback runs twice.
//
// At most one screen exists: the first registration creates it and shows it above whatever is open;
// closing forgets it, so a later failure opens a new one.
#pragma once

#include <memory>
#include <vector>

#include "com/halcyra/platform/Events/PlatformRemoteEvent.h"
#include "qlm/services/DatabaseCallback.h"
#include "qlm/services/DatabaseOperation.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"
#include "runtime/display/Quad.h"

namespace qlm::popups {

class ConnectionLostPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "LostConnection";
    // The game-server link's pause between re-sends, in seconds; the platform client's is the same.
    static constexpr double RETRY_SECONDS = 0.5;
    static constexpr int RESEND_RETRIES = 3;

    static void trackDBOperation(const services::DatabaseOperationPtr& operation,
                                 const services::DatabaseCallback& callback, int retriesLeft);
    static void trackPlatformOperation(const rt::AsyncTokenPtr& currentToken,
                                       const rt::AsyncTokenPtr& oldToken, int retriesLeft,
                                       const halcyra::platform::ResultHandler& handler);
    static void trackLoadingError();
    static bool isInstantiated();
    // The screen while it exists.
    static std::shared_ptr<ConnectionLostPopup> current();
    // Whether the screen follows this platform request (it will re-send it on Retry).
    static bool isTrackingPlatform(const rt::AsyncTokenPtr& token);

    ConnectionLostPopup();
    ~ConnectionLostPopup() override;

    bool isReconnecting() const { return _isReconnecting; }
    ui::QLMTextField* reconnectingTxt() const { return _status.get(); }
    ui::ScaledTextButton* retryBtn() const { return _retry.get(); }
    rt::DisplayObject* stopwatch() const { return _stopwatch.get(); }
    rt::DisplayObject* backdrop() const { return _backdrop.get(); }
    size_t trackedDBOperations() const { return _db.size(); }
    size_t trackedPlatformOperations() const { return _platform.size(); }
    // Followed calls and requests with an attempt on its way: Retry leaves those to come back. A
    // platform request Retry has sent keeps the lost face until its answer or fault is heard.
    size_t attemptsOnTheirWay() const;

    void close() override;
    void onDispose() override;
    void handleResize() override;

private:
    struct DBEntry {
        services::DatabaseOperationPtr operation;
        services::DatabaseCallback callback;
        int retries = 0;
        bool inFlight = false;  // an attempt is under way: its answer or fault is still to come
    };
    struct PlatformEntry {
        rt::AsyncTokenPtr token;
        halcyra::platform::ResultHandler handler;
        int retries = 0;
        bool inFlight = false;
    };

    static ConnectionLostPopup& instance();
    void trackOperation(const services::DatabaseOperationPtr& operation,
                        const services::DatabaseCallback& callback, int retriesLeft);
    void trackPlatform(const rt::AsyncTokenPtr& current, const rt::AsyncTokenPtr& old, int retriesLeft,
                       const halcyra::platform::ResultHandler& handler);
    void onReattempted(const services::DatabaseOperationPtr& current,
                       const services::DatabaseOperationPtr& old, int retriesLeft);
    void onDBResponded(const services::DatabaseOperationPtr& operation);
    void onPlatformResponded(const rt::AsyncTokenPtr& token);
    void onPlatformFault(const halcyra::platform::PlatformRemoteEvent& event);
    void recalculateTime();
    void checkForClose();
    void onRetryClicked();
    void setReconnecting(bool reconnecting);
    void buildBackdrop();
    DBEntry* findDB(const services::DatabaseOperation* operation);
    PlatformEntry* findPlatform(const rt::AsyncToken* token);

    std::vector<DBEntry> _db;              // in the order first registered
    std::vector<PlatformEntry> _platform;  // likewise
    bool _wasLoadingError = false;
    bool _isReconnecting = false;
    bool _closing = false;
    std::shared_ptr<ui::QLMTextField> _status;
    std::unique_ptr<ui::ScaledTextButton> _retry;
    std::shared_ptr<rt::DisplayObject> _stopwatch;
    std::shared_ptr<rt::Quad> _backdrop;
    rt::SubscriptionBag _links;
};

}  // namespace qlm::popups
