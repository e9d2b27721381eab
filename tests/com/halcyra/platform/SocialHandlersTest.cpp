#include <gtest/gtest.h>

#include "com/halcyra/platform/AndroidFacebookSocialHandler.h"
#include "com/halcyra/platform/FacebookWebSocialHandler.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalSocialExtension.h"
#include "support/FreshState.h"

namespace {

using namespace halcyra::platform;

// The handler is given references to the client and the extension and is declared after them, so
// it is destroyed first.
class AndroidFacebookSocialHandlerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        client = std::make_unique<PlatformClient>(http, &ticker);
        social = std::make_unique<rt::LocalSocialExtension>(calls);
        // The social id is supplied through a function that reads the member when called, so a
        // test can change it after the handler has been built.
        handler =
            std::make_unique<AndroidFacebookSocialHandler>(*client, *social, [this] { return socialId; });
    }
    // The login completes only when the deferred calls are advanced. user_friends is not among the
    // permissions asked for, which the permission test relies on.
    void signIn() {
        social->login("public_profile,publish_actions,email", [](const auto&) {});
        calls.advance(0);
    }
    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    rt::DeferredCalls calls;
    std::unique_ptr<PlatformClient> client;
    std::unique_ptr<rt::LocalSocialExtension> social;
    std::unique_ptr<AndroidFacebookSocialHandler> handler;
    std::optional<std::string> socialId = std::string("100000000000000001");
};

// The row "all three" gives two graph calls, one from the app request and one from the post to a
// friend, and one dialog from the invitation. openGraphRequest() adds to neither count. The
// invitation needs no social id, so its dialog also opens when the id is absent or empty, whereas
// the graph calls need a non-empty one.
TEST_F(AndroidFacebookSocialHandlerTest, SendingNeedsTheExtensionASessionAndASocialId) {
    struct Row {
        const char* name;
        bool supported, signedIn;
        std::optional<std::string> socialId;
        size_t graphCalls;  // after an app request and a post to a friend
        size_t dialogs;     // after an invitation
    };
    std::vector<Row> rows = {
        {"all three", true, true, "100000000000000001", 2, 1},
        {"no social id", true, true, std::nullopt, 0, 1},
        {"an empty social id", true, true, "", 0, 1},
        {"not signed in", true, false, "100000000000000001", 0, 0},
        {"no extension", false, true, "100000000000000001", 0, 0},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Builds the extension again, so the counts of graph calls and dialogs start from zero in
        // each row.
        SetUp();
        if (row.signedIn) signIn();
        // Set after the sign-in, so that in the row without the extension the login has been made
        // first and the missing support is what stops the sending.
        social->setSupported(row.supported);
        socialId = row.socialId;
        handler->appRequestToUser("Join me", std::string("1,2"), std::string("gift;5"));
        handler->streamPublish("Look", std::string("100000000000000002"), "http://x/home", "http://x/p.png");
        handler->openGraphRequest("plant", "flower", "/og/rose");
        handler->inviteFriends(std::string("Come"), std::string("Quillmere"));
        EXPECT_EQ(social->graphCalls().size(), row.graphCalls);
        EXPECT_EQ(social->dialogs().size(), row.dialogs);
    }
}

// The recipient decides the route: with a friend's id the post is a graph call to the feed,
// without one it opens the feed dialog. The two forms differ, as the message goes under
// properties.body in the graph call and into the post's own message field in the dialog.
TEST_F(AndroidFacebookSocialHandlerTest, APostToAFriendGoesToTheFeedAndOneToAllOpensTheDialog) {
    signIn();
    handler->streamPublish("My town", std::string("100000000000000002"), "http://x/home", "http://x/p.png",
                           std::string("Caption"));
    ASSERT_EQ(social->graphCalls().size(), 1u);
    const auto& call = social->graphCalls()[0];
    EXPECT_EQ(call.path, "me/feed");
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.permission, "publish_actions");
    EXPECT_EQ(call.params.get("name").toString(), "Quillmere");
    EXPECT_EQ(call.params.get("description").toString(), "Play Quillmere now!");
    EXPECT_EQ(call.params.get("to").toString(), "100000000000000002");
    EXPECT_EQ(call.params.get("caption").toString(), "Caption");
    EXPECT_EQ(call.params.get("properties").get("body").toString(), "My town");
    EXPECT_EQ(call.params.get("actions").get("name").toString(), "Play Quillmere!");
    EXPECT_EQ(call.params.get("actions").get("link").toString(), "http://x/home");

    handler->streamPublish("My town", std::nullopt, "http://x/home", "http://x/p.png",
                           std::string("Caption"));
    ASSERT_EQ(social->dialogs().size(), 1u);
    EXPECT_EQ(social->dialogs()[0].kind, "feed");
    EXPECT_EQ(social->dialogs()[0].post.caption, "Caption");
    EXPECT_EQ(social->dialogs()[0].post.message, "My town");
    EXPECT_EQ(social->dialogs()[0].post.link, "http://x/home");
    EXPECT_EQ(social->dialogs()[0].post.picture, "http://x/p.png");
}

TEST_F(AndroidFacebookSocialHandlerTest, PermissionsAreExactlyTheFourNames) {
    signIn();
    // The outer optional tells whether the callback ran, the inner one whether it was given a map,
    // so "no answer" and "an answer without permissions" stay apart.
    std::optional<std::optional<PermissionMap>> got;
    handler->retrievePermissions([&](const std::optional<PermissionMap>& m) { got = m; });
    calls.advance(0);
    ASSERT_TRUE(got && *got);
    // The whole map is compared, so an additional name would fail the test too. A permission that
    // was not asked for at sign-in is listed as declined rather than left out.
    EXPECT_EQ(**got, (PermissionMap{{"email", "granted"},
                                    {"public_profile", "granted"},
                                    {"publish_actions", "granted"},
                                    {"user_friends", "declined"}}));
    std::optional<bool> granted;
    handler->requestPermission("user_friends", [&](bool g) { granted = g; });
    calls.advance(0);
    // Only the arrival of the answer is checked, not whether the permission was granted.
    EXPECT_TRUE(granted.has_value());
    handler.reset();  // an answer after the handler went is dropped
    social->requestPublishPermission("email", [](bool) {});
    calls.advance(0);
}

// The hosting page of the web build, as a test stands it in.
class FakePage : public PageBridge {
public:
    bool available() const override { return true; }
    rt::Value call(const std::string& method, const std::vector<std::string>& args) override {
        // Joins the method and its arguments with bars, so one string shows the entire call. An
        // empty argument at the end leaves a trailing bar, as in "appRequestToUser|Join|1,2|".
        std::string line = method;
        for (auto& a : args) line += "|" + a;
        calls.push_back(line);
        return rt::Value(true);
    }
    void addCallback(const std::string& name, std::function<void(const rt::Value&)> fn) override {
        // Registering a name again replaces the earlier function.
        callbacks[name] = std::move(fn);
    }
    std::vector<std::string> calls;
    std::map<std::string, std::function<void(const rt::Value&)>> callbacks;
};

// Holds no client, because readPermissions() is static and needs none; the other test builds its
// own with the page.
class FacebookWebSocialHandlerTest : public qlmtest::FreshState {
protected:
    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    FakePage page;
};

// Three of the answers give no map, but they differ in the trace: text that is not JSON is logged
// with the text itself, an error object is logged as an error, and for an empty answer no line is
// expected.
TEST_F(FacebookWebSocialHandlerTest, PermissionAnswersAreReadAsThePageGivesThem) {
    struct Row {
        const char* name;
        const char* answer;
        std::optional<PermissionMap> map;
        const char* logged;  // the start of the line logged, or ""
    };
    std::vector<Row> rows = {
        {"empty", "", std::nullopt, ""},
        {"not JSON", "{oops", std::nullopt, "Error parsing permission return:{oops"},
        {"error", R"({"error": {"message": "bad token"}})", std::nullopt, "Error from permission call:"},
        {"data", R"({"data": [{"permission": "email", "status": "granted"}]})",
         PermissionMap{{"email", "granted"}}, ""},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearTrace();
        EXPECT_EQ(FacebookWebSocialHandler::readPermissions(row.answer), row.map);
        // Starts as true when the row expects no line; otherwise some traced line has to begin
        // with the expected text.
        bool found = std::string(row.logged).empty();
        for (auto& line : traced()) found = found || line.rfind(row.logged, 0) == 0;
        EXPECT_TRUE(found);
    }
}

TEST_F(FacebookWebSocialHandlerTest, ActionsCallThePageAndItsAnswersComeBackOnce) {
    PlatformClient client(http, &ticker, &page);
    client.connect(rt::Value::object({{"platform_host", "127.0.0.1:9"}}));
    FacebookWebSocialHandler handler(client);
    handler.appRequestToUser("Join", std::string("1,2"), std::nullopt);
    handler.openGraphRequest("plant", "flower", "og/rose");
    std::vector<bool> answers;
    handler.requestPermission(
        "email", [&](bool g) { answers.push_back(g); }, true);
    EXPECT_EQ(page.calls,
              (std::vector<std::string>{"appRequestToUser|Join|1,2|",
                                        "postToOpenGraph|plant|flower|http://127.0.0.1:9/p/og/rose",
                                        "requestPermission|email|true"}));
    // The page answers with the text "true", which is read as a boolean. The second, identical
    // answer finds no waiting caller and is dropped. Had no callback been registered under this
    // name, calling the empty function would throw.
    page.callbacks["requestPermissionResult"](rt::Value("true"));
    page.callbacks["requestPermissionResult"](rt::Value("true"));
    EXPECT_EQ(answers, (std::vector<bool>{true}));

    std::vector<std::string> events;
    rt::SubscriptionBag subs;
    // A listener is set for "dispose" as well, so its absence from the events shows that the name
    // was filtered out, not merely that nobody listened.
    for (const char* type : {"addRoses", "freeGifts", "dispose"})
        subs += client.addEventListener(type, [&](rt::Event& e) { events.push_back(e.type()); });
    for (const char* type : {"addRoses", "dispose", "freeGifts"})
        page.callbacks["fromGamebar"](rt::Value(type));
    EXPECT_EQ(events, (std::vector<std::string>{"addRoses", "freeGifts"}))
        << "only the page events the game knows";
}

}  // namespace
