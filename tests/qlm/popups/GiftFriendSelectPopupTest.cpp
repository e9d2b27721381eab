/*
 * Checks the chooser for sending a gift, which leaves out friends who already have it. Opening it
 * asks the server who they are, and the list stays empty until answerGifted delivers the ids. The
 * tests look at both sides of that answer, then at a tab switch made before it, an error, a full
 * exclusion and a chooser that has gone.
 */
#include "qlm/popups/GiftFriendSelectPopup.h"

#include "qlm/popups/FriendChooserFixture.h"

using qlm::popups::GiftFriendSelectPopup;
using qlmtest::FakeRemoteEndpoint;

namespace {

class GiftFriendSelectPopupTest : public qlmtest::FriendChooserFixture {
protected:
    // The calling popup is made on the spot, and the test keeps no pointer to it.
    std::shared_ptr<GiftFriendSelectPopup> open() {
        qlm::persist::GiftItem gift;
        gift.id = 3;
        auto chooser = GiftFriendSelectPopup::create(gift, callingPopup());
        show(chooser);
        return chooser;
    }
    void answerGifted(std::vector<rt::Value> ids) {
        remote.answer("getFriendsAlreadyGifted", FakeRemoteEndpoint::envelope("NONE", rt::Value::array(ids)));
        settle();
    }
};

TEST_F(GiftFriendSelectPopupTest, TheFirstFillWaitsForTheFriendsAlreadyGifted) {
    givePlayers(3);
    auto chooser = open();
    EXPECT_EQ(chooser->item().id, 3);
    EXPECT_EQ(remote.sentCount("getFriendsAlreadyGifted"), 1u);
    EXPECT_TRUE(chooser->panels().empty());
    EXPECT_FALSE(chooser->doneVisible());
    // Of 5001 to 5003 the answer removes the middle one, and the others keep their order.
    answerGifted({"5002"});
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"5001", "5003"}));
    EXPECT_FALSE(noFriendsShown(*chooser));
}

TEST_F(GiftFriendSelectPopupTest, FriendsWhoseIdsDifferInTheirLastDigitAreTwoFriends) {
    auto& friends = qlm::model::UserManager::instance().user()->friends;
    // As doubles both ids would round to the same number, and excluding one would drop both.
    friends = {player("9007199254740993"), player("9007199254740992")};
    auto chooser = open();
    answerGifted({"9007199254740993"});
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"9007199254740992"}));
}

TEST_F(GiftFriendSelectPopupTest, BeforeTheAnswerThePlayersTabAsksAgainAndAllFriendsListsNothing) {
    givePlayers(2);
    giveSocialFriends({"7001"});
    auto chooser = open();
    // Without an answer this tab neither lists anyone nor asks the server; going back to the
    // players' tab sends the second request.
    click(chooser->allFriendsTab());
    EXPECT_TRUE(chooser->panels().empty());
    EXPECT_EQ(remote.sentCount("getFriendsAlreadyGifted"), 1u);
    click(chooser->playingTab());
    EXPECT_EQ(remote.sentCount("getFriendsAlreadyGifted"), 2u);
    click(chooser->allFriendsTab());
    // The answer arrives with the all-friends tab chosen, yet two players are listed. Pressing
    // that tab again brings up 7001, with no third request.
    answerGifted({});
    EXPECT_EQ(listed(*chooser).size(), 2u)
        << "each answer fills the players' list, whatever the marker shows";
    click(chooser->allFriendsTab());
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"7001"}));
    EXPECT_EQ(remote.sentCount("getFriendsAlreadyGifted"), 2u);
}

TEST_F(GiftFriendSelectPopupTest, AnErrorAnswerLeavesTheChooserEmpty) {
    givePlayers(2);
    auto chooser = open();
    remote.answer("getFriendsAlreadyGifted", FakeRemoteEndpoint::envelope("UNKNOWN"));
    settle();
    EXPECT_TRUE(chooser->panels().empty());
    click(chooser->selectAllBtn());
    EXPECT_FALSE(chooser->doneVisible()) << "select all does nothing without a list";
}

TEST_F(GiftFriendSelectPopupTest, EveryFriendAlreadyGiftedShowsTheMessageOnBothTabs) {
    givePlayers(1);
    giveSocialFriends({"5001"});
    auto chooser = open();
    // The exclusion covers the social list too, so 5001 vanishes from both tabs. In this chooser
    // the text then shows on the all-friends tab as well.
    answerGifted({"5001"});
    EXPECT_TRUE(noFriendsShown(*chooser));
    EXPECT_EQ(chooser->noFriendsTxt()->text(),
              tarnwick::utils::Localization::instance().getString("FRIENDS_SENT_ALL_GIFTS_MESSGE"));
    click(chooser->allFriendsTab());
    EXPECT_TRUE(noFriendsShown(*chooser));
}

TEST_F(GiftFriendSelectPopupTest, AnAnswerAfterTheChooserWentChangesNothing) {
    givePlayers(2);
    auto chooser = open();
    chooser->close();
    seconds(1);
    // The request is still unanswered when the last reference held here goes, so the late reply
    // meets a closed chooser.
    chooser.reset();
    answerGifted({});
    SUCCEED();
}

}  // namespace
