/*
 * Checks that the facade turns the platform's answers into the game's own friends, purchases, home
 * url and request ids. The fixture connects the shared P2 instance and gives it a scripted
 * transport, so answers are scripted per method name and results are read after the transport has
 * been advanced. Friends and request ids come back through callbacks, while purchases and the home
 * url are read directly once the extra data has been fetched.
 */
#include "qlm/services/P2PlatformFacade.h"

#include <gtest/gtest.h>

#include "com/halcyra/platform/P2.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "support/FreshState.h"

namespace {

using halcyra::platform::P2;
using rt::ScriptedTransport;

// Builds an answer in the platform's success form: an empty errors array beside the data.
rt::Value ok(rt::Value data) {
    return rt::Value::object({{"errors", rt::Value::array()}, {"data", std::move(data)}});
}

class P2PlatformFacadeTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        P2::instance().setClient(std::make_shared<halcyra::platform::PlatformClient>(http, &ticker));
        P2::instance().connect(rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", 25}}));
        transport = std::make_shared<ScriptedTransport>();
        P2::instance().platform()->setTransport(transport);
        P2::instance().setAccessToken(std::string("social-token-1"));
    }
    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    std::shared_ptr<ScriptedTransport> transport;
    qlm::services::P2PlatformFacade facade;
};

TEST_F(P2PlatformFacadeTest, TheGameModelReadsThePlatformsAnswers) {
    // The second entry is a plain string instead of an object; it is dropped, so two entries give
    // one friend.
    transport->script(
        "getFriends",
        ScriptedTransport::result(ok(rt::Value::array(
            {rt::Value::object({{"socialId", "100000000000000003"}, {"displayName", "Cleo Tester"}}),
             rt::Value("not a friend")}))));
    std::vector<qlm::services::SocialFriend> friends;
    facade.getFacebookFriends([&](std::vector<qlm::services::SocialFriend> f) { friends = std::move(f); });
    transport->script("getUnredeemedPurchases",
                      ScriptedTransport::result(ok(rt::Value::array(
                          {rt::Value::object({{"result", "OK"}, {"token", "t-1"}, {"item", "premium5"}})}))));
    transport->script("getAppInfo",
                      ScriptedTransport::result(ok(rt::Value::object({{"homeUrl", "http://h/"}}))));
    // Purchases can't be read before the extra data has arrived: the facade throws rather than
    // returning an empty list, which would look like no purchases.
    EXPECT_THROW(facade.getUnredeemedPurchases(), std::runtime_error);
    P2::instance().fetchExtraData();
    transport->script("createRequest", ScriptedTransport::result(ok(rt::Value(17))));
    int64_t request = 0;
    facade.createRequest("gift;5", "100000000000000003", 2, [&](int64_t id) { request = id; });
    transport->advance(0);

    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].socialId, "100000000000000003");
    EXPECT_EQ(friends[0].displayName, "Cleo Tester");
    auto purchases = facade.getUnredeemedPurchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].token, "t-1");
    EXPECT_EQ(purchases[0].item, "premium5");
    EXPECT_EQ(facade.homeUrl(), "http://h/");
    EXPECT_EQ(request, 17);
    EXPECT_FALSE(facade.hasSocialHandler());
    bool called = false;
    facade.getPermissionStatus("email", [&](const std::string&) { called = true; });
    EXPECT_FALSE(called) << "without a social handler there is no list, so no answer";
}

}  // namespace
