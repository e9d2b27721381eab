/*
 * Checks the town HUD's bottom bar through what others can observe: its message bubble, the events
 * and hook calls its buttons cause, its lock, its lookup by name and its hover labels. Each test
 * first calls make(), which builds the bar on the fixture's layer and starts two recorders, one on
 * the layer and one on the root. Clicks are dispatched straight to the buttons, and the test then
 * reads the recorders or the fixture's counters. Anything the bar reads while it is built, such as
 * the player's social id, must be set before make().
 */
#include "qlm/iso/IsoHUDBottom.h"

#include <gtest/gtest.h>

#include "qlm/data/MessageLibrary.h"
#include "qlm/iso/HudFixture.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/model/UserManager.h"

namespace qlm::iso {
namespace {

class IsoHUDBottomTest : public qlmtest::HudFixture {
protected:
    // A test that ended before make() has no bar. The bar is disposed before the base fixture
    // takes down what it was attached to.
    void TearDown() override {
        if (bar) bar->dispose();
        bar.reset();
        HudFixture::TearDown();
    }
    // Called by each test instead of SetUp, so that a test can change the player first. The
    // recorder sits on the bar's parent, so it hears only the events that get that far.
    void make() {
        bar = std::make_shared<IsoHUDBottom>();
        layer->addChild(bar->asset());
        bar->reposition(stage.stageWidth(), stage.stageHeight());
        heard.listen(*layer, IsoHUDEvent::FRIENDS_CLICK);
        heard.listen(*layer, IsoHUDEvent::SHOP_CLICK);
        heard.listen(*layer, IsoHUDEvent::INVENTORY_CLICK);
        rootHeard.listen(root, QLMStage::FACEBOOK_LOGIN);
    }
    // Replaces the library's messages with count new ones, whose ids run from 900: a count of 3
    // gives 900, 901 and 902. A count of 0 imports an empty list.
    static void receive(int count) {
        std::vector<rt::Value> list;
        for (int i = 0; i < count; ++i)
            list.push_back(
                rt::Value::object({{"id", 900.0 + i}, {"messageType", "SGIFT"}, {"senderId", 4200.0}}));
        data::MessageLibrary::instance().removeAllMessages();
        data::MessageLibrary::instance().importMessages(rt::Value::array(list));
    }

    std::shared_ptr<IsoHUDBottom> bar;
    rt::test::EventRecorder heard, rootHeard;
};

TEST_F(IsoHUDBottomTest, TheBubbleCountsTheMessagesOfTheLastImport) {
    make();
    // Going from 12 to 0 shows that the bubble hides and its text empties again; the 1 shows that
    // it comes back.
    for (int count : {12, 0, 1}) {
        SCOPED_TRACE(count);
        receive(count);
        ASSERT_EQ(data::MessageLibrary::instance().messages().size(), static_cast<size_t>(count));
        EXPECT_EQ(bar->bubble()->visible(), count > 0);
        EXPECT_EQ(bar->countTxt()->text(), count > 0 ? std::to_string(count) : "");
    }
}

TEST_F(IsoHUDBottomTest, ThePlayerOfTheSocialNetworkOpensFriendsAndInvites) {
    make();
    EXPECT_TRUE(bar->inviteBtn()->asset()->visible());
    click(bar->friendsBtn());
    click(bar->inviteBtn());
    click(bar->shopBtn());
    click(bar->satchelBtn());
    // Four clicks but three events: the invite button calls the neighbours' hook instead.
    EXPECT_EQ(heard.take().size(), 3u);
    EXPECT_EQ(invites, 1);
    EXPECT_TRUE(rootHeard.lines().empty());
}

TEST_F(IsoHUDBottomTest, WithoutASocialIdThereIsNoInviteAndFriendsStartsTheLogin) {
    // Must come before make(), since the bar is built for the player as it finds him.
    model::UserManager::instance().user()->socialId.clear();
    make();
    EXPECT_FALSE(bar->inviteBtn()->asset()->visible());
    float half = bar->inviteBtn()->asset()->width() / 2;
    EXPECT_FLOAT_EQ(bar->bottomCenter->offsetX(), half) << "the centre group moves right by half the button";
    click(bar->friendsBtn());
    EXPECT_TRUE(heard.lines().empty());
    EXPECT_EQ(rootHeard.lines().size(), 1u);
    bar->reposition(stage.stageWidth(), stage.stageHeight());
    // A placing sets x anew, so it has to add the offset again: with a button 80 wide on a stage
    // 1000 wide, x is 500 + 40 = 540.
    EXPECT_FLOAT_EQ(bar->bottomCenter->x(), stage.stageWidth() / 2.0f + half)
        << "the move holds through a placing";
}

TEST_F(IsoHUDBottomTest, TheHudLockSparesTheInviteButton) {
    make();
    bar->disableButtons();
    for (auto* b : {bar->friendsBtn(), bar->shopBtn(), bar->satchelBtn(), bar->realmBtn()->realmsBtn()})
        EXPECT_TRUE(b->disabled());
    EXPECT_FALSE(bar->inviteBtn()->disabled());
    bar->enableButtons();
    EXPECT_FALSE(bar->shopBtn()->disabled());
    EXPECT_FALSE(bar->realmBtn()->realmsBtn()->disabled());
}

TEST_F(IsoHUDBottomTest, ButtonsAreFoundByTheirNames) {
    make();
    EXPECT_EQ(bar->getButton("mapBtn"), bar->realmBtn()->realmsBtn()->asset());
    EXPECT_EQ(bar->getButton("BuildBtn"), bar->shopBtn()->asset());
    // The friends button can't be found by this name, and the lookup answers null instead of
    // failing.
    EXPECT_EQ(bar->getButton("FriendsBtn"), nullptr);
}

TEST_F(IsoHUDBottomTest, HoverLabelsShowOnlyWhileThePointerRests) {
    make();
    auto* friends = bar->friendsBtn();
    auto* centre = dynamic_cast<rt::DisplayObjectContainer*>(bar->bottomCenter->getChildAt(0).get());
    ASSERT_NE(centre, nullptr);
    std::shared_ptr<rt::DisplayObject> text;
    // The label has no accessor here, so it is found by its localized text among the children of
    // the centre group.
    for (int i = 0; i < centre->numChildren(); ++i)
        if (auto t = std::dynamic_pointer_cast<ui::QLMTextField>(centre->getChildAt(i));
            t && t->text() == tarnwick::utils::Localization::instance().getString("UI_FRIENDS"))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->visible());
    hoverOn(friends, true);
    EXPECT_TRUE(text->visible());
    friends->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_DOWN);
    EXPECT_FALSE(text->visible());
    // The label is shown again first, otherwise the check after the click would pass on a label
    // already hidden by the press.
    hoverOn(friends, true);
    click(friends);
    EXPECT_FALSE(text->visible()) << "a click hides it too";
}

}  // namespace
}  // namespace qlm::iso
