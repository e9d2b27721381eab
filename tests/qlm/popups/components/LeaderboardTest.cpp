/*
 * Checks the friends' leaderboard of one scene: which entries it lists, how the server's answer
 * ranks them, and when the connect button takes the list's place. The fixture builds the panel
 * from the HOG_GUI art and fakes the remote endpoint, so a test first arranges the player and
 * friends, then creates the board, and then delivers the scores through answer(). Entries exist as
 * soon as the board is built for a linked player, while their labels and final order come with the
 * answer. The tests dispose of the board themselves before it is destroyed.
 */
#include "qlm/popups/components/Leaderboard.h"

#include "qlm/persist/SceneMastery.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/SocialScreensFixture.h"

using qlm::popups::ScreenNeighbours;
using qlm::popups::components::Leaderboard;
using qlmtest::FakeRemoteEndpoint;

namespace {

class LeaderboardTest : public qlmtest::SocialScreensFixture {
protected:
    void SetUp() override {
        SocialScreensFixture::SetUp();
        scene.internalID = "Forest";
        piece = tarnwick::ui::UiLibraries::create("HOG_GUI", "LeaderboardPiece");
        ASSERT_TRUE(piece);
        stage.addChild(piece);
        piece->setPosition(400, 300);
    }
    // Wires a board to the named parts of the art piece. The default of -1 means that no score was
    // just earned, in which case the player's stored points are shown.
    std::unique_ptr<Leaderboard> board(long myScore = -1) {
        auto part = [this](const char* name) {
            return tarnwick::core::AnimMovieWrapper::findChild(*piece, name);
        };
        return std::make_unique<Leaderboard>(part("LeaderboardPanel"), scene, part("LeaderboardCropAsset"),
                                             part("LeaderboardHeader"), myScore);
    }
    static rt::Value mastery(double userId, double points) {
        qlm::persist::SceneMastery m;
        m.userId = userId;
        m.points = points;
        return rt::toValue(m);
    }
    void answer(std::vector<rt::Value> records) {
        remote.answer("getSceneMasteriesOfFriendsByScene",
                      FakeRemoteEndpoint::envelope("NONE", rt::Value::array(std::move(records))));
        // The queued reply reaches the board only while settling, so checks made after answer()
        // see the ranked list.
        settle();
    }
    void storePoints(double points) {
        qlm::persist::SceneMastery m;
        m.userId = user().userId;
        m.points = points;
        qlm::persist::RemoteScene s;
        s.item = qlm::persist::RemoteItem{};
        s.item->internalId = scene.internalID;
        m.scenes.push_back(s);
        // Replaces all the player's masteries with one whose only scene is the fixture's; the id
        // must match scene.internalID for the board to find the points.
        user().sceneMasteries = {m};
    }
    static std::vector<std::string> labels(const Leaderboard& b) {
        std::vector<std::string> out;
        for (auto* e : b.entries()) out.push_back(e->playerText()->text());
        return out;
    }
    // Accepts a null button or one without art, so a button that the board has given up counts as
    // hidden.
    static bool shown(qlm::ui::QLMButton* b) { return b && b->asset() && b->asset()->visible(); }

    qlm::data::Scene scene;
    std::shared_ptr<rt::DisplayObject> piece;
};

TEST_F(LeaderboardTest, APlayerWithoutALinkSeesTheConnectButtonAndNoEntries) {
    // An empty social id is what makes the player unlinked; it has to be cleared before the board
    // is built.
    user().socialId.clear();
    auto b = board();
    EXPECT_TRUE(b->entries().empty());
    EXPECT_EQ(sent("getSceneMasteriesOfFriendsByScene"), 0u);
    EXPECT_TRUE(shown(b->facebookButton()));
    ASSERT_NE(b->facebookText(), nullptr);
    EXPECT_EQ(b->facebookText()->text(), "FACEBOOK_BUTTON");
    EXPECT_EQ(b->header()->text(), "HOG_LEADERBOARD");
    click(b->facebookButton());
    EXPECT_EQ(rootEvents, (std::vector<std::string>{"facebookLogin"}));
    b->dispose();
}

TEST_F(LeaderboardTest, DuringTheTutorialNotEvenTheButtonShows) {
    user().socialId.clear();
    // The hook is set before the board exists because the button's visibility is checked straight
    // after construction.
    ScreenNeighbours::instance().hooks.tutorialActive = [] { return true; };
    auto b = board();
    EXPECT_FALSE(shown(b->facebookButton()));
    EXPECT_FALSE(b->facebookText()->visible());
    b->dispose();
}

TEST_F(LeaderboardTest, TheLinkBuildsTheListSendsOneRequestAndRetiresTheButton) {
    user().socialId.clear();
    befriend({buddy(4200, "Tam")});
    auto b = board();
    // The link arrives after the board was built, and the board reacts to the announcement on the
    // next line, not to the changed field.
    user().socialId = "10215566778899001234";
    ScreenNeighbours::instance().dispatchEventWith(ScreenNeighbours::SOCIAL_USER_UPDATED);
    // One entry for the friend and one for the player.
    EXPECT_EQ(b->entries().size(), 2u);
    EXPECT_EQ(sent("getSceneMasteriesOfFriendsByScene"), 1u);
    EXPECT_EQ(lastSent("getSceneMasteriesOfFriendsByScene")->args.at(0).asString(), "Forest");
    EXPECT_FALSE(shown(b->facebookButton()));
    EXPECT_EQ(b->facebookText(), nullptr);
    click(b->facebookButton());
    EXPECT_TRUE(rootEvents.empty()) << "the retired button starts no login";
    // The repeated announcement brings the total to two requests, so a rebuild does not depend on
    // the link being new.
    ScreenNeighbours::instance().dispatchEventWith(ScreenNeighbours::SOCIAL_USER_UPDATED);
    EXPECT_EQ(sent("getSceneMasteriesOfFriendsByScene"), 2u) << "each announcement builds anew";
    b->dispose();
}

TEST_F(LeaderboardTest, ALinkedPlayerWithoutFriendsIsFirst) {
    befriend({});
    storePoints(700);
    auto b = board();
    ASSERT_EQ(b->entries().size(), 1u);
    EXPECT_TRUE(b->entries()[0]->isMe());
    EXPECT_EQ(b->entries()[0]->scoreText()->text(), "700");
    // The entry and its score are there at once, but the rank in the label is unknown until the
    // server has answered.
    EXPECT_EQ(labels(*b), (std::vector<std::string>{""})) << "labels wait for the answer";
    answer({});
    EXPECT_EQ(labels(*b), (std::vector<std::string>{"1st - Mira"}));
    b->dispose();
}

TEST_F(LeaderboardTest, TheScoreJustEarnedShowsUntilTheAnswerReplacesIt) {
    befriend({buddy(4200, "Tam")});
    storePoints(900);
    // 1200 is the score just earned and 900 the stored one; the first wins until the answer
    // arrives.
    auto b = board(1200);
    EXPECT_EQ(b->entries()[0]->scoreText()->text(), "1,200");
    // The fraction is dropped, not rounded: 900.7 shows as 900. Tam's 12500 is higher, so the
    // order turns round and the player drops to second place.
    answer({mastery(user().userId, 900.7), mastery(4200, 12500)});
    ASSERT_EQ(b->entries().size(), 2u);
    EXPECT_EQ(b->entries()[0]->friendRecord().firstName, "Tam");
    EXPECT_EQ(b->entries()[0]->scoreText()->text(), "12,500");
    EXPECT_EQ(b->entries()[1]->scoreText()->text(), "900")
        << "a record for the player wins, even a lower one";
    EXPECT_EQ(labels(*b), (std::vector<std::string>{"1st - Tam", "2nd - Mira"}));
    b->dispose();
}

TEST_F(LeaderboardTest, TwelveEntriesAreRankedByTheAnswer) {
    std::vector<qlm::persist::QLMFriend> friends;
    std::vector<rt::Value> scores;
    for (int i = 1; i <= 11; ++i) {
        friends.push_back(buddy(100 + i, "F" + std::to_string(i)));
        // Points rise with i, so the ranking is the reverse of the order in which the friends are
        // added: F11 has 11000 and comes first, F1 has 1000 and comes eleventh.
        scores.push_back(mastery(100 + i, 1000 * i));
    }
    befriend(friends);
    auto b = board();
    answer(scores);
    auto l = labels(*b);
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[0], "1st - F11");
    EXPECT_EQ(l[1], "2nd - F10");
    EXPECT_EQ(l[2], "3rd - F9");
    EXPECT_EQ(l[3], "4th - F8");
    EXPECT_EQ(l[10], "11th - F1");
    // The player has no record in the answer and ranks below every friend who has one.
    EXPECT_EQ(l[11], "12th - Mira");
    b->dispose();
}

TEST_F(LeaderboardTest, TheOrdinalSuffixFollowsTheLastDigitsButTheTeens) {
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, and the same holds for 111 and 112,
    // so the last two digits must be looked at before the last one.
    struct Case {
        int p;
        const char* suffix;
    } cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},   {11, "th"},  {12, "th"}, {13, "th"},
                 {21, "st"}, {22, "nd"}, {23, "rd"}, {101, "st"}, {111, "th"}, {112, "th"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(Leaderboard::ordinalSuffix(c.p), c.suffix);
    }
}

TEST_F(LeaderboardTest, AnAnswerAfterDisposalChangesNothing) {
    befriend({buddy(4200, "Tam")});
    auto b = board();
    b->dispose();
    // The request was sent when the board was built, so its reply arrives at a disposed board that
    // still exists.
    answer({mastery(4200, 500)});
    EXPECT_TRUE(b->entries().empty());
    b.reset();
    // The board object itself is destroyed by now; the announcement would reach freed memory if
    // its subscription had outlived it.
    ScreenNeighbours::instance().dispatchEventWith(ScreenNeighbours::SOCIAL_USER_UPDATED);
}

}  // namespace
