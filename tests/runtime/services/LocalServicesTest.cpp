/*
 * Exercises local versions of the login, push, billing, analytics, offers and refresh-screen
 * services inside the test process. Except for the analytics test, each one hands the service a
 * DeferredCalls queue, makes a request with a callback and then advances the queue by hand so that
 * the answer can arrive. Callbacks write to test locals captured by reference, so those locals
 * must outlive the advance that runs them. Scripted outcomes and failures have to be set before
 * the request they are meant for.
 */
#include "runtime/io/Json.h"
#include "runtime/services/LocalAmazonBilling.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalPartnerOffers.h"
#include "runtime/services/LocalPushNotifications.h"
#include "runtime/services/LocalRefreshScreen.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

using Outcome = SocialExtension::LoginOutcome;

TEST(LocalSocialExtension, LoginOutcomesArriveLaterAndGrantWhatWasAsked) {
    struct Row {
        const char* name;
        // Empty means that nothing is scripted and the service picks its own answer.
        std::optional<Outcome> scripted;
        bool network;
        Outcome expected;
    };
    // The last row scripts nothing, so its failure can only come from the network flag.
    const Row rows[] = {
        {"success", std::nullopt, true, Outcome::Success},
        {"cancel", Outcome::Cancel, true, Outcome::Cancel},
        {"failure", Outcome::Failure, true, Outcome::Failure},
        {"no network", std::nullopt, false, Outcome::Failure},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh queue and service for each row keep an open session or a leftover script from
        // reaching the next one.
        DeferredCalls calls;
        LocalSocialExtension social(calls);
        social.setNetworkAvailable(row.network);
        if (row.scripted) social.scriptNextLogin(*row.scripted, "scripted");
        // An empty optional means "not answered yet", which no outcome value could express.
        std::optional<SocialExtension::LoginResult> result;
        social.login("public_profile,user_friends,email", [&](const auto& r) { result = r; });
        EXPECT_FALSE(result) << "the answer must not come inside the request";
        calls.advance(16);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, row.expected);
        // Session, token and permissions all hang on success alone. After a cancel or failure both
        // tokens are empty, so comparing them holds for every row.
        bool signedIn = row.expected == Outcome::Success;
        EXPECT_EQ(social.isSessionOpen(), signedIn);
        EXPECT_EQ(!result->accessToken.empty(), signedIn);
        EXPECT_EQ(social.accessToken(), result->accessToken);
        EXPECT_EQ(social.isPermissionGranted("user_friends"), signedIn);
        // This permission was not in the login's list, so even a successful login must not grant
        // it.
        EXPECT_FALSE(social.isPermissionGranted("publish_actions"));
    }
}

TEST(LocalSocialExtension, GraphRequestsAreRecordedAndAnsweredByPermission) {
    DeferredCalls calls;
    LocalSocialExtension social(calls);
    // A login without a callback is allowed and still opens the session on the next advance.
    social.login("public_profile,email", nullptr);
    calls.advance(1);

    std::vector<SocialExtension::GraphResult> results;
    // Answers are appended, so an index into results matches the order of the requests.
    auto keep = [&](const SocialExtension::GraphResult& r) { results.push_back(r); };
    Value params =
        Value::object({{"message", Value("Help me!")}, {"data", Value::object({{"gift", Value(3)}})}});
    social.graphRequest("me/apprequests", "POST", params, "", keep);
    // The fourth argument names the permission the request needs, and an empty one asks for none.
    // Login granted only public_profile and email, so this request fails although a session is
    // open.
    social.graphRequest("/v2.2/me/feed", "POST", params, "publish_actions", keep);
    social.graphRequest("/v2.2/me/permissions", "GET", Value::object(), "", keep);
    calls.advance(1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok) << "a post needing an ungranted permission must fail";
    ASSERT_TRUE(results[2].ok);
    // The list is sorted by permission name: email comes first although login asked for
    // public_profile first.
    EXPECT_EQ(
        Json::stringifyValue(results[2].response),
        R"({"data":[{"permission":"email","status":"granted"},{"permission":"public_profile","status":"granted"}]})");
    // The refused request is recorded too, so three requests leave three entries.
    ASSERT_EQ(social.graphCalls().size(), 3u);
    EXPECT_EQ(social.graphCalls()[0].params.get("data").get("gift").asInt(), 3);

    bool granted = false;
    social.requestPublishPermission("publish_actions", [&](bool g) { granted = g; });
    calls.advance(1);
    EXPECT_TRUE(granted);
    // The same kind of post was refused earlier; it passes now because the permission was granted
    // in between.
    social.graphRequest("me/feed", "POST", params, "publish_actions", keep);
    calls.advance(1);
    EXPECT_TRUE(results.back().ok);

    bool posted = false, sent = false;
    social.feedDialog({"caption", "", "message", "", "http://link", "http://pic"},
                      [&](bool p) { posted = p; });
    social.requestDialog("Come play", "Invite", [&](bool s, const Value&) { sent = s; });
    calls.advance(1);
    EXPECT_TRUE(posted && sent);
    // Both kinds of dialog go into one list in the order they were opened, so the feed dialog is
    // entry 0 and the request dialog entry 1.
    ASSERT_EQ(social.dialogs().size(), 2u);
    EXPECT_EQ(social.dialogs()[0].post.link, "http://link");
    EXPECT_EQ(social.dialogs()[1].title, "Invite");

    social.logout();
    // This request needs no permission and succeeded earlier, so its failure now comes from the
    // closed session.
    social.graphRequest("me/apprequests", "POST", params, "", keep);
    calls.advance(1);
    EXPECT_FALSE(results.back().ok) << "no graph request without a session";
}

TEST(LocalPushNotifications, RegistersADeviceStyleTokenThatCleansForTheServer) {
    DeferredCalls calls;
    LocalPushNotifications push(calls);
    std::string token, failure;
    push.setOnTokenRegistered([&](const std::string& t) { token = t; });
    push.setOnRegistrationFailed([&](const std::string& r) { failure = r; });
    push.start(false, "sender-1", false);
    calls.advance(1);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(token.front(), '<');
    // The registered token has a leading bracket, and cleaning must leave exactly 64 characters
    // with no brackets or spaces.
    std::string clean = PushNotifications::cleanToken(token);
    EXPECT_EQ(clean.size(), 64u);
    EXPECT_EQ(clean.find_first_of("<> "), std::string::npos);
    EXPECT_EQ(push.starts().at(0).senderId, "sender-1");

    // The scripted failure applies to the start that follows. The earlier start already filled the
    // token, so only the failure text is checked.
    push.failNextRegistration("SERVICE_NOT_AVAILABLE");
    push.start(false, "sender-1", false);
    calls.advance(1);
    EXPECT_EQ(failure, "SERVICE_NOT_AVAILABLE");
    // A tab is removed just like a space, not only the brackets.
    EXPECT_EQ(PushNotifications::cleanToken("<ab cd\tef>"), "abcdef");
}

TEST(LocalGooglePlayBilling, PurchaseOutcomesInventoryAndConsume) {
    DeferredCalls calls;
    LocalGooglePlayBilling billing(calls);
    billing.addItem({"roses_10", "10 Roses", "", "$0.99"});
    // The stub signature carries the length of the text it was given, so signing a text of another
    // length than the one delivered shows up as a mismatch.
    billing.setSigner([](const std::string& data) { return "sig:" + std::to_string(data.size()); });
    bool ready = false;
    billing.start("PUBLIC-KEY", [&](bool r) { ready = r; });
    calls.advance(1);
    ASSERT_TRUE(ready && billing.isRunning());

    struct Row {
        const char* name;
        std::optional<LocalGooglePlayBilling::Outcome> scripted;
        const char* item;
        bool ok;
        bool cancelled;
    };
    using O = LocalGooglePlayBilling::Outcome;
    // Unlike the login table, these rows share one billing object and their order matters. The
    // success row leaves roses_10 owned, which is why the same purchase fails in the row after it.
    const Row rows[] = {
        {"failure", O::Failure, "roses_10", false, false},
        {"cancel", O::Cancel, "roses_10", false, true},
        {"unknown item", std::nullopt, "nothing", false, false},
        {"success", std::nullopt, "roses_10", true, false},
        {"owned and not consumed", std::nullopt, "roses_10", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A scripted outcome is used up by one purchase: the unknown item after the cancel row
        // fails without being reported as cancelled.
        if (row.scripted) billing.scriptNextPurchase(*row.scripted);
        std::optional<GooglePlayBilling::PurchaseResult> result;
        billing.purchase(row.item, [&](const auto& r) { result = r; });
        calls.advance(1);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ok, row.ok) << result->error;
        EXPECT_EQ(result->cancelled, row.cancelled);
        if (row.ok) {
            auto data = Json::parse(result->signedData);
            EXPECT_EQ(data["productId"], "roses_10");
            EXPECT_EQ(data["purchaseState"], 0);
            EXPECT_EQ(result->signature, "sig:" + std::to_string(result->signedData.size()))
                << "the signature must cover the signed data as sent";
        }
    }

    std::optional<GooglePlayBilling::Inventory> inventory;
    billing.loadInventory([&](bool, const auto& inv) { inventory = inv; });
    calls.advance(1);
    ASSERT_TRUE(inventory);
    // The one successful purchase is listed once; the refused attempts add nothing to the
    // inventory.
    EXPECT_EQ(inventory->ownedIds, std::vector<std::string>{"roses_10"});
    EXPECT_FALSE(inventory->signedData.empty());

    bool consumed = false;
    billing.consume("roses_10", [&](bool ok) { consumed = ok; });
    calls.advance(1);
    EXPECT_TRUE(consumed);
    // The flag is still true from the first consume, so it can only turn false if this second
    // callback runs and reports a refusal.
    billing.consume("roses_10", [&](bool ok) { consumed = ok; });
    calls.advance(1);
    EXPECT_FALSE(consumed) << "an item is consumed once";
}

TEST(LocalAmazonBilling, PurchasesGiveReceiptsAndFulfilmentsAreRecorded) {
    DeferredCalls calls;
    LocalAmazonBilling store(calls);
    store.addProduct({"roses_10", "CONSUMABLE", "$0.99", "10 Roses", "Roses", "http://icon"});
    std::map<std::string, AmazonBilling::ProductData> products;
    store.getProductData({"roses_10", "missing"}, [&](const auto& p) { products = p; });
    std::vector<AmazonBilling::PurchaseResponse> responses;
    store.purchase("roses_10", [&](const auto& r) { responses.push_back(r); });
    // Set after the first purchase was requested but before any answer has arrived. The first
    // response is still SUCCESSFUL and the second FAILED, so the status is settled at the request
    // and not when the answer is delivered.
    store.scriptNextStatus("FAILED");
    store.purchase("roses_10", [&](const auto& r) { responses.push_back(r); });
    store.purchase("missing", [&](const auto& r) { responses.push_back(r); });
    calls.advance(1);
    // An unknown product is left out of the map instead of getting an empty entry.
    EXPECT_EQ(products.size(), 1u);
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].status, "SUCCESSFUL");
    EXPECT_EQ(responses[0].receipt.sku, "roses_10");
    EXPECT_FALSE(responses[0].receipt.receiptId.empty());
    EXPECT_FALSE(responses[0].userData.userId.empty());
    EXPECT_EQ(responses[1].status, "FAILED");
    EXPECT_TRUE(responses[1].receipt.receiptId.empty());
    EXPECT_EQ(responses[2].status, "INVALID_SKU");
    store.notifyFulfillment(responses[0].receipt.receiptId, "FULFILLED");
    ASSERT_EQ(store.fulfilments().size(), 1u);
    EXPECT_EQ(store.fulfilments()[0].result, "FULFILLED");
}

TEST(LocalAmazonBilling, PurchaseUpdatesListTheReceiptsNotYetFulfilled) {
    DeferredCalls calls;
    LocalAmazonBilling store(calls);
    store.addProduct({"roses_10", "CONSUMABLE", "$0.99", "10 Roses", "Roses", ""});
    std::vector<std::string> receipts;
    // The same product can be bought again before the first receipt is fulfilled, whereas the
    // Google Play version refuses an item that is still owned.
    for (int i = 0; i < 2; ++i)
        store.purchase("roses_10", [&](const auto& r) { receipts.push_back(r.receipt.receiptId); });
    calls.advance(1);
    ASSERT_EQ(receipts.size(), 2u);
    store.notifyFulfillment(receipts[0], "FULFILLED");
    std::vector<std::string> listed;
    store.getPurchaseUpdates([&](const auto& r) {
        // If this callback never ran, the list would stay empty and the comparison below would
        // fail, so this check cannot be skipped unnoticed.
        EXPECT_EQ(r.userData.userId, store.user().userId);
        for (auto& receipt : r.receipts) listed.push_back(receipt.receiptId);
    });
    calls.advance(1);
    EXPECT_EQ(listed, std::vector<std::string>{receipts[1]});
}

TEST(RecordingAnalytics, ProductEventsCarrySuperPropertiesAndEverythingIsLogged) {
    RecordingAnalytics analytics("token");
    std::vector<std::string> log;
    // The log is attached before the first call, since the final check expects as many lines as
    // records.
    analytics.setLog([&](const std::string& line) { log.push_back(line); });
    analytics.registerSuperProperties(Value::object({{"level", Value(3)}}), false);
    // The last argument selects register-once: level keeps its 3 although 9 is offered, while
    // cohort is new and becomes "a".
    analytics.registerSuperProperties(Value::object({{"level", Value(9)}, {"cohort", Value("a")}}), true);
    analytics.track("Scene Complete", Value::object({{"scene", Value("s1")}, {"cohort", Value("own")}}));
    analytics.trackEvent("Tutorial", "Video Start", std::nullopt, std::nullopt);
    analytics.trackCharge(0.99);
    // The two registrations are recorded as well, at 0 and 1, so the tracked event is record 2.
    const auto& track = analytics.records().at(2);
    EXPECT_EQ(track.call, "track");
    EXPECT_EQ(Json::stringifyValue(track.data.get("properties")),
              R"({"cohort":"own","level":3,"scene":"s1"})")
        << "register-once must not overwrite, and the event's own properties win";
    // Arguments passed as nullopt leave no key behind, not even one with a null value.
    EXPECT_EQ(Json::stringifyValue(analytics.records().at(3).data),
              R"({"action":"Video Start","category":"Tutorial"})");
    EXPECT_EQ(log.size(), analytics.records().size());
}

TEST(LocalPartnerOffers, RequestsWaitForReadinessAndALaunchRedeemsThenCloses) {
    DeferredCalls calls;
    LocalPartnerOffers offers(calls);
    std::vector<std::string> events;
    offers.setCallbacks(
        [&](const Value& r) {
            events.push_back("answer " + r.get("promoName").toString() + " " + r.get("available").toString());
        },
        [&](const Value& r) { events.push_back("closed " + r.get("reason").toString()); },
        [&](const Value& r) { events.push_back("code " + r.get("vexCode").toString()); });
    // The entry says it is not available, yet the answer reports true: availability comes from the
    // service and not from the entry passed in.
    Value entry = Value::object({{"promoName", Value("promo_0")}, {"available", Value(false)}});
    EXPECT_TRUE(offers.requestPromo(entry));
    offers.attach();
    // Readiness is counted from attach, and this stops one millisecond short of it.
    calls.advance(LocalPartnerOffers::READY_DELAY_MS - 1);
    EXPECT_TRUE(events.empty()) << "a request before readiness must be held";
    calls.advance(1);
    // A call posted while the queue is running waits for the next advance, so becoming ready and
    // answering get an advance each.
    calls.advance(LocalPartnerOffers::ANSWER_DELAY_MS);
    EXPECT_EQ(events, std::vector<std::string>{"answer promo_0 true"});

    offers.launchPromo(entry);
    // The offer counts as showing as soon as it is launched, before the queue advances.
    EXPECT_TRUE(offers.isShowing());
    calls.advance(LocalPartnerOffers::SHOW_MS);
    EXPECT_EQ(events,
              (std::vector<std::string>{"answer promo_0 true", "code LOCAL-VEX-1", "closed redeemed"}));
    EXPECT_FALSE(offers.isShowing());

    // From here the answer arrives inside requestPromo itself, with no advance, so a caller must
    // be ready for its callback before the call returns.
    offers.setFailToLoad(true);
    events.clear();
    EXPECT_FALSE(offers.requestPromo(Value::object({{"promoName", Value("promo_1")}})));
    EXPECT_EQ(events, std::vector<std::string>{"answer promo_1 false"}) << "a failed load answers at once";
}

TEST(LocalRefreshScreen, TheTestScreenDeactivatesThenActivatesOnLaterFrames) {
    DeferredCalls calls;
    Device device;
    device.setLog([](const std::string&) {});
    LocalRefreshScreen screen(calls, device);
    std::vector<std::string> seen;
    device.setOnDeactivate([&] { seen.push_back("deactivate"); });
    device.setOnActivate([&] { seen.push_back("activate"); });
    // The result has two layers: an empty optional means that the name is unknown, while a false
    // value means that a known function ran and refused.
    EXPECT_EQ(screen.call("ffi_Init", {}), std::optional<Value>(Value(true)));
    EXPECT_EQ(screen.call("ffi_Init", {}), std::optional<Value>(Value(false))) << "init runs once";
    EXPECT_FALSE(screen.call("ffi_Unknown", {}));
    screen.call("ffi_MessageBox", {Value("Refreshing")});
    ASSERT_EQ(device.alerts().size(), 1u);
    EXPECT_EQ(device.alerts()[0].message, "Refreshing");

    screen.call("ffi_TestScreen", {});
    EXPECT_TRUE(seen.empty());
    // Each advance delivers one step, so the app sees a deactivation with no activation yet.
    calls.advance(16);
    EXPECT_EQ(seen, std::vector<std::string>{"deactivate"});
    calls.advance(16);
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

}  // namespace
}  // namespace rt
