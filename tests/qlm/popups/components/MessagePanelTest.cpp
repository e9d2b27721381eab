/*
 * Checks the panel that shows one message of the player's message list: its picture, icon, button
 * and texts for each message type, its date line, and what accepting it sets off. The shown()
 * helper puts one record into the message library, makes a panel from it and turns it visible,
 * which is the step that builds the content. Accepting involves three parties: the panel raises
 * its event, the library takes the message out, and the server's answer decides whether it comes
 * back. The library is shared by all panels, so each case fills it afresh.
 */
#include "qlm/popups/components/MessagePanel.h"

#include "qlm/popups/SocialScreensFixture.h"
#include "qlm/popups/events/MessageResponseEvent.h"

using qlm::popups::components::MessagePanel;

namespace {

class MessagePanelTest : public qlmtest::SocialScreensFixture {
protected:
    void SetUp() override {
        SocialScreensFixture::SetUp();
        // The sender of the test messages is user 4200; the long social id is the key under which
        // the picture's use count is looked up later.
        befriend({buddy(4200, "Tam", 0, "10215566778899004321")});
    }
    // The first message of the library, as a panel shown in the list's window.
    std::shared_ptr<MessagePanel> shown(const std::string& type, rt::Value entity = {}) {
        // The record always has id 7, which the accept test uses to recognise the message.
        holdMessages({record(7, type, 4200, std::move(entity))});
        auto panel = std::make_shared<MessagePanel>(qlm::data::MessageLibrary::instance().messages().at(0));
        panel->setVisible(true);
        return panel;
    }
    static std::string label(const MessagePanel& p) {
        return p.button() && p.button()->btnText() ? p.button()->btnText()->text() : std::string("<none>");
    }
};

TEST_F(MessagePanelTest, EachKindShowsItsPictureIconButtonAndTitle) {
    // itemId is null where the message carries no item. The gift cases share one title because
    // only the icon follows the item; the last two types have no handling of their own and end in
    // MSG_ERROR with an empty title.
    struct Case {
        const char* type;
        const char* itemId;
        bool picture;
        const char* icon;
        const char* button;
        const char* title;
    } cases[] = {
        {"SGIFT", "swapperHint", false, "SwapIcon", "MSG_ACCEPT", "SENT_YOU:Tam:Swapper"},
        {"SGIFT", "Energy20", false, "EnergyIcon", "MSG_ACCEPT", "SENT_YOU:Tam:Swapper"},
        {"SGIFT", "Deed", false, "", "MSG_ACCEPT", "SENT_YOU:Tam:Swapper"},
        {"RSTAF", nullptr, true, "", "MSG_RESPOND", "BEACON:Tam"},
        {"RDEED", "Deed", true, "SunGemIcn", "MSG_SEND", "LOOKING:Tam:Swapper"},
        {"RGFTR", "Deed", true, "", "MSG_ACCEPT", "SENT_GIFT:Tam:Swapper"},
        {"CCHAL", nullptr, false, "", "MSG_ERROR", ""},
        {"RAINV", nullptr, false, "", "MSG_ERROR", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.itemId ? c.itemId : "-"));
        auto panel = shown(c.type, c.itemId ? item(c.itemId) : rt::Value());
        EXPECT_EQ(panel->child("FBIcon")->visible(), c.picture);
        // The picture object exists exactly when its frame is visible, so a hidden frame starts no
        // download.
        EXPECT_EQ(panel->picture() != nullptr, c.picture);
        EXPECT_EQ(panel->shownIcon(), c.icon);
        EXPECT_FALSE(panel->child("RedIcon")->visible());
        EXPECT_EQ(label(*panel), c.button);
        ASSERT_NE(panel->title(), nullptr);
        EXPECT_EQ(panel->title()->text(), c.title);
        panel->dispose();
    }
}

TEST_F(MessagePanelTest, TheBodyIsTheDateWithoutTheTimeOfDay) {
    struct Case {
        // Milliseconds since the start of 1970, in UTC. -3600000 is one hour earlier and still
        // belongs to 31 December 1969, and adding 86399000 to a midnight gives the last second of
        // the same day, which must not tip over into the next.
        double ms;
        const char* text;
    } cases[] = {{0, "Thu Jan 1 1970"},
                 {-3600000, "Wed Dec 31 1969"},
                 {951825600000, "Tue Feb 29 2000"},
                 {1798675200000 + 86399000, "Thu Dec 31 2026"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MessagePanel::dateText(rt::Date{c.ms}), c.text);
    }
}

TEST_F(MessagePanelTest, ContentExistsOnlyInsideTheWindowAndComesBackTheSame) {
    holdMessages({record(7, "RDEED", 4200, item("Deed"))});
    // Built directly instead of through shown(), because the panel has to be seen before its first
    // setVisible(true).
    auto panel = std::make_shared<MessagePanel>(qlm::data::MessageLibrary::instance().messages().at(0));
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->built()) << "nothing is built before the list shows the panel";
    panel->setVisible(true);
    // The texts are copied as strings, since hiding the panel destroys the text fields they come
    // from.
    std::string title = panel->title()->text(), date = panel->body()->text(), button = label(*panel);
    EXPECT_EQ(qlm::ui::StageFacebookUserIcon::useCount("10215566778899004321"), 0)
        << "the download has not come back yet";
    panel->setVisible(false);
    EXPECT_EQ(panel->title(), nullptr);
    EXPECT_EQ(panel->body(), nullptr);
    EXPECT_EQ(panel->button(), nullptr);
    EXPECT_EQ(panel->picture(), nullptr);
    EXPECT_TRUE(panel->child("VisitBtn")) << "the button's art stays for the next showing";
    panel->setVisible(true);
    EXPECT_EQ(panel->title()->text(), title);
    EXPECT_EQ(panel->body()->text(), date);
    EXPECT_EQ(label(*panel), button);
    // One request for each showing: the first had not been answered when the panel was hidden, so
    // there was no loaded picture to use again.
    EXPECT_EQ(pictures.urls.size(), 2u) << "a picture not yet loaded is asked for again";
    panel->dispose();
}

TEST_F(MessagePanelTest, TheSendersNameFillsItsTitleOnlyAndLeaksIntoNoLaterText) {
    auto panel = shown("RSTAF");
    EXPECT_EQ(panel->title()->text(), "BEACON:Tam");
    // The string is looked up after the title was built; an empty name after the colon shows that
    // Tam was not left behind as a value for later texts.
    EXPECT_EQ(tarnwick::utils::Localization::instance().getString("GREETING"), "HELLO:");
    panel->dispose();
}

TEST_F(MessagePanelTest, AcceptingAnswersTheLibraryRaisesTheAcceptAndKeepsTheMessageUntilTheServerAgrees) {
    const struct {
        const char* type;
        const char* operation;
        const char* answer;
        // True where the message must return to the list, which is the case for every answer other
        // than "NONE".
        bool kept;
    } cases[] = {
        {"SGIFT", "redeemGift", "NONE", false},
        {"SGIFT", "redeemGift", "NO_SUCH_ITEM", true},
        {"RSTAF", "respondToHelpRequestByMessageCenterId", "NONE", false},
        {"RSTAF", "respondToHelpRequestByMessageCenterId", "UNKNOWN", true},
        {"RDEED", "responseToGiftRequest", "NO_SUCH_ITEM", true},
    };
    auto& library = qlm::data::MessageLibrary::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " answered " + c.answer);
        remote.sent.clear();
        // Only the gift needs an item; the other types are accepted with an empty entity.
        auto panel = shown(c.type, std::string(c.type) == "SGIFT" ? item("swapperHint") : rt::Value{});
        int accepts = 0, acceptedId = 0, restored = 0;
        rt::Subscription heard = panel->addEventListener(
            qlm::popups::events::MessageResponseEvent::MESSAGE_ACCEPT, [&](rt::Event& e) {
                ++accepts;
                // The id is copied inside the listener, while the event is being delivered.
                acceptedId = dynamic_cast<qlm::popups::events::MessageResponseEvent&>(e).message().id;
            });
        rt::Subscription back = library.addEventListener(qlm::data::MessageLibraryEvent::MESSAGE_RESTORED,
                                                         [&](rt::Event&) { ++restored; });
        // The reply is prepared before the click, but it is delivered only by settle(), which
        // leaves a gap in which the message is out of the list and undecided.
        remote.answer(c.operation, qlmtest::FakeRemoteEndpoint::status(c.answer));
        click(panel->button());
        EXPECT_TRUE(library.messages().empty()) << "out of the list while the server answers";
        EXPECT_EQ(sent(c.operation), 1u);
        EXPECT_EQ(accepts, 1);
        EXPECT_EQ(acceptedId, 7);
        settle();
        // An assertion and not an expectation, because the next check reads element 0.
        ASSERT_EQ(library.messages().size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(library.messages()[0].id, 7);
        }
        EXPECT_EQ(restored, c.kept ? 1 : 0);
        panel->dispose();
        // Lets anything the disposed panel left pending run out before the next case clears the
        // sent log.
        settle();
    }
}

TEST_F(MessagePanelTest, TheClickSurvivesTheListenerDisposingThePanel) {
    auto panel = shown("RSTAF");
    rt::Subscription drop =
        panel->addEventListener(qlm::popups::events::MessageResponseEvent::MESSAGE_ACCEPT, [&](rt::Event&) {
            panel->dispose();
            // Drops the test's own reference in the middle of the click. From here on, only what
            // the button's handling holds can keep the panel alive.
            panel.reset();
        });
    // Watches the panel without owning it; a shared pointer here would keep it alive and make the
    // final check meaningless.
    std::weak_ptr<MessagePanel> watch = panel;
    // The art must hang on the stage for a real touch to hit the button, and the holder keeps a
    // parent there when the panel goes.
    auto holder = std::make_shared<rt::Sprite>();
    stage.addChild(holder);
    holder->addChild(panel->asset());
    // Under the sanitizers: the button's touch handling ends on memory still held.
    tap(*panel->child("VisitBtn"));
    // The help request went out even though the listener had already disposed of the panel.
    EXPECT_EQ(sent("respondToHelpRequestByMessageCenterId"), 1u);
    seconds(0.05);
    EXPECT_TRUE(watch.expired()) << "released once the click has been handled";
}

}  // namespace
