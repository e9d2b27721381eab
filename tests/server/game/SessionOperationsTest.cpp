#include <gtest/gtest.h>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using rt::Value;

class SessionOperationsTest : public GameServerFixture {};

TEST_F(SessionOperationsTest, APlatformSessionSignsInOnce) {
    link();
    Value session = control("issueSession", {"acct-1", Value::null(), "Ada Lovelace"});
    std::vector<Value> login = {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"};
    ASSERT_EQ(codeOf(call("login", login)), "NONE");
    EXPECT_EQ(codeOf(call("login", login)), "LOGIN_ERROR") << "a replayed nonce";
    // From another client, too.
    auto channels = std::make_shared<rt::ChannelSet>(*_http);
    channels->addChannel("other", _url);
    rt::RemoteObject other("qlmService", {"login"});
    other.setChannelSet(channels);
    std::optional<Value> answer;
    auto sub = other.addEventListener(
        rt::ResultEvent::RESULT, [&](rt::Event& e) { answer = static_cast<rt::ResultEvent&>(e).result(); });
    other.getOperation("login")->send(login);
    ASSERT_TRUE(pollUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(*answer), "LOGIN_ERROR");
    // A fresh session signs the same player in.
    Value fresh = control("issueSession", {"acct-1", Value::null(), "Ada Lovelace"});
    EXPECT_EQ(codeOf(call("login", {fresh.get("sessionKey"), fresh.get("nonce"), "FACEBOOK"})), "NONE");
}

}  // namespace
}  // namespace qlmtest
