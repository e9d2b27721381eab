/*
 * Checks the friend chooser from its page layout to the way it hands control to other popups. Most
 * tests set the player's lists first, then build the chooser, click its buttons directly and read
 * back panels, ticks and the Done button. Two lists feed it, the friends who play and the social
 * friends, and a tab switch refills the panels from the other one. The later tests follow the top
 * bar, where closing leads back to the calling popup. The last test needs no fixture, as it calls
 * static functions on ids alone.
 */
#include "qlm/popups/FriendSelectPopup.h"

#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/FriendChooserFixture.h"
#include "qlm/popups/events/FriendSelectPopupEvent.h"
#include "qlm/ui/TopBarController.h"

using qlm::popups::FriendSelectPopup;
using qlm::popups::events::FriendSelectPopupEvent;
using qlm::ui::QLMPopupManager;

namespace {

class FriendSelectPopupTest : public qlmtest::FriendChooserFixture {
protected:
    // With no calling popup the chooser stands alone; the tests on returning pass one in.
    std::shared_ptr<FriendSelectPopup> open(std::shared_ptr<qlm::ui::QLMPopup> calling = nullptr) {
        auto chooser = FriendSelectPopup::create(std::move(calling));
        show(chooser);
        return chooser;
    }
};

TEST_F(FriendSelectPopupTest, FillsPagesOfFiveRowsByTwoRowByRow) {
    givePlayers(25);
    auto chooser = open();
    auto panels = chooser->panels();
    ASSERT_EQ(panels.size(), 25u);
    // Ten friends fill a page, so 25 make two full pages and a third of five.
    EXPECT_EQ(chooser->panelList()->getMaxPage(), 3);
    // Indexes count from 0, so at(10) is the eleventh friend.
    auto at = [&](int i) { return panels[size_t(i)]->asset(); };
    EXPECT_EQ(at(0)->y(), at(1)->y()) << "friends 1 and 2 share the first row";
    EXPECT_LT(at(0)->x(), at(1)->x());
    EXPECT_GT(at(2)->y(), at(0)->y());
    EXPECT_EQ(at(8)->y(), at(9)->y()) << "9 and 10 in the fifth row";
    // The same height with a larger x shows that pages lie side by side.
    EXPECT_EQ(at(10)->y(), at(0)->y()) << "the 11th starts the next page";
    EXPECT_GT(at(10)->x(), at(1)->x());
    EXPECT_FALSE(chooser->doneVisible());
    EXPECT_FALSE(noFriendsShown(*chooser));
}

// The list once clipped half a panel to the left and above, cutting the second column.
TEST_F(FriendSelectPopupTest, TheClipHoldsBothColumnsOfThePageAndNotTheNext) {
    // Twelve friends fill the first page and put two on the next, so index 10 is the nearest panel
    // that must fall outside.
    givePlayers(12);
    auto chooser = open();
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(chooser->panelList()->asset().get());
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->clipRect().has_value());
    // The clip is compared directly with bounds taken against a null target, so the test holds
    // only while both are in the same coordinates.
    rt::Rect clip = *holder->clipRect();
    auto panels = chooser->panels();
    // Indexes 0 and 1 are the first row and 8 and 9 the last, so these four panels reach every
    // edge of the page.
    for (int i : {0, 1, 8, 9}) {
        rt::Rect b = panels[size_t(i)]->asset()->getBounds(nullptr);
        SCOPED_TRACE(i);
        EXPECT_GE(b.x, clip.x);
        EXPECT_GE(b.y, clip.y);
        EXPECT_LE(b.x + b.width, clip.x + clip.width);
        EXPECT_LE(b.y + b.height, clip.y + clip.height);
    }
    EXPECT_GE(panels[10]->asset()->getBounds(nullptr).x, clip.x + clip.width) << "the next page is outside";
}

TEST_F(FriendSelectPopupTest, ATickOnAnyPageShowsDoneAndTheLastUntickHidesIt) {
    givePlayers(25);
    auto chooser = open();
    // One index from each page: 0 to 9, 10 to 19 and 20 to 24.
    for (int index : {0, 12, 24}) {
        SCOPED_TRACE(index);
        auto* panel = chooser->panels()[size_t(index)];
        click(panel);
        EXPECT_TRUE(panel->selected());
        EXPECT_TRUE(chooser->doneVisible());
        // This panel held the only tick, so the second click leaves none and Done goes.
        click(panel);
        EXPECT_FALSE(panel->selected());
        EXPECT_FALSE(chooser->doneVisible());
    }
}

TEST_F(FriendSelectPopupTest, SelectAllTicksEveryPageAndDoneAnnouncesInListOrder) {
    givePlayers(25);
    auto chooser = open();
    click(chooser->selectAllBtn());
    EXPECT_TRUE(chooser->doneVisible());
    for (auto* p : chooser->panels()) EXPECT_TRUE(p->selected()) << p->friendRecord().socialId;
    // Select all must set the tick on panels that are not being shown as well, so the check mark
    // is read from a hidden panel.
    auto* last = chooser->panels().back();
    EXPECT_FALSE(last->visible()) << "the third page is out of the window";
    EXPECT_TRUE(last->child("CheckMark")->visible());
    // Unticks 5004, which leaves 24 of the 25.
    click(chooser->panels()[3]);
    std::vector<std::string> announced;
    auto sub = chooser->addEventListener(FriendSelectPopupEvent::FRIENDS_SELECTED, [&](rt::Event& e) {
        for (auto& f : dynamic_cast<FriendSelectPopupEvent&>(e).friends()) announced.push_back(f.socialId);
    });
    click(chooser->doneBtn());
    ASSERT_EQ(announced.size(), 24u);
    // Index 2 is still 5003, while index 3 has moved on to 5005: the announced list closes the gap
    // and keeps the order.
    EXPECT_EQ(announced[2], "5003");
    EXPECT_EQ(announced[3], "5005") << "the unticked fourth friend is left out";
    EXPECT_EQ(current(), chooser.get()) << "Done does not close the chooser";
}

TEST_F(FriendSelectPopupTest, ATabSwitchDropsTheTicksButKeepsDone) {
    givePlayers(3);
    // 5001 is in both lists and 7001 only in the social one. The all-friends tab shows both, in
    // the order given here and not sorted by id.
    giveSocialFriends({"7001", "5001"});
    auto chooser = open();
    click(chooser->panels()[0]);
    click(chooser->allFriendsTab());
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"7001", "5001"}));
    EXPECT_TRUE(chooser->doneVisible());
    int announced = 0;
    auto sub =
        chooser->addEventListener(FriendSelectPopupEvent::FRIENDS_SELECTED, [&](rt::Event&) { ++announced; });
    // Done is still visible after the switch, but its press raises no event because the refilled
    // panels carry no ticks.
    click(chooser->doneBtn());
    EXPECT_EQ(announced, 0) << "nothing ticked, nothing announced";
    click(chooser->playingTab());
    EXPECT_EQ(listed(*chooser).size(), 3u);
    for (auto* p : chooser->panels()) EXPECT_FALSE(p->selected());
}

TEST_F(FriendSelectPopupTest, TheNoFriendsTextShowsOnEachTabAsItsListAsks) {
    struct Case {
        const char* name;
        int players;
        std::vector<std::string> social;
        // The expected state of the text on each tab. The all-friends tab keeps it hidden even
        // when its list is empty, as the first case shows.
        bool onPlayers, onAll;
    };
    const Case cases[] = {
        {"no friends at all", 0, {}, true, false},
        {"social friends who do not play", 0, {"7001"}, true, false},
        {"players and social friends", 2, {"7001"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        givePlayers(c.players);
        giveSocialFriends(c.social);
        // This chooser never goes through the popup manager, so each case disposes of it itself
        // before the next one builds another.
        auto chooser = FriendSelectPopup::create();
        EXPECT_EQ(noFriendsShown(*chooser), c.onPlayers);
        click(chooser->allFriendsTab());
        EXPECT_EQ(noFriendsShown(*chooser), c.onAll);
        chooser->dispose();
    }
}

TEST_F(FriendSelectPopupTest, TheAllFriendsTabShowsTheLevelOfNoExperience) {
    givePlayers(0);
    auto& friends = qlm::model::UserManager::instance().user()->friends;
    // Ann has 100000 experience as a player. Her social record holds only an id and a name, so the
    // same person reads as level 1 on the other tab.
    friends.push_back(player("5001", "Ann Player", 100000));
    giveSocialFriends({"5001"});
    auto chooser = open();
    auto level = [&] { return chooser->panels().at(0)->levelText()->text(); };
    std::string asPlayer = level();
    click(chooser->allFriendsTab());
    EXPECT_EQ(level(), tarnwick::utils::Localization::instance().getString("FRIENDS_LEVEL", {{"level", 1}}));
    EXPECT_NE(asPlayer, level());
}

TEST_F(FriendSelectPopupTest, TheTopBarsCloseShowsTheCallingPopupAgain) {
    givePlayers(2);
    auto calling = callingPopup();
    show(calling);
    auto chooser = FriendSelectPopup::create(calling);
    // Creating the chooser sets the flag on the caller, so the close on the next line leaves the
    // caller alive to be shown again. The flag is cleared once it has returned.
    EXPECT_TRUE(calling->dontDispose);
    calling->close();
    show(chooser);
    auto* bar = QLMPopupManager::instance().currentTopBar();
    ASSERT_NE(bar, nullptr);
    click(bar->closeBtn.get());
    seconds(1);
    EXPECT_EQ(current(), calling.get());
    EXPECT_FALSE(calling->dontDispose);
    EXPECT_FALSE(calling->isDisposed());
    EXPECT_EQ(remote.sentCount("requestDeed"), 0u);
}

TEST_F(FriendSelectPopupTest, TheGoldListFromTheTopBarReturnsToTheChooserWithItsTicks) {
    givePlayers(12);
    auto calling = callingPopup();
    auto chooser = open(calling);
    // The twelfth friend is on the second page, so the tick has to survive for a panel outside the
    // first view.
    click(chooser->panels()[11]);
    click(QLMPopupManager::instance().currentTopBar()->addGoldBtn.get());
    seconds(1);
    auto* list = dynamic_cast<qlm::popups::BuyGoldPopup*>(current());
    ASSERT_NE(list, nullptr);
    // The chooser is closed while the gold list is open but not disposed of, which is how the same
    // object can come back with its ticks.
    EXPECT_TRUE(chooser->closed());
    EXPECT_FALSE(chooser->isDisposed());
    list->close();
    seconds(1);
    ASSERT_EQ(current(), chooser.get());
    EXPECT_TRUE(chooser->panels()[11]->selected());
    EXPECT_TRUE(chooser->doneVisible());
    click(QLMPopupManager::instance().currentTopBar()->closeBtn.get());
    seconds(1);
    EXPECT_EQ(current(), calling.get()) << "the close after the list still returns to the caller";
}

TEST(FriendSelectPopupExclusion, IdsAreTextAndOnlyExactNumbersCount) {
    struct Case {
        const char* name;
        rt::Value entry;
        std::vector<std::string> ids;
    };
    // A double holds every whole number exactly only up to 2^53, which is 9007199254740992. The
    // literal ending in 993 rounds to the one ending in 992, so turning it into text would name a
    // different friend. Such an entry is dropped, while the same digits given as text are kept.
    const Case cases[] = {
        {"text as it stands", rt::Value("9007199254740993"), {"9007199254740993"}},
        {"a small whole number", rt::Value(1002.0), {"1002"}},
        {"a number beyond 2^53 names nobody", rt::Value(9007199254740993.0), {}},
        {"a fraction names nobody", rt::Value(12.5), {}},
        {"a record names nobody", rt::Value::object({{"id", "1"}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FriendSelectPopup::exclusionFrom(rt::Value::array({c.entry})), c.ids);
    }
    EXPECT_TRUE(FriendSelectPopup::exclusionFrom(rt::Value("1002")).empty()) << "not a list";
    // The two ids differ by one and would be equal as doubles, so this passes only if they are
    // compared as text. A null exclusion leaves nobody out.
    FriendSelectPopup::Exclusion one = {"9007199254740993"};
    EXPECT_TRUE(FriendSelectPopup::excluded(&one, "9007199254740993"));
    EXPECT_FALSE(FriendSelectPopup::excluded(&one, "9007199254740992"));
    EXPECT_FALSE(FriendSelectPopup::excluded(nullptr, "9007199254740993"));
}

}  // namespace
