/*
 * Drives the connection-lost screen from both of its sources, game-server calls through
 * DatabaseService and platform requests through PlatformClient, over scripted network doubles and
 * a hand-turned clock. A failed call is reported to the screen with its callback and the retries
 * it has left; the screen counts down while retries remain, then offers Retry, which sends the
 * tracked calls again. Answers arrive only when a test delivers them and re-sends go out only when
 * the ticker advances, so the order of those two steps decides what each test sees. The screen is
 * reached through ConnectionLostPopup::current() and goes away once nothing it tracks is open.
 */
#include "qlm/popups/ConnectionLostPopup.h"

#include "qlm/popups/LoaderPopupParts.h"

#include <map>
#include <optional>

#include "LoaderContent.h"
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/RecordingLinkPopups.h"

namespace {

using halcyra::platform::P2;
using halcyra::platform::PlatformClient;
using halcyra::platform::PlatformRemoteEvent;
using qlm::popups::ConnectionLostPopup;
using qlm::services::DatabaseService;
using qlmtest::FakeRemoteEndpoint;

// Wires the two links to the screen as an app would: DatabaseService through its hooks, the
// platform client through a fault listener. Both links share one manual ticker, so a single
// advance moves the retry clocks of both.
class ConnectionLostPopupTest : public qlmtest::LoaderContent {
protected:
    void SetUp() override {
        LoaderContent::SetUp();
        // A skip in the base set-up does not end this function by itself, so it has to return
        // before it touches the link.
        if (IsSkipped()) return;
        auto& db = DatabaseService::instance();
        DatabaseService::Hooks hooks;
        // The lambda reads the member when it is called, so a test can change build and initialise
        // the link again to run as another platform.
        hooks.platform = [this] { return build; };
        // Each report carries the retries left, and the screen works out its countdown from that
        // number; 0 means the lost face.
        hooks.trackConnectionLost = [](const auto& op, const auto& callback, int left) {
            ConnectionLostPopup::trackDBOperation(op, callback, left);
        };
        db.setHooks(hooks);
        db.setPopups(&popups);
        db.init(remote, &ticker);

        client = std::make_shared<PlatformClient>(http, &ticker);
        client->connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        transport = std::make_shared<rt::ScriptedTransport>();
        client->setTransport(transport);
        P2::instance().setClient(client);
        // The mobile root's registration: platform requests that failed to be sent.
        subs += client->addEventListener(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, [](rt::Event& e) {
            auto& ev = static_cast<PlatformRemoteEvent&>(e);
            if (ev.fault() && ev.fault()->faultCode == rt::Fault::CLIENT_ERROR_MESSAGE_SEND)
                ConnectionLostPopup::trackPlatformOperation(ev.currentToken(), ev.oldToken(), ev.retries(),
                                                            ev.callback());
        });
    }
    void TearDown() override {
        // The fault listener is dropped before the base fixture takes down what the popup stands
        // on.
        subs.clear();
        LoaderContent::TearDown();
    }

    // One round of the network and of the retry clock: answers what was sent, then lets 500 ms pass.
    void round() {
        // Order matters: the answers come first, then the tick sends what is due again. The second
        // advance(0) answers platform requests that the tick has just re-sent, while a game-server
        // re-send stays undelivered until the next round.
        remote.deliver();
        transport->advance(0);
        ticker.advance(500);
        transport->advance(0);
        seconds(0.01);
    }
    // Rounds until the screen shows the lost face (or is gone), a bounded number, and the last
    // attempts' faults come in.
    void untilLost() {
        // Twenty retries at 500 ms need about 20 rounds, so 60 is ample and still ends the loop if
        // the screen never leaves its countdown.
        for (int i = 0; i < 60; ++i) {
            round();
            auto screen = ConnectionLostPopup::current();
            if (!screen || !screen->isReconnecting()) break;
        }
        // The screen turns to the lost face when the last re-send goes out, so one more round is
        // needed to bring in that attempt's fault. Without it the link would still hold a pending
        // call.
        round();
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on and its own
    // expectations fail after it.
    void pressRetry() {
        auto screen = ConnectionLostPopup::current();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->retryBtn());
        ASSERT_TRUE(screen->retryBtn()->asset()->visible()) << "Retry shows only on the lost face";
        click(*screen->retryBtn());
    }
    std::string status() {
        auto screen = ConnectionLostPopup::current();
        // A closed screen gives a text of its own, so a comparison fails readably instead of
        // following a null pointer.
        return screen && screen->reconnectingTxt() ? screen->reconnectingTxt()->text() : "(no screen)";
    }
    // The expected text is built from the same localized string as on screen, so the tests depend
    // on the number of seconds and not on the wording.
    std::string reconnecting(int seconds) {
        return tarnwick::utils::Localization::instance().getString("CONNECTION_RECONNECTING",
                                                                   {{"value", std::to_string(seconds)}});
    }
    rt::Fault connectFailed() { return FakeRemoteEndpoint::connectionFault(); }

    std::string build = "ANDROID";
    FakeRemoteEndpoint remote;
    qlmtest::RecordingLinkPopups popups;
    tarnwick::core::ManualFrameTicker ticker;
    rt::HttpClient http;
    std::shared_ptr<PlatformClient> client;
    std::shared_ptr<rt::ScriptedTransport> transport;
    rt::SubscriptionBag subs;
};

// What the screen shows while a mobile game-server call (20 retries) keeps failing to connect: the
// seconds of retrying left, one step down a second, then the lost face.
TEST_F(ConnectionLostPopupTest, TheCountdownFallsOneStepASecondThenTheLostFaceOffersRetry) {
    struct Row {
        int retriesLeft;
        int shown;  // 0: the lost face
    };
    // Each retry stands for half a second and the sum is rounded up: 17 left are 8.5 s and show 9,
    // 16 left are 8 s and show 8, and 1 left still shows 1.
    const Row rows[] = {{20, 10}, {19, 10}, {18, 9}, {17, 9}, {16, 8}, {11, 6},
                        {10, 5},  {3, 2},   {2, 1},  {1, 1},  {0, 0}};
    remote.alwaysFail("getCurrentTime", connectFailed());
    DatabaseService::instance().call("getCurrentTime", nullptr);
    std::map<int, std::string> seen;  // by the retries the link has left
    // The first attempt fails here and opens the screen with all 20 retries left.
    remote.deliver();
    seen[20] = status();
    for (int left = 19; left >= 0; --left) {
        ticker.advance(500);  // the link's re-send
        seen[left] = status();
        auto screen = ConnectionLostPopup::current();
        ASSERT_TRUE(screen);
        // The status is read after the re-send and before its fault is delivered. At 0 left the
        // last attempt is therefore still out, yet the screen already shows the lost face.
        EXPECT_EQ(screen->isReconnecting(), left > 0) << left;
        EXPECT_EQ(screen->stopwatch()->visible(), left > 0) << left;
        EXPECT_EQ(screen->retryBtn()->asset()->visible(), left == 0) << left;
        remote.deliver();
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.retriesLeft);
        EXPECT_EQ(seen[row.retriesLeft], row.shown ? reconnecting(row.shown) : l10n("CONNECTION_LOST"));
    }
    // The first attempt and its 20 retries are 21 failures of one call, and they share a single
    // entry.
    EXPECT_EQ(ConnectionLostPopup::current()->trackedDBOperations(), 1u);
    shoot("connection_lost");
}

// Two calls of the same operation differ only in arguments and callback, so an entry kept by
// operation name alone would lose one of them. Retry must send both again, in the order they were
// made.
TEST_F(ConnectionLostPopupTest, RetryResendsEachFailedCallOnceWithItsOwnArgumentsAndCallback) {
    remote.alwaysFail("moveTownTile", connectFailed());
    std::vector<std::string> answered;
    auto& db = DatabaseService::instance();
    db.call(
        "moveTownTile", [&](const rt::Value&) { answered.push_back("well"); }, "well", 3, 4);
    db.call(
        "moveTownTile", [&](const rt::Value&) { answered.push_back("tower"); }, "tower", 7, 8);
    untilLost();
    auto screen = ConnectionLostPopup::current();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->trackedDBOperations(), 2u) << "two calls of one operation are two entries";
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(db.pendingCalls() + db.scheduledRetries(), 0u) << "the link gave them up";

    remote.clearScripts();  // the server is back
    // Counted after the link has given up, so whatever is sent beyond this number comes from the
    // Retry press.
    size_t before = remote.sent.size();
    pressRetry();
    // Three retries are 1.5 s, which rounds up to 2.
    EXPECT_EQ(status(), reconnecting(2)) << "re-sent with 3 retries";
    ASSERT_EQ(remote.sent.size(), before + 2);
    EXPECT_EQ(remote.sent[before].args.at(0).toString(), "well");
    EXPECT_EQ(remote.sent[before + 1].args.at(0).toString(), "tower");
    round();
    // The second round gives a duplicate send or a second callback the chance to show itself.
    round();
    EXPECT_EQ(answered, (std::vector<std::string>{"well", "tower"})) << "each caller hears once";
    EXPECT_EQ(remote.sent.size(), before + 2) << "nothing is sent twice";
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
    EXPECT_TRUE(screen->closed());
}

// An envelope with an error code is still an answer: it reaches the callback and takes the call
// off the screen. Only a failure to connect keeps a call tracked.
TEST_F(ConnectionLostPopupTest, AnErrorCodeAnswerCountsAsAnAnswer) {
    // Thirty failures outlast the 21 attempts the link makes by itself, so the call is sure to
    // reach the lost face.
    remote.fail("buyAndPlaceTownTile", connectFailed(), 30);
    std::vector<std::string> codes;
    DatabaseService::instance().call(
        "buyAndPlaceTownTile", [&](const rt::Value& r) { codes.push_back(DatabaseService::errorCodeOf(r)); },
        "well");
    untilLost();
    remote.clearScripts();
    remote.answer("buyAndPlaceTownTile", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
    pressRetry();
    round();
    EXPECT_EQ(codes, std::vector<std::string>{"INSUFFICIENT_MONEY"});
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
}

// A call sent again by Retry can use up its new retries as well. It must then be offered again
// with its callback intact, and that callback runs once, when the server is finally back.
TEST_F(ConnectionLostPopupTest, AFailedResendComesBackToTheLostFace) {
    remote.alwaysFail("getCurrentTime", connectFailed());
    int answers = 0;
    DatabaseService::instance().call("getCurrentTime", [&] { ++answers; });
    untilLost();
    pressRetry();
    EXPECT_TRUE(ConnectionLostPopup::current()->isReconnecting());
    untilLost();
    EXPECT_EQ(status(), l10n("CONNECTION_LOST"));
    remote.clearScripts();
    pressRetry();
    round();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
}

// The last automatic re-send turns the screen to the lost face before its answer comes: a Retry then
// leaves that attempt to come back instead of sending the call a second time.
TEST_F(ConnectionLostPopupTest, RetryWhileTheLastAttemptIsOnItsWaySendsNothingTwice) {
    remote.alwaysFail("getCurrentTime", connectFailed());
    int answers = 0;
    DatabaseService::instance().call("getCurrentTime", [&] { ++answers; });
    // This loop stands in for untilLost(), whose extra round would bring in the last fault. It
    // stops as soon as the lost text shows, with the final attempt still undelivered.
    for (int i = 0; i < 60 && (!ConnectionLostPopup::isInstantiated() || status() != l10n("CONNECTION_LOST"));
         ++i)
        round();
    ASSERT_EQ(status(), l10n("CONNECTION_LOST"));
    size_t sent = remote.sent.size();
    pressRetry();
    EXPECT_EQ(remote.sent.size(), sent);
    // The server recovers while that attempt is out, so the one answer reaches the callback
    // without a further send.
    remote.clearScripts();
    round();
    round();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
}

// A platform request has three retries and reports through the fault listener of SetUp. When Retry
// sends it again there is no new countdown: the lost face stays and attemptsOnTheirWay() tells
// that a send is out.
TEST_F(ConnectionLostPopupTest, PlatformRequestsCountDownTheirThreeRetriesAndAreResentWithTheirHandler) {
    transport->script("keepAlive", rt::ScriptedTransport::fault(connectFailed()));
    std::vector<std::string> shown;
    int answered = 0;
    client->call("keepAlive", std::vector<rt::Value>{"a"},
                 halcyra::platform::makeHandler([&](const rt::Value&) { ++answered; }));
    for (int i = 0; i < 6 && (shown.empty() || shown.back() != l10n("CONNECTION_LOST")); ++i) {
        round();
        // A status is noted only when it changes. Two retries left and one left both read as 1
        // second, so they make one entry.
        if (ConnectionLostPopup::isInstantiated() && (shown.empty() || shown.back() != status()))
            shown.push_back(status());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{reconnecting(1), l10n("CONNECTION_LOST")}));
    EXPECT_EQ(ConnectionLostPopup::current()->trackedPlatformOperations(), 1u);

    transport->script("keepAlive", rt::ScriptedTransport::result(rt::Value::object({{"data", true}})));
    size_t before = transport->calls().size();
    EXPECT_EQ(ConnectionLostPopup::current()->attemptsOnTheirWay(), 0u);
    pressRetry();
    EXPECT_EQ(status(), l10n("CONNECTION_LOST")) << "the lost face stays until the re-send is heard";
    EXPECT_EQ(ConnectionLostPopup::current()->attemptsOnTheirWay(), 1u) << "the re-send is on its way";
    pressRetry();  // while it is out, a second press sends nothing
    // The answer comes in only here, so both presses fell while the first re-send was out; the
    // call count below shows that the second added nothing.
    transport->advance(0);
    ASSERT_EQ(transport->calls().size(), before + 1);
    EXPECT_EQ(transport->calls().back().arguments.at(0).toString(), "a");
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
}

TEST_F(ConnectionLostPopupTest, AZeroRetryRegistrationOpensOnTheLostFaceAndAnAnswerClosesIt) {
    build = "FACEBOOK";  // the web build registers a call only when its retries are gone
    // The link is initialised again so that it runs under the web build. Four failures then use up
    // the first attempt and its three retries.
    DatabaseService::instance().init(remote, &ticker);
    remote.fail("getCurrentTime", connectFailed(), 4);
    int answers = 0;
    DatabaseService::instance().call("getCurrentTime", [&] { ++answers; });
    for (int i = 0; i < 3; ++i) {
        round();
        EXPECT_FALSE(ConnectionLostPopup::isInstantiated()) << "not while the link retries";
    }
    // Three rounds delivered three failures and sent the third retry; this delivers the fourth
    // failure, the first one reported to the screen.
    remote.deliver();
    ASSERT_TRUE(ConnectionLostPopup::isInstantiated());
    EXPECT_FALSE(ConnectionLostPopup::current()->isReconnecting());
    pressRetry();
    round();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
    // The next failure opens a new screen.
    ConnectionLostPopup::trackLoadingError();
    EXPECT_TRUE(ConnectionLostPopup::isInstantiated());
}

// A loading error has no callback whose answer could clear it, so only Retry lets it go. An
// answered server call beside it ends the countdown but must not close the screen.
TEST_F(ConnectionLostPopupTest, ALoadingErrorHoldsTheScreenUntilRetry) {
    struct Case {
        const char* name;
        bool withServerCall;
    };
    for (const Case& c : {Case{"loading error alone", false}, Case{"with a pending server call", true}}) {
        SCOPED_TRACE(c.name);
        int answers = 0;
        if (c.withServerCall) {
            remote.fail("getCurrentTime", connectFailed(), 1);
            DatabaseService::instance().call("getCurrentTime", [&] { ++answers; });
            remote.deliver();
        }
        ConnectionLostPopup::trackLoadingError();
        auto screen = ConnectionLostPopup::current();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->isReconnecting(), c.withServerCall);
        if (c.withServerCall) {
            // The first round's tick re-sends the call, and the second round delivers its answer.
            round();
            round();
            EXPECT_EQ(answers, 1);
            EXPECT_TRUE(ConnectionLostPopup::isInstantiated()) << "the loading error still waits";
            EXPECT_FALSE(screen->isReconnecting());
        }
        pressRetry();
        // No round is needed in between: with nothing left to wait for, the press itself closes
        // the screen.
        EXPECT_FALSE(ConnectionLostPopup::isInstantiated());
        seconds(1);
    }
}

// The screen goes on as an overlay of the open popup, not in its place, and its backdrop must
// follow a change of the stage size.
TEST_F(ConnectionLostPopupTest, ItShowsAboveAnOpenPopupAndItsBackdropCoversTheView) {
    auto under = std::make_shared<qlm::ui::QLMPopup>(qlm::popups::loaderMovie("ErrorPopup", "test"));
    qlm::ui::QLMPopupManager::instance().showPopup(under);
    seconds(0.5);
    ConnectionLostPopup::trackLoadingError();
    auto screen = ConnectionLostPopup::current();
    seconds(0.5);
    EXPECT_EQ(under->overlay(), screen) << "shown at the deepest popup";
    EXPECT_TRUE(screen->modal());
    stage.setStageSize(800, 600);
    // The resize event is dispatched by hand, and the bounds are then measured in stage
    // coordinates to within a pixel.
    rt::ResizeEvent resized(800, 600);
    stage.dispatchEvent(resized);
    rt::Rect covered = screen->backdrop()->getBounds(&stage);
    EXPECT_NEAR(covered.x, 0, 1);
    EXPECT_NEAR(covered.y, 0, 1);
    EXPECT_NEAR(covered.width, stage.stageWidth(), 1);
    EXPECT_NEAR(covered.height, stage.stageHeight(), 1);
    EXPECT_FLOAT_EQ(screen->backdrop()->alpha(), 0.7f);
}

}  // namespace
