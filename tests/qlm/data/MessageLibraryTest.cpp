// The message-centre store: import from raw records, kinds, answers and challenge wins.
#include <gtest/gtest.h>

#include "qlm/data/MessageLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/VersusChallenge.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlm::data {
namespace {

// The logged-in player is 4100 and the friend Tam Brook is 4200; the tests use 9999 for a
// stranger. The listener counts how often the library reports an import.
class MessageLibraryTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        login(fixturePlayer());
        sub = MessageLibrary::instance().addEventListener(MessageLibraryEvent::MESSAGES_RETRIEVED,
                                                          [this](rt::Event&) { ++retrieved; });
    }
    // Builds one raw record as the server would send it, addressed to the player. The entity stays
    // empty except for challenges.
    static rt::Value record(int id, const std::string& type, double sender, double created,
                            rt::Value entity = {}) {
        return rt::Value::object({{"id", id},
                                  {"senderId", sender},
                                  {"receiverId", 4100.0},
                                  {"createdDate", rt::Date{created}},
                                  {"messageType", type},
                                  {"specificEntity", std::move(entity)}});
    }
    // uid and uPoints belong to the challenger, rid and rPoints to the one challenged. The created
    // date 500 differs from the 100 that the tests put on the enclosing record, which shows which
    // of the two a message takes.
    static rt::Value challenge(double uid, double rid, int uPoints, int rPoints, bool accepted,
                               bool responded) {
        persist::Challenge c;
        c.id = 5;
        c.uid = uid;
        c.rid = rid;
        c.uPoints = uPoints;
        c.rPoints = rPoints;
        c.createdDate = rt::Date{500};
        // Accepted and responded are told by whether their dates are present, so each is set only
        // on request.
        if (accepted) c.acceptedDate = rt::Date{600};
        if (responded) c.respondedDate = rt::Date{700};
        persist::RemoteScene scene;
        persist::RemoteItem item;
        item.internalId = "scnteaparty";
        scene.item = item;
        c.scene = scene;
        return rt::toValue(c);
    }
    int retrieved = 0;
    rt::Subscription sub;
};

TEST_F(MessageLibraryTest, ImportKeepsFriendsMessagesInTimeOrder) {
    auto& lib = MessageLibrary::instance();
    lib.importMessages(rt::Value::array({record(1, "SGIFT", 4200, 3000), record(2, "RDEED", 4200, 1000),
                                         record(3, "SGIFT", 9999, 5000), record(4, "RSTAF", 4100, 9000),
                                         record(5, "SRWRD", 4200, 2000), record(6, "RAINV", 4200, 2500)}));
    ASSERT_EQ(lib.messages().size(), 3u)
        << "strangers, own staffing requests and quest rewards give no message";
    // The order follows the created dates 1000, 2500 and 3000, not the order of the records in the
    // array.
    EXPECT_EQ(lib.messages()[0].id, 2);
    EXPECT_EQ(lib.messages()[1].id, 6);
    EXPECT_EQ(lib.messages()[2].id, 1);
    EXPECT_EQ(lib.messages()[2].sender.displayName, "Tam Brook");
    EXPECT_EQ(lib.lastUpdate->ms, 5000) << "every record moves the newest date, also those skipped";
    EXPECT_EQ(retrieved, 1);

    // The type asked for names a group, not one exact kind: only one record above is an RDEED, yet
    // two messages answer, and RGFTR finds one although no record has that type. RAINV messages
    // are stored, but it is no group name and throws.
    EXPECT_EQ(lib.getMessageByType("RDEED").size(), 2u);
    EXPECT_EQ(lib.getMessageByType("RGFTR").size(), 1u);
    EXPECT_THROW(lib.getMessageByType("RAINV"), std::invalid_argument);

    lib.importMessages(rt::Value::array({record(1, "SGIFT", 4200, 3000)}));
    EXPECT_EQ(lib.getMessageByType("SGIFT").size(), 2u) << "imports never merge by id";
    // An empty import still raises the event, which makes three with the two before it.
    lib.importMessages(rt::Value::array());
    EXPECT_EQ(retrieved, 3);
    // Removes every message with the id: both copies of 1 go, and four messages become two.
    // Removing it once more only traces a warning.
    lib.removeMessageByMessageId(1);
    EXPECT_EQ(lib.messages().size(), 2u);
    lib.removeMessageByMessageId(1);
    EXPECT_TRUE(tracedLine("WARNING: could NOT remove message by messageId   id: 1"));
}

TEST_F(MessageLibraryTest, ASentChallengeThatWasAnsweredBecomesAWinOnTheQuestBus) {
    auto& lib = MessageLibrary::instance();
    lib.importMessages(
        rt::Value::array({record(8, "SCHAL", 4100, 100, challenge(4100, 4200, 900, 800, false, true)),
                          record(9, "SCHAL", 4200, 100, challenge(4200, 4100, 0, 0, true, false))}));
    // The second record, a friend's challenge the player has already accepted, gives no message;
    // its effect is the marked scene checked below.
    ASSERT_EQ(lib.messages().size(), 1u);
    const Message& m = lib.messages()[0];
    EXPECT_EQ(m.type, "CCHAL");
    // The player sent the challenge, but the message shows the friend who answered it as its
    // sender.
    EXPECT_EQ(m.sender.id, 4200);
    EXPECT_EQ(m.timestamp.ms, 500) << "dated by the challenge";
    EXPECT_TRUE(SceneLibrary::instance().isSceneMarkedForChallenge("scnteaparty"))
        << "an accepted standard challenge marks its scene";

    // Accepting reports to the server that the answer was seen and, as the challenger's 900 points
    // beat 800, also puts a win on the quest bus.
    lib.acceptMessage(m);
    ASSERT_EQ(remote.sent.size(), 1u);
    EXPECT_EQ(remote.sent[0].name, "seenChallengeResponseByMessageCenterId");
    ASSERT_EQ(questEvents.size(), 1u);
    auto* win = dynamic_cast<VersusEvent*>(questEvents[0].get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->type(), VersusEvent::VERSUS_WIN);
    EXPECT_EQ(win->challenge.friendRecord.displayName, "Tam Brook");
    ASSERT_TRUE(win->challenge.scene.has_value());
    EXPECT_EQ(win->challenge.scene->internalID, "scnteaparty");

    // m refers to an element of this list, so it must not be read after this line.
    lib.removeAllMessages();
    lib.importMessages(
        rt::Value::array({record(10, "SCHAL", 4100, 100, challenge(4100, 4200, 800, 900, false, true))}));
    // Declining also tells the server, hence the second call, but with 800 points against 900 no
    // event follows.
    lib.declineMessage(lib.messages()[0]);
    EXPECT_EQ(remote.sent.size(), 2u);
    EXPECT_EQ(questEvents.size(), 1u) << "a lost challenge is no win";
}

TEST_F(MessageLibraryTest, AnswersGoToTheServer) {
    auto& lib = MessageLibrary::instance();
    lib.importMessages(rt::Value::array(
        {record(1, "RSTAF", 4200, 1), record(2, "RDEED", 4200, 2), record(3, "SGIFT", 4200, 3)}));
    // Walks the library's own list, so declining must leave the messages in place; erasing here
    // would break the loop, and the accept below still needs the first message.
    for (auto& m : lib.messages()) lib.declineMessage(m);
    lib.acceptMessage(lib.messages()[0]);
    std::vector<std::string> names;
    // The cancelGift call has a single argument, so the second is read only where there is one.
    for (auto& s : remote.sent)
        names.push_back(s.name + " " + s.args[0].toString() +
                        (s.args.size() > 1 ? " " + s.args[1].toString() : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"respondToHelpRequestByMessageCenterId 1 false",
                                               "responseToGiftRequest 2 false", "cancelGift 3",
                                               "respondToHelpRequestByMessageCenterId 1 true"}));

    remote.sent.clear();
    lib.checkForMessages();
    ASSERT_EQ(remote.sent.size(), 1u);
    EXPECT_EQ(remote.sent[0].name, "messageCenterUpdate");
    // The library asks for news since the newest date it imported, here 3.
    EXPECT_EQ(remote.sent[0].args[0], rt::Value(rt::Date{3}));
}

}  // namespace
}  // namespace qlm::data
