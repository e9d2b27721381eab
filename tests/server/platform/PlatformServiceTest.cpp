/*
 * Runs a real server process through the platform facade, the raw wire and the control routes, and
 * checks sign-in, accounts, rate limits, social binding, share requests, retries and the social
 * handlers. The facade answers through callbacks, so small helpers start a call, let the fixture
 * pump the network and the manual retry clock until the callback has run, and reduce the answer to
 * one string to compare. The fixture starts a new server with fresh data for each test, so
 * accounts and limits do not leak between tests. Inside a test, the steps share that server's
 * state, and their order is part of what is tested. A new client stands for a restarted game: it
 * drops the facade's client while the server keeps its accounts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "com/halcyra/platform/AndroidFacebookSocialHandler.h"
#include "com/halcyra/platform/FacebookWebSocialHandler.h"
#include "com/halcyra/platform/offers/DefaultOfferManager.h"
#include "dev/DevServices.h"
#include "platform/PlatformService.h"
#include "qlm/QLMConfig.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalSocialExtension.h"
#include "runtime/services/ServerGraphTransport.h"
#include "server/RawPeer.h"
#include "server/platform/PlatformServerFixture.h"

namespace {

using halcyra::platform::P2;
using halcyra::platform::PlatformRemoteEvent;
using qlmserver::dev::DevServices;

// Serves as all four arguments when a device account is created, and as both when it signs in
// again. One search of the trace for this string therefore covers the whole set.
constexpr const char* DEVICE = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

// What an errors callback was given: "ok", or the codes joined by ",".
std::string outcome(const std::optional<std::vector<rt::Value>>& errors) {
    // An absent list means success. A list that is present but empty gives "" instead, so it
    // cannot pass for "ok"; two errors A and B give "A,B".
    if (!errors) return "ok";
    std::string out;
    for (auto& e : *errors) out += (out.empty() ? "" : ",") + e.get("error").toString();
    return out;
}

// A raw answer read as the screens read it: the first error code, else the data as text.
std::string read(const rt::Value& answer) {
    // Errors win over data, but only if they are a list with something in it. With no list or an
    // empty one the data is read, so a plain true comes out as "true".
    const rt::Value& errors = answer.get("errors");
    if (errors.isList() && !errors.listItems().empty()) return errors.listItems()[0].get("error").toString();
    return answer.get("data").toString();
}

// Turns the facade's callback style into calls that return a string. Each helper takes a lambda
// that receives the callback and passes it to the operation under test, so one helper serves
// operations with different arguments.
class PlatformServiceTest : public qlmtest::PlatformServerFixture {
protected:
    // The callback fills a slot on this frame while await pumps the network. If no answer comes
    // within the bounded rounds, await records a failure and returns "", which matches neither
    // "ok" nor an error code.
    std::string login(const std::function<void(P2::ErrorsCallback)>& send) {
        std::optional<std::string> got;
        send([&](const std::optional<std::vector<rt::Value>>& errors) { got = outcome(errors); });
        return await(got, "login");
    }
    // For the operations whose callback gets the answer's data.
    std::string data(const std::function<void(P2::RawCallback)>& send) {
        // The slot is optional so that an answer whose text is empty still counts as an answer and
        // ends the wait.
        std::optional<std::string> got;
        send([&](const rt::Value& d) { got = d.toString(); });
        return await(got, "operation");
    }
    // For operations whose callback gets the whole answer, errors and data together; read() then
    // picks which of the two to show. Using data() for these would turn the envelope itself into
    // text.
    std::string raw(const std::function<void(P2::RawCallback)>& send) {
        std::optional<std::string> got;
        send([&](const rt::Value& r) { got = read(r); });
        return await(got, "operation");
    }
    // The ASSERT leaves only this helper, not the calling test, which goes on with the failure
    // recorded. It also needs a void return type, so the outcome cannot be returned from here.
    void createDeviceAccount() {
        ASSERT_EQ(login([&](auto cb) { p2().createAccount(DEVICE, DEVICE, DEVICE, DEVICE, cb); }), "ok");
    }
    // Looks for the text anywhere within each traced line. The fixture collects lines from its
    // set-up on and a new client does not clear them, so a check at the end of a test covers all
    // its clients.
    bool logged(const std::string& secret) const {
        for (auto& line : traced)
            if (line.find(secret) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlatformServiceTest, ADeviceAccountSignsInAgainAndIntoTheGameOnce) {
    qlm::QLMConfig::DEBUG_MODE = true;  // every trace line written, none holding a secret
    createDeviceAccount();
    // Copied out because the next sign-in brings another session; the copy is needed later for the
    // comparison, the game login and the search of the trace.
    std::string created = *p2().session()->sessionKey;

    newClient();  // the game restarts
    ASSERT_EQ(login([&](auto cb) { p2().loginEmailAndDevice(DEVICE, DEVICE, cb); }), "ok");
    ASSERT_TRUE(p2().session());
    std::string key = *p2().session()->sessionKey;
    EXPECT_NE(key, created) << "each login issues a fresh session";
    // Kept with the key, since a game login takes the two together and the same pair has to be
    // sent twice below.
    int32_t nonce = p2().session()->nonce;

    // The order matters: the first login uses the session up, and the identical second call is
    // refused for that reason alone.
    EXPECT_EQ(gameLogin(key, nonce), "NONE");
    EXPECT_EQ(gameLogin(key, nonce), "LOGIN_ERROR") << "a platform session signs in to the game once";
    EXPECT_EQ(gameLogin("0123456789abcdef0123456789abcdef0123456789abcdef", nonce), "LOGIN_ERROR")
        << "forged key";
    // This key has not been used for a game login yet, so the refusal does not come from the
    // once-only rule tested above.
    EXPECT_EQ(gameLogin(created, 12345), "LOGIN_ERROR") << "another session's key with a made-up nonce";

    EXPECT_EQ(login([&](auto cb) { p2().loginEmailAndDevice(DEVICE, "wrong-device-secret-000", cb); }),
              "LOGIN_ERROR_INCORRECT_PASSWORD");
    // Runs last so that the refused calls are covered as well: a secret must not show up in the
    // trace on the failing paths either.
    for (const std::string& secret : {std::string(DEVICE), key, created})
        EXPECT_FALSE(logged(secret)) << secret;
}

TEST_F(PlatformServiceTest, ASocialLoginBindsTheTestUserAndTheSessionExpiresOnce) {
    createDeviceAccount();
    std::string token = socialToken(DevServices::TEST_USER_BEN);
    // The device id has to be available before the binding login below, which is expected to find
    // the account of this device.
    p2().setDeviceIdSource([] { return std::string(DEVICE); });
    p2().setAccessToken(token);
    // Remembered before the social login so that the check can tell binding to this account from
    // the creation of another one.
    uint32_t device = p2().userData()->userId;
    // The second argument asks for the social id to be bound to the device's account. Later in the
    // test the login is made without it, and the token alone must lead back to the same account.
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb, true); }), "ok");
    EXPECT_EQ(p2().userData()->userId, device) << "bound to the calling device's account";
    EXPECT_EQ(p2().userData()->socialId, DevServices::TEST_USER_BEN) << "a social id beyond 2^53, as text";

    newClient();
    p2().setAccessToken(token);
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    EXPECT_EQ(p2().userData()->userId, device) << "the token's social id finds its account";

    // A counter and not a flag, because the point is that the event comes exactly once.
    int expired = 0;
    auto sub = p2().addEventListener(P2::PLATFORM_SESSION_EXPIRED, [&](rt::Event&) { ++expired; });
    std::optional<bool> alive;
    p2().keepAlive([&] { alive = true; });
    // Proves that the session is alive before it is expired. On a timeout await returns false, so
    // this line fails as well.
    EXPECT_TRUE(await(alive, "keepAlive"));
    ASSERT_TRUE(request("POST", "/control/platform/expire-sessions").ok());
    p2().keepAlive();
    // Waits for the event and also for all pending calls to finish. Stopping at the first event
    // would miss a second one raised by a call still under way.
    pollUntil([&] { return expired > 0 && p2().platform()->remoteObject()->pendingCalls() == 0; });
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(logged(token));
}

// The rows run in order on one account and build on each other. The refused change leaves the
// password as it was, the next row changes it, and the login rows then expect the old one to fail
// and the new one to work. Moving or removing a row can change what later rows should expect.
TEST_F(PlatformServiceTest, EachOperationAnswersAsTheScreensReadIt) {
    ASSERT_EQ(
        login([&](auto cb) { p2().createAccount("ada@example.com", "ada", "correct-horse", DEVICE, cb); }),
        "ok");
    // The action is stored and not run while the table is built, so each call is made when the
    // loop reaches its row, after the effects of the rows before it.
    struct Row {
        const char* name;
        std::function<std::string()> act;
        std::string expected;
    };
    std::vector<Row> rows = {
        {"taken e-mail", [&] { return raw([&](auto cb) { p2().isEmailAvailable("ADA@example.com", cb); }); },
         "false"},
        {"free e-mail", [&] { return raw([&](auto cb) { p2().isEmailAvailable("bo@example.com", cb); }); },
         "true"},
        {"malformed e-mail",
         [&] { return raw([&](auto cb) { p2().isEmailAvailable("not an address", cb); }); },
         "SET_EMAIL_ERROR_INVALID_ADDRESS"},
        {"taken user name", [&] { return raw([&](auto cb) { p2().isUsernameAvailable("ada", cb); }); },
         "false"},
        {"right password", [&] { return raw([&](auto cb) { p2().isPasswordCorrect("correct-horse", cb); }); },
         "true"},
        {"wrong password", [&] { return raw([&](auto cb) { p2().isPasswordCorrect("wrong-horse", cb); }); },
         "false"},
        {"change refused",
         [&] { return raw([&](auto cb) { p2().setPassword("wrong-horse", "battery-staple", cb); }); },
         "LOGIN_ERROR_INCORRECT_PASSWORD"},
        {"change",
         [&] { return raw([&](auto cb) { p2().setPassword("correct-horse", "battery-staple", cb); }); },
         "true"},
        {"creation, e-mail taken",
         [&] {
             // The user name is free here, so the e-mail is the only thing that can clash.
             return login(
                 [&](auto cb) { p2().createAccount("ada@example.com", "bob", "pass-word", DEVICE, cb); });
         },
         "SET_EMAIL_ERROR_EMAIL_ALREADY_EXISTS"},
        {"creation, name taken",
         [&] {
             // The e-mail is free and the name differs from the existing one only in case, which
             // shows that names are compared without regard to case.
             return login(
                 [&](auto cb) { p2().createAccount("bo@example.com", "ADA", "pass-word", DEVICE, cb); });
         },
         "SET_USERNAME_ERROR_USERNAME_ALREADY_EXISTS"},
        {"creation, bad name",
         [&] {
             // Here the space makes the name invalid; the e-mail is the free one from the row
             // above.
             return login(
                 [&](auto cb) { p2().createAccount("bo@example.com", "b o", "pass-word", DEVICE, cb); });
         },
         "SET_USERNAME_ERROR_INVALID_USERNAME"},
        {"old password",
         [&] {
             return login([&](auto cb) {
                 p2().loginEmailAndPassword("ada@example.com", "correct-horse", DEVICE, cb);
             });
         },
         "LOGIN_ERROR_INCORRECT_PASSWORD"},
        {"unknown account",
         [&] {
             return login(
                 [&](auto cb) { p2().loginEmailAndPassword("zed@example.com", "whatever", DEVICE, cb); });
         },
         "LOGIN_ERROR_ACCOUNT_DOESNT_EXIST"},
        {"new password",
         [&] {
             return login([&](auto cb) {
                 p2().loginEmailAndPassword("ada@example.com", "battery-staple", DEVICE, cb);
             });
         },
         "ok"},
        {"reset, unknown",
         [&] { return raw([&](auto cb) { p2().resetPassword("zed@example.com", "qlm", cb); }); },
         "USER_DOES_NOT_EXIST"},
        {"reset 1", [&] { return raw([&](auto cb) { p2().resetPassword("ada@example.com", "qlm", cb); }); },
         "true"},
        {"reset 2", [&] { return raw([&](auto cb) { p2().resetPassword("ada@example.com", "qlm", cb); }); },
         "true"},
        {"reset 3", [&] { return raw([&](auto cb) { p2().resetPassword("ada@example.com", "qlm", cb); }); },
         "true"},
        {"reset 4", [&] { return raw([&](auto cb) { p2().resetPassword("ada@example.com", "qlm", cb); }); },
         "PASSWORD_RESET_RATE_LIMIT_EXCEEDED"},
        {"store items",
         [&] {
             // Packs the count and one item's fields into a string. The number 16 counts all
             // items; then follow the name, base cost 999, sale part 0.5 written by std::to_string
             // with six decimals as 0.500000, and the two store ids, where a missing id would
             // leave an empty place.
             std::optional<std::string> got;
             p2().getBuyableItems([&](const std::vector<halcyra::platform::BuyableItem>& items) {
                 std::string s = std::to_string(items.size());
                 for (auto& i : items)
                     if (i.name == "premiumWithSunGemPack63")
                         s += " " + i.name + ":" + std::to_string(i.baseCost) + ":" +
                              std::to_string(i.salePercent) + ":" + i.androidId.value_or("") + ":" +
                              i.amazonId.value_or("");
                 got = s;
             });
             return await(got, "getBuyableItems");
         },
         "16 premiumWithSunGemPack63:999:0.500000:qlm.sale.63:qlm.amazon.sale.63"},
        {"extra data",
         [&] {
             // Takes no callback here, so the end is recognised by the remote object having no
             // pending calls. Only then are the purchases and the home address read.
             p2().fetchExtraData();
             pollUntil([&] { return p2().platform()->remoteObject()->pendingCalls() == 0; });
             std::string home = p2().homeUrl();
             // Keeps only the part of the address from "/platform" on, because request() puts the
             // server's base address in front itself.
             auto page = request("GET", home.substr(home.find("/platform")));
             return std::to_string(p2().getUnredeemedPurchases().size()) + " " + std::to_string(page.status);
         },
         "0 200"},
        {"offer providers",
         [&] {
             p2().initProviders("ANDROID");
             pollUntil([&] { return p2().platform()->remoteObject()->pendingCalls() == 0; });
             std::string keys;
             // The keys are joined without a separator, so another provider beside "default" would
             // show up as extra text and fail the row.
             for (auto& [k, h] : p2().offerManager().getAllHandlers()) keys += k;
             return keys;
         },
         "default"},
    };
    // EXPECT lets the remaining rows run after a failure, and the trace names the row that failed.
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.act(), row.expected);
    }
    auto outbox = nlohmann::json::parse(request("GET", "/control/platform/outbox").text(), nullptr, false);
    ASSERT_TRUE(outbox.is_array());
    // Three resets were accepted. The one for the unknown address and the fourth, refused by the
    // limit, must not have produced a message.
    EXPECT_EQ(outbox.size(), 3u);
    for (const char* secret : {"correct-horse", "battery-staple", DEVICE})
        EXPECT_FALSE(logged(secret)) << secret;
    for (auto& line : traced)
        EXPECT_EQ(line.find("token="), std::string::npos) << "no reset link in a log: " << line;
}

TEST_F(PlatformServiceTest, RepeatedWrongPasswordsAreLimitedPerAccount) {
    ASSERT_EQ(
        login([&](auto cb) { p2().createAccount("ada@example.com", "ada", "correct-horse", DEVICE, cb); }),
        "ok");
    auto attempt = [&](const char* password) {
        return login([&](auto cb) { p2().loginEmailAndPassword("ada@example.com", password, DEVICE, cb); });
    };
    // Uses up exactly the allowed number of failures, each of which must still be reported as a
    // wrong password and not as a limit. ASSERT stops here, since the next check means nothing if
    // the count is off.
    for (int i = 0; i < qlmserver::platform::PlatformService::LOGIN_FAILURES_PER_ACCOUNT; ++i)
        ASSERT_EQ(attempt("wrong-horse"), "LOGIN_ERROR_INCORRECT_PASSWORD") << i;
    // The right password is the telling probe: its refusal can only come from the limit, not from
    // the password check.
    EXPECT_EQ(attempt("correct-horse"), "LOGIN_ERROR_RATE_LIMIT_EXCEEDED")
        << "even the right password, for a while";
}

// Wrong passwords from strangers (other peers: every 127.x.y.z is this machine) hold off those peers
// and slow the account, but never keep its owner out.
TEST_F(PlatformServiceTest, AStrangersWrongPasswordsNeverLockTheOwnerOut) {
    using qlmserver::platform::PlatformService;
    ASSERT_EQ(
        login([&](auto cb) { p2().createAccount("ada@example.com", "ada", "correct-horse", DEVICE, cb); }),
        "ok");
    // The first error of a password login from `peer`, or "signed in".
    auto attempt = [&](const char* peer, const char* password) -> std::string {
        // A raw connection lets the test choose the loopback address it comes from, which is what
        // the limits per peer depend on. Each attempt opens its own.
        qlmtest::RawPeer raw(port(), peer);
        if (!raw.connected()) return "fixture: no connection from " + std::string(peer);
        raw.send(qlmtest::RawPeer::post(
            "/p/flex/amf", qlmtest::RawPeer::amfCall(PlatformService::DESTINATION, "loginEmailAndPassword",
                                                     {"ada@example.com", password, "", 25})));
        rt::Value answer = qlmtest::RawPeer::messageOf(raw.read()).get("body");
        std::string code = read(answer);
        // Success is recognised by the data being an object; otherwise the error code is returned.
        // The code is read first but is only used when there is no such object.
        return answer.get("data").isObject() ? "signed in" : code;
    };
    const std::string wrong = "LOGIN_ERROR_INCORRECT_PASSWORD", limited = "LOGIN_ERROR_RATE_LIMIT_EXCEEDED";
    // Spends the whole allowance of one account and peer pair, so the first row of the table below
    // starts with this peer already held off.
    for (int i = 0; i < PlatformService::LOGIN_FAILURES_PER_ACCOUNT_AND_PEER; ++i)
        ASSERT_EQ(attempt("127.0.0.2", "wrong-horse"), wrong) << i;
    struct Row {
        const char* name;
        const char* peer;
        const char* password;
        std::string expected;
    };
    // The order carries the meaning. The peer ending in .3 has one failure of its own when it is
    // refused, so that refusal comes from the slowed account and not from its own allowance. The
    // owner's logins on both sides of it show that the slowing does not reach the owner.
    const Row rows[] = {
        {"the stranger is held off, even with the right password", "127.0.0.2", "correct-horse", limited},
        {"the owner from elsewhere signs in", "127.0.0.4", "correct-horse", "signed in"},
        {"a second stranger's first guess is checked", "127.0.0.3", "wrong-horse", wrong},
        {"and his next must wait: the account is slowed", "127.0.0.3", "wrong-horse", limited},
        {"the owner still signs in", "127.0.0.4", "correct-horse", "signed in"},
        {"and from the first address", "127.0.0.1", "correct-horse", "signed in"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(attempt(row.peer, row.password), row.expected);
    }
}

// A setting applies to one login only: each of the first three rows posts its own, and the last
// posts none and must get a new user, not the failure set before it.
TEST_F(PlatformServiceTest, TheSocialStandInsNextLoginFollowsTheSetting) {
    struct Row {
        const char* name;
        const char* setting;  // "" for none
        int status;
        const char* userId;  // "" for a new user
    };
    std::vector<Row> rows = {
        {"a chosen test user", R"({"userId": "100000000000000003"})", 200, DevServices::TEST_USER_CLEO},
        {"cancelled", R"({"outcome": "cancel"})", 409, ""},
        {"failed", R"({"outcome": "failure"})", 503, ""},
        {"no setting: a new user", "", 200, ""},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Tests the first character, so the row with an empty setting posts nothing.
        if (*row.setting) {
            ASSERT_EQ(request("POST", "/control/social/next-login", row.setting).status, 200);
        }
        auto r = request("POST", "/dev/social/login", "{}");
        EXPECT_EQ(r.status, row.status);
        auto j = nlohmann::json::parse(r.text(), nullptr, false);
        // For a refused login the status is all that is checked; the body is not read as a user.
        if (row.status != 200) continue;
        std::string id = j.value("userId", "");
        if (*row.userId)
            EXPECT_EQ(id, row.userId);
        else
            EXPECT_TRUE(id != DevServices::TEST_USER_ADA && id != DevServices::TEST_USER_CLEO) << id;
    }
}

TEST_F(PlatformServiceTest, TheSocialStandInSignsInWithATokenThePlatformAccepts) {
    rt::DeferredCalls calls;
    rt::LocalSocialExtension social(calls);
    rt::ServerGraphTransport graph(*http, "http://" + host());
    graph.attach(social);
    graph.attachLogin(social);
    auto signIn = [&] {
        std::optional<rt::SocialExtension::LoginOutcome> outcome;
        social.login("public_profile,user_friends,email", [&](const auto& r) { outcome = r.outcome; });
        // The fixture's loop moves only the HTTP client and the retry ticker, so the predicate
        // advances the deferred calls itself. Without that the login's answer might never be
        // delivered.
        pollUntil([&] {
            calls.advance(0);
            return outcome.has_value();
        });
        return outcome;
    };
    ASSERT_EQ(request("POST", "/control/social/next-login", R"({"outcome": "cancel"})").status, 200);
    EXPECT_EQ(signIn(), rt::SocialExtension::LoginOutcome::Cancel);
    // A cancelled login must leave no open session behind, not merely report the cancellation.
    EXPECT_FALSE(social.isSessionOpen());

    ASSERT_EQ(request("POST", "/control/social/next-login", R"({"userId": "100000000000000002"})").status,
              200);
    EXPECT_EQ(signIn(), rt::SocialExtension::LoginOutcome::Success);
    p2().setAccessToken(social.accessToken());
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    EXPECT_EQ(p2().userData()->socialId, DevServices::TEST_USER_BEN);
}

TEST_F(PlatformServiceTest, SharesFriendsAndTheSocialSwitch) {
    // Ben's account makes a request; Ada's redeems it.
    std::string ben = socialToken(DevServices::TEST_USER_BEN), ada = socialToken(DevServices::TEST_USER_ADA);
    p2().setAccessToken(ben);
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    uint32_t benAccount = p2().userData()->userId;
    std::string id = data([&](auto cb) { p2().createRequest("gift;5", DevServices::TEST_USER_BEN, 1, cb); });
    // Guards the conversion below, since std::stoi throws on text without a number. The cast is
    // needed because std::isdigit is undefined for negative char values.
    ASSERT_FALSE(id.empty() || !std::isdigit(static_cast<unsigned char>(id[0]))) << "[" << id << "]";
    // From here on this name hides the fixture's HTTP helper in this test. The redeeming lambda
    // captures the variable by reference, so assigning a new id later makes the same lambda redeem
    // the new request.
    int request = std::stoi(id);
    EXPECT_EQ(data([&](auto cb) { p2().getRequestType(request, cb); }), "gift;5");
    auto redeem = [&](const char* redeemer) {
        std::optional<std::string> got;
        p2().redeemRequest(request, redeemer, [&](const halcyra::platform::ShareRedemption& r) {
            // Gives the error or "ok", then the request's type. The type is reported on a refusal
            // too, as the expected values below show.
            got = r.error.value_or("ok") + " " + r.type.value_or("");
        });
        return await(got, "redeemRequest");
    };
    EXPECT_EQ(redeem(DevServices::TEST_USER_BEN), "CANNOT_REDEEM_OWN_REQUEST gift;5");

    newClient();
    p2().setAccessToken(ada);
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    // Ada is signed in but names Cleo as the redeemer, and this must fail. It comes before the
    // successful call, because the request allows one redemption.
    EXPECT_EQ(redeem(DevServices::TEST_USER_CLEO), "USER_NOT_FOUND gift;5") << "only for the caller";
    EXPECT_EQ(redeem(DevServices::TEST_USER_ADA), "ok gift;5");
    EXPECT_EQ(redeem(DevServices::TEST_USER_ADA), "REQUEST_ALREADY_REDEEMED gift;5");
    std::optional<std::string> friends;
    p2().getFacebookFriends([&](const rt::Value& data) {
        std::string s;
        // Each id is followed by a space, so the expected text with a single id also proves that
        // there is no second friend.
        for (auto& f : data.listItems()) s += f.get("socialId").toString() + " ";
        friends = s;
    });
    EXPECT_EQ(await(friends, "getFriends"), std::string(DevServices::TEST_USER_BEN) + " ")
        << "friends who play";

    // A redeemed share of gold pays the redeemer's player the server's price of its kind, never more.
    rt::Value player = gameCall("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
    // The balance before the share is paid; the check further down compares against it.
    int gold = player.get("data").get("gameCurrency").toInt();
    newClient();
    p2().setAccessToken(ben);
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    // Asks for 50 on purpose. The redeemer reads the type back with 500, the server's price for
    // this kind.
    request =
        std::stoi(data([&](auto cb) { p2().createRequest("silver;50", DevServices::TEST_USER_BEN, 1, cb); }));
    newClient();
    p2().setAccessToken(ada);
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    EXPECT_EQ(redeem(DevServices::TEST_USER_ADA), "ok silver;500");
    // Claims 5000, but only the 500 from the redeemed share may be credited. The game connection
    // outlives the platform clients, so this call still belongs to Ada's game login above.
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(gameCall("redeemSilver", {5000})), "NONE");
    // Works because Ada signed in to the platform again above: a platform session is good for one
    // game login, and her earlier one has been spent.
    rt::Value after = gameCall("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
    EXPECT_EQ(after.get("data").get("gameCurrency").toInt(), gold + 500);

    // Ada's device keeps its progress and takes Ben's social account over.
    std::optional<rt::Value> check;
    // This check has to come before the switch, which is only accepted for the social account
    // asked about last.
    p2().isThisSocialAvailableOnThisAccount(ben, [&](const rt::Value& r) { check = r.get("data"); });
    rt::Value answer = await(check, "isThisSocialAvailableOnThisAccount");
    EXPECT_FALSE(answer.get("isSocialAvailable").toBool());
    // The answer also names the account that holds the social id now.
    EXPECT_EQ(answer.get("userId").toUint(), benAccount);
    uint32_t adaAccount = p2().userData()->userId;
    ASSERT_EQ(login([&](auto cb) { p2().switchUser(ben, cb); }), "ok");
    // The switch moves the social id and not the player: the account stays Ada's and only the
    // social id becomes Ben's.
    EXPECT_EQ(p2().userData()->userId, adaAccount);
    EXPECT_EQ(p2().userData()->socialId, DevServices::TEST_USER_BEN);
}

// A share request is priced by its kind from the server's own table, whatever amount its text names;
// it allows the game's ten redemptions at most, and one redeemer redeems a few requests a day.
TEST_F(PlatformServiceTest, ShareRequestsArePricedByTheirKindAndRedeemedWithinLimits) {
    std::string ben = socialToken(DevServices::TEST_USER_BEN), ada = socialToken(DevServices::TEST_USER_ADA);
    // Signs in as the owner of the token with a new client and so a new session. Its ASSERT
    // returns only from the lambda, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    auto as = [&](const std::string& token) {
        newClient();
        p2().setAccessToken(token);
        ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    };
    auto create = [&](const std::string& type, int redemptions) {
        return data([&](auto cb) { p2().createRequest(type, DevServices::TEST_USER_BEN, redemptions, cb); });
    };
    auto redeem = [&](int request) {
        std::optional<std::string> got;
        p2().redeemRequest(request, DevServices::TEST_USER_ADA,
                           [&](const halcyra::platform::ShareRedemption& r) {
                               got = r.error.value_or("ok") + " " + r.type.value_or("");
                           });
        return await(got, "redeemRequest");
    };
    // Ties the request's text to the game operation that pays it out and to the field of the login
    // data in which the gain shows.
    struct Case {
        const char* type;
        const char* redeemed;  // the outcome and the type the redeemer's client reads
        const char* operation;
        const char* figure;
        int granted;
    } kinds[] = {
        {"quillmere:SharePremium;1000", "ok quillmere:SharePremium;5", "redeemGold", "premiumCurrency", 5},
        {"quillmere:ShareCurrency;100000", "ok quillmere:ShareCurrency;500", "redeemSilver", "gameCurrency",
         500},
        {"quillmere:ShareXP;1", "ok quillmere:ShareXP;50", "redeemXp", "xp", 50},
    };
    ASSERT_NO_FATAL_FAILURE(as(ben));
    // One more than the ten allowed. A refusal is recognised by the absence of a leading digit, so
    // both an empty answer and an error text count.
    std::string tooMany = create("quillmere:SharePremium;5", 11);
    EXPECT_TRUE(tooMany.empty() || !std::isdigit(static_cast<unsigned char>(tooMany[0])))
        << "eleven redemptions: " << tooMany;
    std::vector<int> requests;
    // Keeps the ids in the order of the table, so entries 0 to 2 belong to its rows and the
    // experience shares added next are entries 3 to 5.
    for (auto& k : kinds) requests.push_back(std::stoi(create(k.type, 10)));
    // Three more, past the redeemer's daily limit of five.
    for (int i = 0; i < 3; ++i) requests.push_back(std::stoi(create("quillmere:ShareXP;50", 10)));

    ASSERT_NO_FATAL_FAILURE(as(ada));
    rt::Value before = gameCall("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].type);
        EXPECT_EQ(redeem(requests[i]), kinds[i].redeemed);
        // Claims far more than any share is worth, so a payout that followed the client's figure
        // would show in the final balances.
        EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(gameCall(kinds[i].operation, {1000000})),
                  "NONE");
    }
    EXPECT_EQ(redeem(requests[3]), "ok quillmere:ShareXP;50");
    EXPECT_EQ(redeem(requests[4]), "ok quillmere:ShareXP;50");
    // Three redemptions in the loop and two after it make five, the daily limit. This request has
    // not been redeemed by anybody, so the refusal comes from the redeemer's limit and not from
    // the request's own count.
    EXPECT_EQ(redeem(requests[5]), "REQUEST_MAX_REDEEMED quillmere:ShareXP;50") << "a sixth redemption today";
    // One claim collects both further experience shares, 100 together.
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(gameCall("redeemXp", {1000000})), "NONE");
    // A new platform session is needed, because the one before was used up by the first game
    // login.
    ASSERT_NO_FATAL_FAILURE(as(ada));
    rt::Value after = gameCall("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
    for (auto& k : kinds) {
        SCOPED_TRACE(k.figure);
        // Experience must therefore rise by 50 + 100 = 150, while the other two figures rise by
        // just their own grant of 5 and 500.
        int extra = std::string(k.figure) == "xp" ? 2 * 50 : 0;  // the two further shares of experience
        EXPECT_EQ(after.get("data").get(k.figure).toInt() - before.get("data").get(k.figure).toInt(),
                  k.granted + extra);
    }
}

TEST_F(PlatformServiceTest, ASwitchAnswersTheLastCheckAndABoundAccountBindsNoOtherSocialAccount) {
    std::string ben = socialToken(DevServices::TEST_USER_BEN),
                cleo = socialToken(DevServices::TEST_USER_CLEO);
    p2().setAccessToken(ben);
    // Gives Ben an account of his own first, so that the later switch has something to take his
    // social id from.
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok") << "fixture: Ben plays on his own account";
    uint32_t benAccount = p2().userData()->userId;
    newClient();
    createDeviceAccount();
    p2().setDeviceIdSource([] { return std::string(DEVICE); });
    // The account that has to survive the switch unchanged.
    uint32_t device = p2().userData()->userId;
    // Reads the whole answer, for the case in which the check itself fails with an error.
    auto check = [&](const std::string& token) {
        return raw([&](auto cb) { p2().isThisSocialAvailableOnThisAccount(token, cb); });
    };
    // Cuts the answer down to its yes or no. The inner lambda holds the callback by value, because
    // it runs after the outer lambda has returned.
    auto available = [&](const std::string& token) {
        return data([&](auto cb) {
            p2().isThisSocialAvailableOnThisAccount(
                token, [cb](const rt::Value& r) { cb(r.get("data").get("isSocialAvailable")); });
        });
    };
    auto switchTo = [&](const std::string& token) {
        return login([&](auto cb) { p2().switchUser(token, cb); });
    };

    EXPECT_EQ(switchTo(ben), "SOCIAL_SWITCH_NOT_OFFERED") << "never asked about Ben";
    EXPECT_EQ(available(ben), "false");
    // Asking about Cleo replaces the answer about Ben, so the switch to Ben on the next line is
    // refused although he was asked about earlier.
    EXPECT_EQ(available(cleo), "true");
    EXPECT_EQ(switchTo(ben), "SOCIAL_SWITCH_NOT_OFFERED") << "the answer about Ben no longer stands";
    EXPECT_EQ(check("not-a-token"), "SOCIAL_TOKEN_NOT_VALID");

    // Asks about Ben once more, making his the latest check, which the switch needs.
    EXPECT_EQ(available(ben), "false");
    ASSERT_EQ(switchTo(ben), "ok");
    EXPECT_EQ(p2().userData()->userId, device) << "this device's account keeps its progress";
    EXPECT_EQ(p2().userData()->socialId, DevServices::TEST_USER_BEN);
    // The switch has used up the check, so repeating it at once is refused.
    EXPECT_EQ(switchTo(ben), "SOCIAL_SWITCH_NOT_OFFERED") << "one check, one switch";

    // Bound to Ben now, the account takes no other social account; Ben's old account is free of him.
    p2().setAccessToken(cleo);
    // Asks for binding explicitly, as the device login did in the earlier test, but this account
    // already holds Ben's social id.
    EXPECT_EQ(login([&](auto cb) { p2().loginSocial(cb, true); }), "SOCIAL_ACCOUNT_ALREADY_BOUND");
    newClient();
    p2().setAccessToken(ben);
    ASSERT_EQ(login([&](auto cb) { p2().loginSocial(cb); }), "ok");
    // Ben's token now leads to the device's account and no longer to the one he started with.
    EXPECT_EQ(p2().userData()->userId, device);
    EXPECT_NE(p2().userData()->userId, benAccount);
}

TEST_F(PlatformServiceTest, AClosedConnectionIsRetriedFourTimesHalfASecondApart) {
    std::vector<std::pair<int, bool>> faults;  // retries, tokens equal
    auto sub = p2().addEventListener(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, [&](rt::Event& e) {
        // The event is known to be of this type from the name it was registered under, so a static
        // cast is enough.
        auto& ev = static_cast<PlatformRemoteEvent&>(e);
        faults.emplace_back(ev.retries(), ev.currentToken() == ev.oldToken());
    });
    // One line for each operation: the server closes the connection on these two instead of
    // answering.
    ASSERT_TRUE(request("POST", "/control/faults", "getBuyableItems=close\nredeemVEXCode=close").ok());
    auto* remote = p2().platform()->remoteObject();
    p2().getBuyableItems([](const auto&) {});
    // Four sends in all. After each of the first three failures the clock is moved to 499 ms,
    // where nothing may happen, and then by the last millisecond, which brings exactly one more
    // fault event.
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(pollUntil([&] { return remote->pendingCalls() == 0; }));
        // After the fourth failure no pause follows. Its fault is expected without moving the
        // clock on, which completes the four entries checked below.
        if (attempt == 3) break;
        ticker.advance(499);
        EXPECT_EQ(faults.size(), static_cast<size_t>(attempt)) << "no re-send before the pause is over";
        ticker.advance(1);
        EXPECT_EQ(faults.size(), static_cast<size_t>(attempt + 1));
    }
    EXPECT_EQ(serverCalls("getBuyableItems"), 4);
    // The retries left count down from 2 to 0 with differing tokens for the three re-sends. The
    // final entry has 0 left and equal tokens, which marks that there is no further attempt.
    EXPECT_EQ(faults, (std::vector<std::pair<int, bool>>{{2, false}, {1, false}, {0, false}, {0, true}}));

    // A code redemption is retried too: the server answers a repeated code as before.
    faults.clear();
    p2().redeemVEXCode("CODE", "ENERGY", "partner", [](const rt::Value&) {});
    // Bounded at eight rounds so that a missing retry ends in a failed check and not in an endless
    // loop; each round passes one full pause.
    for (int i = 0; i < 8 && faults.size() < 4; ++i) {
        pollUntil([&] { return remote->pendingCalls() == 0; });
        ticker.advance(500);
    }
    EXPECT_EQ(serverCalls("redeemVEXCode"), 4);
    EXPECT_EQ(faults, (std::vector<std::pair<int, bool>>{{2, false}, {1, false}, {0, false}, {0, true}}));
}

TEST_F(PlatformServiceTest, TheSocialHandlersReachTheGraphHost) {
    // The mobile handler's posts, through the social stand-in, as the server recorded them.
    rt::DeferredCalls calls;
    rt::LocalSocialExtension social(calls);
    rt::ServerGraphTransport graph(*http, "http://" + host());
    graph.attach(social);
    social.login("public_profile,publish_actions", [](const auto&) {});
    // Only the data calls are attached to the server here, not the login, so advancing the queue
    // is enough to complete the sign-in without a network round.
    calls.advance(0);
    halcyra::platform::AndroidFacebookSocialHandler mobile(
        *p2().platform(), social, [] { return std::string(DevServices::TEST_USER_ADA); });
    mobile.streamPublish("My town", std::string(DevServices::TEST_USER_BEN), "http://q/home",
                         "http://q/p.png", std::string("Caption"));
    mobile.appRequestToUser("Join me", std::string(DevServices::TEST_USER_BEN), std::string("gift;5"));
    // The posts answer nobody, so ask again until the server has recorded them.
    auto fetch = [&](const std::string& node) {
        // Asks until the list has an entry, at most 50 times. If it stays empty the function
        // returns an empty value, and the text comparisons below fail.
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::optional<rt::Value> got;
            social.graphRequest(node, "GET", rt::Value(), "",
                                [&](const rt::SocialExtension::GraphResult& r) { got = r.response; });
            pollUntil([&] {
                calls.advance(0);
                return got.has_value();
            });
            if (got && got->get("data").size() > 0) return *got;
        }
        return rt::Value();
    };
    rt::Value feed = fetch("me/feed").get("data").at(0);
    EXPECT_EQ(feed.get("name").toString(), "Quillmere");
    EXPECT_EQ(feed.get("description").toString(), "Play Quillmere now!");
    EXPECT_EQ(feed.get("to").toString(), DevServices::TEST_USER_BEN) << "a large social id arrives exact";
    EXPECT_EQ(feed.get("actions").get("name").toString(), "Play Quillmere!");
    EXPECT_EQ(feed.get("actions").get("link").toString(), "http://q/home");
    EXPECT_EQ(feed.get("properties").get("body").toString(), "My town");
    rt::Value request = fetch("me/apprequests").get("data").at(0);
    EXPECT_EQ(request.get("message").toString(), "Join me");
    EXPECT_EQ(request.get("to").toString(), DevServices::TEST_USER_BEN);
    EXPECT_EQ(request.get("data").toString(), "gift;5");

    // The web handler asks the graph host itself for a test user's permissions, with its token.
    halcyra::platform::PlatformClient::setGraphHost(host());
    std::string cleo = socialToken(DevServices::TEST_USER_CLEO);
    p2().setAccessToken(cleo);
    halcyra::platform::FacebookWebSocialHandler web(*p2().platform());
    // Two levels: the outer one tells that the callback has run, the inner one whether it
    // delivered a map. Waiting on the outer one alone lets a failed lookup end the wait.
    std::optional<std::optional<halcyra::platform::PermissionMap>> permissions;
    web.retrievePermissions([&](const auto& map) { permissions = map; });
    pollUntil([&] { return permissions.has_value(); });
    // Checks both levels before the double dereference on the next line.
    ASSERT_TRUE(permissions && *permissions);
    // Compares the whole map, so an extra permission fails as well. The three granted ones are
    // those the fixture asks for with its token; publish_actions is not among them and reads as
    // declined.
    EXPECT_EQ(**permissions, (halcyra::platform::PermissionMap{{"email", "granted"},
                                                               {"public_profile", "granted"},
                                                               {"publish_actions", "declined"},
                                                               {"user_friends", "granted"}}));
    EXPECT_FALSE(logged(cleo)) << "no access token in a logged address";
}

}  // namespace
