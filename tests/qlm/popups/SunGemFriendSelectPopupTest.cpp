/*
 * Drives the chooser that asks friends for a deed, against a fake remote: which friends it lists,
 * what it sends when done is pressed, and which popups follow. A test gives the player friends,
 * then opens the chooser over a calling popup while the remote names the friends already asked.
 * Pressing done sends one request and one tracking event. The result popup comes next, and the
 * calling popup returns after that one has closed.
 */
#include "qlm/popups/SunGemFriendSelectPopup.h"

#include "qlm/popups/FriendChooserFixture.h"
#include "qlm/ui/GenericSmallPopup.h"

using qlm::popups::SunGemFriendSelectPopup;
using qlmtest::FakeRemoteEndpoint;

namespace {

class SunGemFriendSelectPopupTest : public qlmtest::FriendChooserFixture {
protected:
    // Friend 5002 is reported as already asked whatever the number of friends, so it gets no
    // panel: three friends leave 5001 and 5003, five leave 5001, 5003, 5004 and 5005.
    std::shared_ptr<SunGemFriendSelectPopup> open() {
        calling = callingPopup();
        auto chooser = SunGemFriendSelectPopup::create(calling);
        show(chooser);
        remote.answer("getFriendsAlreadyRequestedDeeds",
                      FakeRemoteEndpoint::envelope("NONE", rt::Value::array({rt::Value("5002")})));
        settle();
        return chooser;
    }
    std::shared_ptr<qlm::ui::QLMPopup> calling;
};

TEST_F(SunGemFriendSelectPopupTest, LeavesOutTheFriendsAlreadyAskedUnderItsOwnTitle) {
    givePlayers(3);
    auto chooser = open();
    EXPECT_EQ(listed(*chooser), (std::vector<std::string>{"5001", "5003"}));
    auto& strings = tarnwick::utils::Localization::instance();
    EXPECT_EQ(chooser->header()->text(), strings.getString("SUNGEM_REQUEST_HEADER"));
    EXPECT_EQ(chooser->noFriendsTxt()->text(), strings.getString("SUNGEM_POPUP_NO_MORE_REQUESTS"));
}

TEST_F(SunGemFriendSelectPopupTest, DoneRequestsTheTickedIdsInOrderAndShowsTheResultBeforeTheCaller) {
    struct Case {
        const char* name;
        const char* code;
        const char* title;
        const char* message;
    };
    const Case cases[] = {{"sent", "NONE", "HOORAY", "SUNGEM_POPUP_REQUEST_SENT"},
                          {"refused", "WRONG_USER", "OOPS", "SUNGEM_POPUP_ERROR_MESSAGE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        givePlayers(5);
        // Both cases run on one fixture, so what the first one recorded must go before the exact
        // counts of one below can hold.
        tracker->events.clear();
        remote.sent.clear();
        auto chooser = open();
        auto panels = chooser->panels();
        // Panels 3, 0 and 2 are friends 5005, 5001 and 5004. They are ticked out of order so that
        // the ascending ids expected below can't come from the order of the clicks.
        for (size_t i : {3u, 0u, 2u}) click(panels[i]);
        remote.answer("requestDeed", FakeRemoteEndpoint::status(c.code));
        click(chooser->doneBtn());
        ASSERT_EQ(remote.sentCount("requestDeed"), 1u);
        const auto& sent = remote.sent.back();
        ASSERT_EQ(sent.name, "requestDeed");
        EXPECT_EQ(sent.args.at(0),
                  rt::Value::array({rt::Value("5001"), rt::Value("5004"), rt::Value("5005")}));
        EXPECT_EQ(sent.args.at(1), rt::Value("Deed"));
        // The event is expected in the refused case too, with the number of ticked friends as its
        // value, here 3.
        ASSERT_EQ(tracker->events.size(), 1u);
        auto& event = tracker->events[0];
        EXPECT_EQ(tarnwick::core::propToText(event["category"]), "Social");
        EXPECT_EQ(tarnwick::core::propToText(event["action"]), "Sun Gems Requested");
        EXPECT_EQ(tarnwick::core::propToText(event["label"]), "Sun Gem requests sent");
        EXPECT_EQ(tarnwick::core::propToText(event["value"]), "3");
        settle();
        seconds(1);
        auto* result = dynamic_cast<qlm::ui::GenericSmallPopup*>(current());
        ASSERT_NE(result, nullptr);
        auto& strings = tarnwick::utils::Localization::instance();
        EXPECT_EQ(result->titleTxt()->text(), strings.getString(c.title));
        EXPECT_EQ(result->messageTxt()->text(), strings.getString(c.message));
        EXPECT_TRUE(chooser->closed());
        result->close();
        seconds(1);
        EXPECT_EQ(current(), calling.get()) << "the calling popup comes after the result";
        // The caller is closed as well, so that the next case doesn't open over this one's popups.
        calling->close();
        seconds(1);
    }
}

}  // namespace
