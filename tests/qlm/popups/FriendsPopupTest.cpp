/*
 * Drives the friends screen through its three tabs: the friends list with its sorts, the messages
 * with their filters and answers, and the gifts with the chooser they open. Each test sets up
 * friends or messages, opens the screen and clicks its buttons, then checks the panels and the
 * calls that reached the fake endpoint. Server answers are queued with remote.answer and take
 * effect at settle, so the tests can look at the screen both before and after an answer. Gifts
 * take the longest path, from the item list to the chooser, the send call and the confirmation
 * laid over the screen.
 */
#include "qlm/popups/FriendsPopup.h"

#include "qlm/QLMConstants.h"
#include "qlm/popups/GiftFriendSelectPopup.h"
#include "qlm/popups/SocialScreensFixture.h"
#include "qlm/popups/events/MessageResponseEvent.h"
#include "qlm/popups/events/VisitFriendEvent.h"
#include "qlm/ui/GenericSmallPopup.h"

using qlm::popups::FriendsPopup;
using qlmtest::FakeRemoteEndpoint;

namespace {

class FriendsPopupTest : public qlmtest::SocialScreensFixture {
protected:
    std::shared_ptr<FriendsPopup> open(const std::string& tab = "friends") {
        auto screen = std::make_shared<FriendsPopup>(tab);
        show(screen);
        return screen;
    }
    // First names in panel order, with the guide's included.
    static std::vector<std::string> names(const FriendsPopup& screen) {
        std::vector<std::string> out;
        for (auto* p : screen.friendPanels()) out.push_back(p->friendRecord().firstName);
        return out;
    }
    static std::vector<int> listedIds(const FriendsPopup& screen) {
        std::vector<int> out;
        for (auto* p : screen.messagePanels()) out.push_back(p->message().id);
        return out;
    }
    static rt::Value gift(int id, const std::string& itemId, const std::string& name) {
        qlm::persist::GiftItem g;
        g.id = id;
        // The item passes through the typed record and back to a value, so the answer has the same
        // fields as the record itself.
        g.item = rt::fromValue<qlm::persist::RemoteItem>(item(itemId, name));
        return rt::toValue(g);
    }
    // Queues two gifts, ids 1 and 2, and lets the answer arrive. Until this is called the screen
    // has no gift items.
    void answerGifts() {
        remote.answer("getAllGiftItems", FakeRemoteEndpoint::envelope(
                                             "NONE", rt::Value::array({gift(1, "swapperHint", "ITEM_SWAP"),
                                                                       gift(2, "Energy20", "Ink Pot")})));
        settle();
    }
    // A missing button or one without art counts as not visible, so an expected false also passes
    // for a button that does not exist.
    static bool visible(qlm::ui::QLMButton* b) { return b && b->asset() && b->asset()->visible(); }
    // One message of each of the seven kinds the screen lists, from Tam (4200).
    void sevenKinds() {
        befriend({buddy(4200, "Tam")});
        holdMessages({record(1, "SGIFT", 4200, item("swapperHint")), record(2, "RSTAF", 4200),
                      record(3, "RDEED", 4200, item("Deed")), record(4, "RGFTR", 4200, item("Deed")),
                      record(5, "CCHAL", 4200), record(6, "RAINV", 4200),
                      record(7, "SGIFT", 4200, item("Energy2"))});
    }
};

TEST_F(FriendsPopupTest, TheGuideComesFirstInBothDirectionsWithItsPortraitAndNoDownload) {
    befriend({buddy(1, "Cleo", 300), buddy(2, "Abe", 50), buddy(3, "Bea", 5000)});
    auto screen = open();
    EXPECT_EQ(screen->currentTab(), "friends");
    auto panels = screen->friendPanels();
    // Three friends give four panels, because the screen adds the guide at index 0. A real
    // friend's panel index is therefore one higher than the place in the list.
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(panels[0]->friendRecord().id, qlm::QLMConstants::FAKE_FRIEND_ID);
    EXPECT_TRUE(panels[0]->child("RedIcon")->visible());
    EXPECT_FALSE(panels[0]->child("FBIcon")->visible());
    EXPECT_EQ(panels[0]->picture(), nullptr);
    EXPECT_EQ(names(*screen), (std::vector<std::string>{std::string(qlm::QLMConstants::FAKE_FRIEND_NAME),
                                                        "Cleo", "Abe", "Bea"}));
    EXPECT_EQ(pictures.urls, (std::vector<std::string>{"http://pics/9001.jpg", "http://pics/9002.jpg",
                                                       "http://pics/9003.jpg"}))
        << "the guide's portrait comes from the art";
    auto& m = qlm::model::UserManager::instance();
    // The level shown is one more than getLevelForXp returns. The guide's 20 is checked as a fixed
    // number.
    EXPECT_EQ(panels[1]->levelText()->text(), "LEVEL:" + std::to_string(m.getLevelForXp(300) + 1));
    EXPECT_EQ(panels[0]->levelText()->text(), "LEVEL:20");
    EXPECT_TRUE(visible(screen->button("LevelSortBtn")));
    EXPECT_TRUE(visible(screen->button("AlphabeticSortBtn")));
    EXPECT_FALSE(visible(screen->button("LastVisitSortBtn")));
    EXPECT_FALSE(visible(screen->button("Refresh_btn")));

    // The first press sorts ascending and the second descending. A plain reversal of the whole
    // list would put the guide last.
    screen->sortByLevel();
    screen->sortByLevel();
    EXPECT_EQ(screen->friendPanels()[0]->friendRecord().id, qlm::QLMConstants::FAKE_FRIEND_ID)
        << "the guide stays first when the friends run backwards";
}

TEST_F(FriendsPopupTest, TheLevelSortFlipsOnEachPressAndTheAzSortAfterItStartsAscending) {
    // By experience the order is Abe 50, cleo 300, Bea 5000, which matches neither the order given
    // here nor the alphabet, so each sort shows a distinct result.
    befriend({buddy(1, "cleo", 300), buddy(2, "Abe", 50), buddy(3, "Bea", 5000)});
    auto screen = open();
    std::string guide(qlm::QLMConstants::FAKE_FRIEND_NAME);
    click(screen->button("LevelSortBtn"));
    EXPECT_EQ(names(*screen), (std::vector<std::string>{guide, "Abe", "cleo", "Bea"}));
    click(screen->button("LevelSortBtn"));
    EXPECT_EQ(names(*screen), (std::vector<std::string>{guide, "Bea", "cleo", "Abe"}));
    click(screen->button("LevelSortBtn"));
    EXPECT_EQ(names(*screen), (std::vector<std::string>{guide, "Abe", "cleo", "Bea"}));
    // The fourth press leaves the level sort descending, so the ascending A to Z list that follows
    // shows that changing the sort resets the direction.
    click(screen->button("LevelSortBtn"));
    click(screen->button("AlphabeticSortBtn"));
    EXPECT_TRUE(screen->ascending());
    // Names compare by character code: B is 66 and c is 99, so Bea comes before cleo.
    EXPECT_EQ(names(*screen), (std::vector<std::string>{guide, "Abe", "Bea", "cleo"}))
        << "upper case before lower case";
}

TEST_F(FriendsPopupTest, TheSortStaysOnThePlayersListAndTheNextScreenStartsAscending) {
    befriend({buddy(1, "Cleo", 300), buddy(2, "Abe", 50), buddy(3, "Bea", 5000)});
    auto first = open();
    // Two presses leave the first screen descending by level.
    first->sortByLevel();
    first->sortByLevel();
    first->close();
    seconds(0.5);
    auto second = open();
    EXPECT_TRUE(second->ascending());
    // The friends were given as Cleo, Abe, Bea but now come as 50, 300, 5000. The level order has
    // outlived the first screen, while its descending direction has not.
    EXPECT_EQ(names(*second), (std::vector<std::string>{std::string(qlm::QLMConstants::FAKE_FRIEND_NAME),
                                                        "Abe", "Cleo", "Bea"}));
}

TEST_F(FriendsPopupTest, AVisitBubblesFromThePanelsButtonToTheScreensMovie) {
    befriend({buddy(4200, "Tam", 0, "9007199254740993")});
    auto screen = open();
    std::vector<std::string> visited;
    // The listener sits on the screen's movie and not on the panel, so it hears the event only if
    // that bubbles up through the display tree.
    rt::Subscription heard = screen->asset()->addEventListener(
        qlm::popups::events::VisitFriendEvent::VISIT_FRIEND, [&](rt::Event& e) {
            visited.push_back(
                dynamic_cast<qlm::popups::events::VisitFriendEvent&>(e).friendRecord().socialId);
        });
    // Index 1 is Tam and index 0 the guide, so the visits are recorded in that order.
    click(screen->friendPanels()[1]->visitButton());
    click(screen->friendPanels()[0]->visitButton());
    ASSERT_EQ(visited.size(), 2u);
    EXPECT_EQ(visited[0], "9007199254740993");
    EXPECT_EQ(visited[1], "") << "the guide is visited like any friend";
}

TEST_F(FriendsPopupTest, TheFiltersListTheirKinds) {
    sevenKinds();
    auto screen = open("messages");
    EXPECT_EQ(screen->currentTab(), "messages");
    EXPECT_TRUE(visible(screen->button("ClaimGifts_Btn")));
    EXPECT_FALSE(visible(screen->button("LevelSortBtn")));
    struct Case {
        const char* button;
        // Of the seven kinds only RSTAF counts as a request and only SGIFT as a gift. Messages 3
        // to 6 appear under neither filter and can be seen only with all messages shown.
        std::vector<int> ids;
    } cases[] = {{"Requests_btn", {2}}, {"Gifts_btn", {1, 7}}, {"ViewAll_Btn", {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        click(screen->button(c.button));
        EXPECT_EQ(listedIds(*screen), c.ids);
    }
}

TEST_F(FriendsPopupTest, TheCountTagCountsEveryMessageBeyondTheCapAndTheFilter) {
    befriend({buddy(4200, "Tam")});
    // With no messages held the tag is hidden altogether and does not show a zero.
    auto empty = open("messages");
    EXPECT_FALSE(empty->menu()->redTagShown());
    empty->close();
    seconds(0.5);
    std::vector<rt::Value> many;
    // Odd ids are gifts and even ids requests. The list stops at 1000 messages, and 500 of ids 1
    // to 1000 are even; request 1002 lies beyond the cap and is not listed.
    for (int i = 1; i <= 1003; ++i)
        many.push_back(record(i, i % 2 ? "SGIFT" : "RSTAF", 4200, item("swapperHint")));
    holdMessages(many);
    auto screen = open("messages");
    EXPECT_EQ(screen->messagePanels().size(), 1000u);
    EXPECT_EQ(screen->messagePanels().back()->message().id, 1000);
    click(screen->button("Requests_btn"));
    EXPECT_EQ(screen->messagePanels().size(), 500u) << "the requests among the first 1000";
    EXPECT_TRUE(screen->menu()->redTagShown());
    // The tag counts the whole library, so neither the cap of 1000 nor the filter's 500 lowers it.
    EXPECT_EQ(screen->menu()->countText()->text(), "1003");
    int built = 0;
    // Each built panel adds one. The bound keeps a long list cheap: 500 panels exist, but at most
    // 12 may hold content.
    for (auto* p : screen->messagePanels()) built += p->built();
    EXPECT_LE(built, 12) << "only the panels near the window carry their content";
    EXPECT_GT(built, 0);
}

TEST_F(FriendsPopupTest, AnAcceptRemovesTheMessageAtOnceAndAsksForNewOnes) {
    sevenKinds();
    auto screen = open("messages");
    // Opening the screen may already have sent updates, so the test compares with a count taken
    // here.
    size_t updates = sent("messageCenterUpdate");
    auto panels = screen->messagePanels();
    // Accepts message 2. No answer is awaited before the next checks, so the message leaves the
    // library, the panels and the count within the click itself.
    click(panels[1]->button());
    EXPECT_EQ(qlm::data::MessageLibrary::instance().messages().size(), 6u);
    EXPECT_EQ(sent("respondToHelpRequestByMessageCenterId"), 1u);
    EXPECT_EQ(sent("messageCenterUpdate"), updates + 1);
    EXPECT_EQ(listedIds(*screen), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(screen->menu()->countText()->text(), "6");
    seconds(0.1);
}

TEST_F(FriendsPopupTest, AnAcceptTheServerRefusesBringsTheMessageBackToItsPlace) {
    sevenKinds();
    auto screen = open("messages");
    // The refusal is queued before the click but read only at settle, which leaves room to see the
    // message gone first.
    remote.answer("respondToHelpRequestByMessageCenterId",
                  qlmtest::FakeRemoteEndpoint::status("NO_SUCH_ITEM"));
    click(screen->messagePanels()[1]->button());
    EXPECT_EQ(listedIds(*screen), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    settle();
    EXPECT_EQ(qlm::data::MessageLibrary::instance().messages().size(), 7u);
    // Message 2 returns between 1 and 3 and is not added at the end.
    EXPECT_EQ(listedIds(*screen), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "kept for the session";
    seconds(0.1);
}

TEST_F(FriendsPopupTest, ClaimAllUnderTheRequestsFilterAnswersEveryKind) {
    sevenKinds();
    auto screen = open("messages");
    // Only message 2 is listed now, yet the claim below must answer all seven: it works on the
    // library, not on the visible panels.
    click(screen->button("Requests_btn"));
    int raised = 0;
    rt::Subscription heard = screen->addEventListener(
        qlm::popups::events::MessageResponseEvent::MESSAGE_ACCEPT, [&](rt::Event&) { ++raised; });
    size_t updates = sent("messageCenterUpdate");
    click(screen->button("ClaimGifts_Btn"));
    EXPECT_TRUE(qlm::data::MessageLibrary::instance().messages().empty());
    EXPECT_EQ(raised, 7);
    // The four calls counted here come to 3 + 1 + 1 + 1 = 6 for seven messages.
    EXPECT_EQ(sent("redeemGift"), 3u) << "two gifts and the sun gem sent back";
    EXPECT_EQ(sent("respondToHelpRequestByMessageCenterId"), 1u);
    EXPECT_EQ(sent("responseToGiftRequest"), 1u);
    EXPECT_EQ(sent("seenChallengeResponseByMessageCenterId"), 1u);
    // One update follows the whole batch, not one for each message, although the accept event is
    // raised seven times.
    EXPECT_EQ(sent("messageCenterUpdate"), updates + 1);
    EXPECT_TRUE(screen->messagePanels().empty());
    EXPECT_FALSE(screen->menu()->redTagShown());
}

TEST_F(FriendsPopupTest, ClaimAllOnAnEmptyLibrarySendsOneUpdate) {
    auto screen = open("messages");
    // Counts all calls, not only updates, so an answer sent for a message that does not exist
    // would fail the test.
    size_t before = remote.sent.size();
    click(screen->button("ClaimGifts_Btn"));
    ASSERT_EQ(remote.sent.size(), before + 1);
    EXPECT_EQ(remote.sent.back().name, "messageCenterUpdate");
}

TEST_F(FriendsPopupTest, TheGiftsTabIsEmptyUntilTheItemsArriveAndFillsWhenShownAgain) {
    auto screen = open();
    // The items are asked for as the screen opens, even though it starts on the friends tab.
    EXPECT_EQ(sent("getAllGiftItems"), 1u);
    click(screen->menu()->giftsButton());
    EXPECT_EQ(screen->currentTab(), "gifts");
    EXPECT_TRUE(screen->giftPanels().empty());
    answerGifts();
    EXPECT_TRUE(screen->giftPanels().empty()) << "the open tab is not rebuilt by the answer";
    // Pressing the tab that is already open builds its panels again, this time with the items that
    // have arrived.
    click(screen->menu()->giftsButton());
    ASSERT_EQ(screen->giftPanels().size(), 2u);
    EXPECT_EQ(screen->giftPanels()[0]->giveText()->text(), "FRIENDS_GIVE_ITEM_TO_FRIEND");
    EXPECT_TRUE(screen->giftPanels()[0]->child("SwapIcon")->visible());
    EXPECT_TRUE(screen->giftPanels()[1]->child("EnergyIcon")->visible());
    for (auto name : {"LevelSortBtn", "Refresh_btn", "ClaimGifts_Btn"})
        EXPECT_FALSE(visible(screen->button(name)));
}

TEST_F(FriendsPopupTest, AScreenOpenedOnTheGiftsTabSwitchesToItWhenTheAnswerComes) {
    auto screen = open("gifts");
    // The gifts tab asked for is held back until the items are there, and the friends tab stands
    // in for it.
    EXPECT_EQ(screen->currentTab(), "friends");
    // The pending switch outlasts a change of tab: the answer moves the screen to gifts even
    // though messages was chosen meanwhile.
    click(screen->menu()->messagesButton());
    answerGifts();
    EXPECT_EQ(screen->currentTab(), "gifts");
    EXPECT_EQ(screen->giftPanels().size(), 2u);
}

TEST_F(FriendsPopupTest, AnErrorAnswerLeavesTheGiftsTabEmpty) {
    auto screen = open("gifts");
    remote.answer("getAllGiftItems", FakeRemoteEndpoint::envelope("UNKNOWN"));
    settle();
    // An error still ends the wait and switches the tab, but no item list is stored, so there are
    // no panels.
    EXPECT_FALSE(screen->giftItems());
    EXPECT_EQ(screen->currentTab(), "gifts");
    EXPECT_TRUE(screen->giftPanels().empty());
}

TEST_F(FriendsPopupTest, APickInTheChooserSendsTheGiftAndConfirmsIt) {
    // The ids differ only in the last digit and would be one number as doubles; the checks on the
    // sent list show that both survive as separate text.
    befriend({buddy(1, "Ann", 0, "9007199254740993"), buddy(2, "Bob", 0, "9007199254740992")});
    auto screen = open("gifts");
    answerGifts();
    click(screen->giftPanels()[0]->sendButton());
    seconds(0.5);
    auto chooser = screen->giftChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->item().id, 1);
    // The chooser takes the screen's place, so the screen is closed while the pick is made.
    EXPECT_TRUE(screen->closed());
    // The chooser lists nobody until it learns who already has this gift. An empty list leaves
    // both friends to choose from.
    remote.answer("getFriendsAlreadyGifted", FakeRemoteEndpoint::envelope("NONE", rt::Value::array({})));
    settle();
    ASSERT_EQ(chooser->panels().size(), 2u);
    click(chooser->selectAllBtn());
    click(chooser->doneBtn());
    const auto* gift = lastSent("sendGift");
    ASSERT_NE(gift, nullptr);
    // The first argument is the list of social ids in panel order, the second the id of the gift,
    // 1, and not the item's own id.
    ASSERT_EQ(gift->args.size(), 2u);
    ASSERT_TRUE(gift->args[0].isList());
    ASSERT_EQ(gift->args[0].listItems().size(), 2u);
    EXPECT_EQ(gift->args[0].listItems()[0].asString(), "9007199254740993");
    EXPECT_EQ(gift->args[0].listItems()[1].asString(), "9007199254740992");
    EXPECT_EQ(gift->args[1].asNumber(), 1);
    ASSERT_FALSE(tracker->events.empty());
    // The last event must be the gift's: its label is the item name and its value the number of
    // friends, 2.
    auto& e = tracker->events.back();
    EXPECT_EQ(tarnwick::core::propToText(e.at("action")), "Gift Sent");
    EXPECT_EQ(tarnwick::core::propToText(e.at("label")), "ITEM_SWAP");
    EXPECT_EQ(tarnwick::core::propToText(e.at("value")), "2");
    seconds(0.5);
    EXPECT_FALSE(screen->closed()) << "the chooser's close brings the screen back";
    settle();
    seconds(1);
    // The confirmation is an overlay of the returned screen, looked for only after the send has
    // been answered and the frames have run.
    auto confirmation = std::dynamic_pointer_cast<qlm::ui::GenericSmallPopup>(screen->overlay());
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->messageTxt()->text(), "SENT_TO:Ann S and Bob S");
}

TEST_F(FriendsPopupTest, NoConfirmationFollowsAnError) {
    befriend({buddy(1, "Ann")});
    auto screen = open("gifts");
    answerGifts();
    click(screen->giftPanels()[0]->sendButton());
    seconds(0.5);
    remote.answer("getFriendsAlreadyGifted", FakeRemoteEndpoint::envelope("NONE", rt::Value::array({})));
    settle();
    auto chooser = screen->giftChooser();
    click(chooser->selectAllBtn());
    // The error must be queued before Done, since that press sends the gift.
    remote.answer("sendGift", FakeRemoteEndpoint::envelope("NO_SUCH_ITEM"));
    click(chooser->doneBtn());
    settle();
    seconds(1);
    EXPECT_FALSE(screen->overlay());
}

TEST_F(FriendsPopupTest, TheConfirmationNamesUpToFourFriendsAndCountsTheRest) {
    std::vector<qlm::persist::QLMFriend> all;
    // All six share the id 1, which does no harm because the text is made from names alone.
    for (auto name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"}) all.push_back(buddy(1, name));
    struct Case {
        size_t n;
        // Up to four friends are all named, the last two joined by "and". From five on, the first
        // four are joined by commas and the rest counted: 6 - 4 gives MORE:2.
        const char* text;
    } cases[] = {{1, "SENT_TO:Ann S"},
                 {2, "SENT_TO:Ann S and Bob S"},
                 {4, "SENT_TO:Ann S, Bob S, Cy S and Dee S"},
                 {5, "SENT_TO:Ann S, Bob S, Cy S, Dee S MORE:1"},
                 {6, "SENT_TO:Ann S, Bob S, Cy S, Dee S MORE:2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FriendsPopup::giftSentText({all.begin(), all.begin() + static_cast<long>(c.n)}), c.text);
    }
}

TEST_F(FriendsPopupTest, AnAnswerAfterTheScreenIsGoneChangesNothing) {
    auto screen = open("gifts");
    screen->close();
    seconds(0.5);
    // Drops the test's own reference before the answer arrives, so the reply must not depend on
    // this screen still being there. The test passes by reaching its end.
    screen.reset();
    answerGifts();
    SUCCEED();
}

}  // namespace
