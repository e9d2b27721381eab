#include <gtest/gtest.h>

#include <sys/wait.h>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using rt::Value;

class ListArgumentsTest : public GameServerFixture {};

// A list of friends sent as a collection whose source is that same collection: every operation that
// takes such a list refuses it, the server goes on answering, and it still stops on SIGTERM.
TEST_F(ListArgumentsTest, ACollectionThatHoldsItselfIsRefusedAndTheServerStillStops) {
    link();
    signIn("acct-m", "1001", "Mo Player");
    Value loop = Value::object("flex.messaging.io.ArrayCollection");
    loop.asObject().externalizable = true;
    loop.set("source", loop.weak());
    ASSERT_FALSE(loop.isList());
    struct Case {
        const char* operation;
        std::vector<Value> args;
    } cases[] = {
        {"sendGift", {loop, 1}},
        {"sendGift", {loop, 1}},
        {"requestDeed", {loop, "Deed"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.operation);
        Answer a = call(c.operation, c.args);
        EXPECT_EQ(codeOf(a), "UNKNOWN") << a.result.toDebugString();
    }
    EXPECT_EQ(codeOf(call("getFriendsAlreadyRequestedDeeds")), "NONE") << "still serving";
    int status = _server->stop();
    EXPECT_TRUE(WIFEXITED(status)) << "the server did not stop by itself on SIGTERM";
}

}  // namespace
}  // namespace qlmtest
