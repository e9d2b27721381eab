#include <gtest/gtest.h>

#include "../GameServerFixture.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;

class QuestOperationsTest : public GameServerFixture {};

// The client takes a skipped task's rose price itself; the server takes the same price, from the
// quest script, once.
TEST_F(QuestOperationsTest, ASkippedQuestTaskCostsItsScriptsRosePriceOnce) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 1000, 7, false, false});
    rt::Bytes before = stateOf(me);
    EXPECT_EQ(codeOf(call("buyQuestAction", {"no_such_task"})), "NO_SUCH_ITEM");
    EXPECT_EQ(stateOf(me), before);
    ASSERT_EQ(codeOf(call("buyQuestAction", {"c3intro_play"})), "NONE");
    ASSERT_EQ(codeOf(call("buyQuestAction", {"c3intro_play"})), "NONE");
    RemoteUser after = figures(me);
    EXPECT_EQ(after.premiumCurrency, 7 - 5);
    EXPECT_EQ(after.questActions, std::vector<std::string>{"c3intro_play"});
    EXPECT_EQ(codeOf(call("buyQuestAction", {"c3s2_play"})), "INSUFFICIENT_MONEY");
    EXPECT_EQ(figures(me).premiumCurrency, 2);
}

}  // namespace
}  // namespace qlmtest
