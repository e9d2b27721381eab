/*
 * Drives the P2 singleton against a scripted transport that records calls and plays back prepared
 * answers, then checks what was sent, what the guards refused and what the callers got. The
 * fixture connects a client, swaps in the transport and shares one manual ticker with the client,
 * so step() decides when answers arrive and when retry pauses run out. The helpers errors(), ok()
 * and loginResult() build answers in the shape P2 reads: an "errors" list beside "data". Where a
 * test needs a certain answer, it scripts it before making the call and then steps to have it
 * delivered.
 */
#include "com/halcyra/platform/P2.h"

#include <gtest/gtest.h>

#include "runtime/remoting/ScriptedTransport.h"
#include "support/FreshState.h"

namespace {

using namespace halcyra::platform;
using rt::ScriptedTransport;

// Used in two roles: the source set in SetUp() returns it for calls that take no device id, such
// as loginSocial(), and tests also pass it by hand. It is distinctive enough to be searched for in
// the trace, which LoggedAnswersHoldNoSecrets does.
constexpr const char* DEVICE = "device0123456789abcdef";

// A failing answer: errors({"OTHER"}) gives {errors: [{error: "OTHER"}], data: null}. The code
// sits under "error" inside an object, so an entry can carry further fields beside it.
rt::Value errors(std::vector<std::string> codes) {
    std::vector<rt::Value> list;
    for (auto& c : codes) list.push_back(rt::Value::object({{"error", c}}));
    return rt::Value::object({{"errors", rt::Value::array(list)}, {"data", rt::Value::null()}});
}

// Success is an empty "errors" list, not a missing one. The data may be null and the answer still
// counts as a success, which the extra data test relies on.
rt::Value ok(rt::Value data) {
    return rt::Value::object({{"errors", rt::Value::array()}, {"data", std::move(data)}});
}

// Fills the typed record and converts it, so the field names in the answer follow the struct. The
// aliases are registered here so that a test can build the answer at any point. No last name is
// set, which is why the display name is later expected as plain "Ada".
rt::Value loginResult(uint32_t userId, const std::string& key, int32_t nonce) {
    registerPlatformAliases();
    PlatformLoginResult r;
    r.nonce = nonce;
    r.sessionKey = key;
    r.sharedUser.userId = userId;
    r.sharedUser.firstName = "Ada";
    return ok(rt::toValue(r));
}

// Each test starts with a connected client and a transport of its own. A test that replaces the
// client has to repeat both the connect and the setTransport() call, as
// LoginGuardsRefuseAndNeverCallBack does.
class P2Test : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        p2().setClient(std::make_shared<PlatformClient>(http, &ticker));
        // The application id is given as text here, yet most operations are expected to send it as
        // a number ("n:25"), so these tests cover the conversion as well.
        p2().connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        transport = std::make_shared<ScriptedTransport>();
        p2().platform()->setTransport(transport);
        // loginSocial() and switchUser() have no device id parameter and take it from this source;
        // with a fixed value their arguments can be compared exactly.
        p2().setDeviceIdSource([] { return std::string(DEVICE); });
    }
    static P2& p2() { return P2::instance(); }
    // Moves the transport first, then the ticker. A fault delivered by the transport can therefore
    // start its pause and have it run out within the same step, if the step is long enough. With
    // the default of 0 ms, answers scripted without a delay are delivered and no time passes.
    void step(int64_t ms = 0) {
        transport->advance(ms);
        ticker.advance(static_cast<double>(ms));
    }
    // The arguments of the last call, each as its kind and text.
    std::vector<std::string> lastArguments() const {
        std::vector<std::string> out;
        // At least one call must have been recorded before this runs. The prefix keeps kinds apart
        // that print alike: loginSocial() sends the application id as "s:25", the other logins as
        // "n:25".
        for (auto& a : transport->calls().back().arguments)
            out.push_back(std::string(a.isString()   ? "s:"
                                      : a.isBool()   ? "b:"
                                      : a.isNumber() ? "n:"
                                                     : "?:") +
                          a.toString());
        return out;
    }

    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    std::shared_ptr<ScriptedTransport> transport;
};

// A table of one call per row, checking operation name, argument order and argument kind. The
// order sent can differ from the order of the parameters: createAccount() takes email, name,
// password, device id, and sends email, device id, name, application id, password.
TEST_F(P2Test, EachOperationSendsItsArgumentsInOrder) {
    // Needed before the rows run, because loginSocial() and getFacebookFriends() send this token
    // as their first argument, and a social request without a token is not sent.
    p2().setAccessToken(std::string("social-token-1"));
    struct Row {
        const char* name;
        std::function<void()> act;
        const char* operation;
        std::vector<std::string> arguments;
    };
    // A generic lambda that takes any arguments, so one value fits the differing callback
    // signatures in the rows.
    auto none = [](auto&&...) {};
    std::vector<Row> rows = {
        {"loginEmailAndPassword",
         [&] { p2().loginEmailAndPassword("a@b.cd", "secret-pw", "dev-1234567890", none); },
         "loginEmailAndPassword",
         {"s:a@b.cd", "s:secret-pw", "s:dev-1234567890", "n:25"}},
        {"loginEmailAndDevice",
         [&] { p2().loginEmailAndDevice("a@b.cd", "dev-1234567890", none); },
         "loginEmailAndDevice",
         {"s:a@b.cd", "s:dev-1234567890", "n:25"}},
        {"loginSocial",
         [&] { p2().loginSocial(none, true); },
         "loginSocialAllowBindingToCache",
         {"s:social-token-1", "s:1", std::string("s:") + DEVICE, "s:25", "s:true"}},
        {"switchUser",
         [&] { p2().switchUser("other-token", none); },
         "switchGameUserId",
         {"s:other-token", std::string("s:") + DEVICE, "n:1", "n:25"}},
        {"createAccount",
         [&] { p2().createAccount("a@b.cd", "ada", "secret-pw", "dev-1234567890", none); },
         "createAccountWithPassword",
         {"s:a@b.cd", "s:dev-1234567890", "s:ada", "n:25", "s:secret-pw"}},
        {"setPassword",
         [&] { p2().setPassword("old-pw", "new-pw", none); },
         "setPasswordIfMatching",
         {"s:old-pw", "s:new-pw"}},
        {"resetPassword",
         [&] { p2().resetPassword("a@b.cd", "qlm", none); },
         "resetPassword",
         {"s:a@b.cd", "s:qlm"}},
        {"isThisSocialAvailableOnThisAccount",
         [&] { p2().isThisSocialAvailableOnThisAccount("tok", none); },
         "isThisSocialAvailableOnThisAccount",
         {"s:tok", "n:1", "n:25"}},
        {"isEmailAvailable",
         [&] { p2().isEmailAvailable("a@b.cd", none); },
         "isEmailAvailable",
         {"s:a@b.cd"}},
        {"isUsernameAvailable",
         [&] { p2().isUsernameAvailable("ada", none); },
         "isUsernameAvailable",
         {"s:ada"}},
        {"isPasswordCorrect",
         [&] { p2().isPasswordCorrect("pw-123", none); },
         "isPasswordCorrect",
         {"s:pw-123"}},
        {"initProviders", [&] { p2().initProviders("ANDROID"); }, "getOfferProviders", {"s:ANDROID", "n:25"}},
        {"registerPushToken",
         [&] { p2().registerPushToken("push", "AMAZON"); },
         "registerPushDeviceTokenByPlatform",
         {"s:push", "s:AMAZON"}},
        {"getBuyableItems", [&] { p2().getBuyableItems(none); }, "getBuyableItems", {"n:25"}},
        {"keepAlive", [&] { p2().keepAlive(); }, "keepAlive", {}},
        {"getFacebookFriends",
         [&] { p2().getFacebookFriends(none); },
         "getFriends",
         {"s:social-token-1", "s:1"}},
        {"createRequest",
         [&] { p2().createRequest("gift;5", "100000000000000001", 3); },
         "createRequest",
         {"s:gift;5", "s:100000000000000001", "n:3"}},
        {"getRequestType", [&] { p2().getRequestType(7, none); }, "getRequestType", {"n:7"}},
        {"redeemRequest",
         [&] { p2().redeemRequest(7, "100000000000000002"); },
         "redeemRequest",
         {"n:7", "s:100000000000000002"}},
        {"deactivateRequest", [&] { p2().deactivateRequest(7); }, "deactivateRequest", {"n:7"}},
        {"postScore", [&] { p2().postScore(1200); }, "postScore", {"n:1200"}},
        {"redeemVEXCode",
         [&] { p2().redeemVEXCode("CODE", "ENERGY", "partner", none); },
         "redeemVEXCode",
         {"s:CODE", "s:ENERGY", "s:partner"}},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        size_t before = transport->calls().size();
        // The answer is a success with null data. For a login that is no usable record, but it is
        // still an answer, and it releases the pending guard that would otherwise refuse the next
        // login row.
        transport->script(row.operation, ScriptedTransport::result(ok(rt::Value::null())));
        row.act();
        // Stops the test when nothing was sent; without this the checks below would compare
        // against the call of an earlier row.
        ASSERT_EQ(transport->calls().size(), before + 1);
        EXPECT_EQ(transport->calls().back().operation, row.operation);
        EXPECT_EQ(lastArguments(), row.arguments);
        step();  // answered, which ends every login before the next
        transport->clearScripts();
    }
    p2().fetchExtraData();
    // Two calls are needed for the size() - 2 index below; with fewer the unsigned subtraction
    // would wrap round.
    ASSERT_GE(transport->calls().size(), 2u);
    EXPECT_EQ(transport->calls()[transport->calls().size() - 2].operation, "getUnredeemedPurchases");
    EXPECT_EQ(transport->calls().back().operation, "getAppInfo");
    // The arguments of getAppInfo are the application id and then the environment, both as
    // numbers.
    EXPECT_EQ(lastArguments(), (std::vector<std::string>{"n:25", "n:1"}));
}

// Covers three guards: not connected, login pending and account creation pending. A refused call
// leaves a trace line and sends nothing, and its callback is not run, so a caller cannot count on
// hearing back.
TEST_F(P2Test, LoginGuardsRefuseAndNeverCallBack) {
    int calls = 0;
    auto cb = [&](const auto&) { ++calls; };
    // Not connected.
    p2().setClient(std::make_shared<PlatformClient>(http, &ticker));
    // The client set just above has not been connected. The login is refused with a trace line,
    // and the email check does not call back either.
    p2().loginEmailAndDevice("a@b.cd", DEVICE, cb);
    p2().isEmailAvailable("a@b.cd", cb);
    EXPECT_TRUE(tracedLine("[P2] Cannot login until platform client is connected."));
    p2().connect(rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", 25}, {"environment", 1}}));
    p2().platform()->setTransport(transport);
    p2().setAccessToken(std::string("social-token-1"));

    // A login pending, also during the pause before its re-send.
    transport->script("loginSocialAllowBindingToCache", ScriptedTransport::fault(rt::Fault::transport(
                                                            rt::Fault::CHANNEL_CALL_FAILED, "closed")));
    // This login stays pending for the rest of the test. step(0) delivers its fault and starts the
    // 500 ms pause, in which the password login is refused. step(500) ends the pause and sends the
    // social login again, and the next device login is refused while that call is unanswered.
    p2().loginSocial(cb);
    p2().loginEmailAndDevice("a@b.cd", DEVICE, cb);
    step(0);
    p2().loginEmailAndPassword("a@b.cd", "pw-123456", DEVICE, cb);
    step(500);
    p2().loginEmailAndDevice("a@b.cd", DEVICE, cb);
    EXPECT_TRUE(tracedLine("[P2] Login already pending when loginEmailAndDevice was called."));
    EXPECT_TRUE(tracedLine("[P2] Login already pending when loginEmailAndPassword was called."));
    // Account creation has its own guard, and is not held up by a login.
    transport->script("createAccountWithPassword", ScriptedTransport::hold());
    // The first creation goes out although the social login is still pending. Its answer is held
    // back, so the second one meets the creation guard.
    p2().createAccount("a@b.cd", "ada", "pw-123456", DEVICE, cb);
    p2().createAccount("a@b.cd", "ada", "pw-123456", DEVICE, cb);
    EXPECT_TRUE(tracedLine("[P2] Account Creation already pending when createAccount was called."));
    size_t sent = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& c : transport->calls()) sent += c.operation == "createAccountWithPassword";
    EXPECT_EQ(sent, 1u);
    for (auto& c : transport->calls()) EXPECT_NE(c.operation, "loginEmailAndDevice");
    EXPECT_EQ(calls, 0);
}

// Runs each answer through both a login and an account creation, since the two must treat it
// alike: errors go to the callback, a missing record becomes a code of its own, and a record opens
// the session.
TEST_F(P2Test, LoginAnswersSetTheSessionOrReachTheCallback) {
    struct Row {
        const char* name;
        rt::Value answer;
        std::vector<std::string> codes;  // what the callback got; empty: success
        bool signedIn;
    };
    // The values of the last row are chosen for their sign. 4000000000 is above the signed 32-bit
    // maximum of 2147483647 and would read as -294967296 if taken as signed, while the nonce of -7
    // must keep its sign.
    std::vector<Row> rows = {
        {"errors", errors({"LOGIN_ERROR_INCORRECT_PASSWORD"}), {"LOGIN_ERROR_INCORRECT_PASSWORD"}, false},
        {"no login record", ok(rt::Value("nothing")), {P2::LOGIN_RESULT_MISSING}, false},
        {"a login record", loginResult(4000000000u, "key-abcdef123", -7), {}, true},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the singletons before the fixture is built again, so that a session or pending
        // login from the row before cannot affect this one.
        tarnwick::core::SingletonRegistry::resetAll();
        SetUp();
        for (int creation = 0; creation < 2; ++creation) {
            transport->scriptOnce(creation ? "createAccountWithPassword" : "loginEmailAndDevice",
                                  ScriptedTransport::result(row.answer));
            // Three states: empty means the callback never ran, an empty list means it ran without
            // errors, and a filled list holds the codes it was given.
            std::optional<std::vector<std::string>> got;
            auto cb = [&](const std::optional<std::vector<rt::Value>>& errs) {
                got.emplace();
                if (errs)
                    for (auto& e : *errs) got->push_back(e.get("error").toString());
            };
            if (creation)
                p2().createAccount("a@b.cd", "ada", "pw-123456", DEVICE, cb);
            else
                p2().loginEmailAndDevice("a@b.cd", DEVICE, cb);
            step();
            ASSERT_TRUE(got.has_value()) << "every answer reaches the caller";
            EXPECT_EQ(*got, row.codes);
            EXPECT_EQ(p2().session().has_value(), row.signedIn);
            if (row.signedIn) {
                EXPECT_EQ(*p2().session()->sessionKey, "key-abcdef123");
                EXPECT_EQ(p2().session()->nonce, -7);
                EXPECT_EQ(*p2().userId(), "4000000000") << "the user id is unsigned";
                EXPECT_EQ(p2().userData()->firstNameLastInitial(), "Ada");
            }
        }
    }
}

// A session counts as expired only on the code SESSION_NOT_VALID, and two such entries in one
// answer still give one event. The callback runs on success alone: an error answer or a bare
// false, which has no "errors" list at all, leaves it uncalled.
TEST_F(P2Test, AKeepAliveAnswerAnnouncesTheExpiryAtMostOnce) {
    int expired = 0;
    auto sub = p2().addEventListener(P2::PLATFORM_SESSION_EXPIRED, [&](rt::Event&) { ++expired; });
    struct Row {
        const char* name;
        rt::Value answer;
        int expiries;
        int callbacks;
    };
    std::vector<Row> rows = {
        {"two entries", errors({"SESSION_NOT_VALID", "SESSION_NOT_VALID"}), 1, 0},
        {"another code", errors({"OTHER"}), 0, 0},
        {"false", rt::Value(false), 0, 0},
        {"success", ok(rt::Value(true)), 0, 1},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        expired = 0;
        int called = 0;
        transport->scriptOnce("keepAlive", ScriptedTransport::result(row.answer));
        p2().keepAlive([&] { ++called; });
        step();
        EXPECT_EQ(expired, row.expiries);
        EXPECT_EQ(called, row.callbacks);
    }
}

// Callers wait in a queue until a list arrives. "shell" asks first and gets an error answer, which
// keeps it queued; "store" and "handler" join it, and the next good answer serves all three in the
// order they asked.
TEST_F(P2Test, EveryBuyableItemsCallerGetsTheList) {
    registerPlatformAliases();
    BuyableItem item;
    item.name = "premium5";
    item.baseCost = 99;
    transport->scriptOnce("getBuyableItems", ScriptedTransport::result(errors({"NOPE"})));
    std::vector<std::string> got;
    // Makes a callback that records its own name with the first item, so the result shows both who
    // was served and in which order.
    auto cb = [&](const char* who) {
        return [&got, who](const std::vector<BuyableItem>& items) {
            got.push_back(std::string(who) + ":" + (items.empty() ? "" : items[0].name));
        };
    };
    p2().getBuyableItems(cb("shell"));
    step();
    EXPECT_TRUE(got.empty()) << "an error answer is dropped; the caller keeps waiting";
    transport->script("getBuyableItems",
                      ScriptedTransport::result(ok(rt::Value::array({rt::toValue(item)})), 10));
    p2().getBuyableItems(cb("store"));
    p2().getBuyableItems(cb("handler"));
    step(10);
    // Comparing the whole list also shows that nobody was served twice.
    EXPECT_EQ(got, (std::vector<std::string>{"shell:premium5", "store:premium5", "handler:premium5"}));
    // Answered without a step, from the list already loaded.
    p2().getBuyableItems(cb("late"));
    EXPECT_EQ(got.back(), "late:premium5");
}

// Absent and empty are different states here. Before a fetch and after an error answer the getters
// throw; after a success with null data the purchases are an empty list.
TEST_F(P2Test, AnErrorAnswerLeavesTheExtraDataAbsent) {
    EXPECT_THROW(p2().getUnredeemedPurchases(), std::runtime_error);
    transport->scriptOnce("getUnredeemedPurchases", ScriptedTransport::result(errors({"SESSION_NOT_VALID"})));
    transport->scriptOnce("getAppInfo", ScriptedTransport::result(errors({"SESSION_NOT_VALID"})));
    p2().fetchExtraData();
    step();
    // The exception is caught by hand because its text is checked too; ADD_FAILURE() reports the
    // case where nothing was thrown.
    try {
        p2().getUnredeemedPurchases();
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Player's unredeemed purchases not initialized.");
    }
    try {
        (void)p2().homeUrl();
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Application info not yet loaded.");
    }
    transport->scriptOnce("getUnredeemedPurchases", ScriptedTransport::result(ok(rt::Value::null())));
    transport->scriptOnce("getAppInfo", ScriptedTransport::result(
                                            ok(rt::Value::object({{"homeUrl", "http://127.0.0.1/home"}}))));
    p2().fetchExtraData();
    step();
    EXPECT_TRUE(p2().getUnredeemedPurchases().empty());
    EXPECT_EQ(p2().homeUrl(), "http://127.0.0.1/home");
}

// The answer carries secrets in both halves, a session key, nonce and access token in the data and
// a purchase token in an error entry. The failed login is logged with its answer, and none of
// these values may appear in a trace line, nor may the device id.
TEST_F(P2Test, LoggedAnswersHoldNoSecrets) {
    rt::Value answer = loginResult(1, "secret-session-key", 4242);
    // Replaces the empty list from loginResult(), so the login fails and is logged even though a
    // full login record is present.
    answer.set("errors",
               rt::Value::array({rt::Value::object({{"error", "X"}, {"token", "purchase-token"}})}));
    answer.get("data").set("accessToken", "access-token-zz");
    transport->scriptOnce("loginEmailAndDevice", ScriptedTransport::result(answer));
    p2().loginEmailAndDevice("a@b.cd", DEVICE, [](const auto&) {});
    step();
    bool logged = false;
    for (auto& line : traced()) {
        if (line.rfind("[P2 : Error] Login failed. ", 0) == 0) logged = true;
        for (const char* secret : {"secret-session-key", "4242", "purchase-token", "access-token-zz", DEVICE})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // Without this check the test would also pass if the failure had not been logged, since there
    // would be no line to search.
    EXPECT_TRUE(logged);
}

// P2 is meant to be reached through instance(). Once that instance exists, constructing another
// throws std::logic_error.
TEST_F(P2Test, ASecondFacadeIsRefused) {
    p2();
    try {
        P2 other;
        ADD_FAILURE() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[P2 : Error] Instantiating singleton P2 forbidden.");
    }
}

}  // namespace

namespace {

// Unlike the guarded calls above, resetPassword() does answer when it cannot send. The callback
// runs before the call returns, with REQUEST_NOT_SENT in the usual "errors" list, so no step is
// needed.
TEST_F(P2Test, ResetPasswordAnswersAtOnceWhenNothingWentOut) {
    p2().setClient(std::make_shared<PlatformClient>(http, &ticker));  // never connected
    std::vector<std::string> codes;
    int answers = 0;
    p2().resetPassword("a@b.cd", "qlm", [&](const rt::Value& r) {
        ++answers;
        const auto& list = r.get("errors");
        for (size_t i = 0; i < list.size(); ++i) codes.push_back(list.at(i).get("error").toString());
    });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(codes, std::vector<std::string>{P2::REQUEST_NOT_SENT});
}

// The counterpart: once the request is out, the immediate answer must not be given as well, so the
// count is 0 before the step and 1 after it.
TEST_F(P2Test, ResetPasswordSentWaitsForItsAnswer) {
    transport->script("resetPassword", ScriptedTransport::result(ok(true)));
    int answers = 0;
    p2().resetPassword("a@b.cd", "qlm", [&](const rt::Value&) { ++answers; });
    EXPECT_EQ(answers, 0);
    step();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(lastArguments(), (std::vector<std::string>{"s:a@b.cd", "s:qlm"}));
}

}  // namespace
