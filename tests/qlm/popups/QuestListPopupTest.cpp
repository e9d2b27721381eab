/*
 * Runs the quest log popup under the popup manager on a test stage, with touches as input and a
 * recorder in place of the town screen. A tap goes from the touch driver through the stage to a
 * row's button; the popup then opens an overlay, asks the host for a details popup or raises a
 * claim on the HUD. The tests read the outcome from the host's lists and the popup's accessors.
 * The sample engine has to exist before the log is opened, because the popup is built on it. The
 * art is compiled content, without which the tests are skipped.
 */
#include "qlm/popups/QuestListPopup.h"

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/popups/RewardNamesFake.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QuestTestSupport.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Quad.h"
#include "support/CompiledContent.h"
#include "support/TouchDriver.h"

namespace {

using qlm::popups::QuestListPopup;
using qlm::popups::events::QuestDetailsSelectEvent;
using qlm::ui::QLMPopupManager;

// The count is a reference into the host, so it can still be read once the popup has dropped the
// icon. The quad is twice as wide as it is high, which lets the landmark test tell a fit by width
// from one by height.
class Icon : public qlm::popups::TownObjectIcon {
public:
    explicit Icon(int& disposed) : disposed(disposed) {}
    std::shared_ptr<rt::DisplayObject> display() override { return quad; }
    void reloadTextures() override {}
    void dispose() override { ++disposed; }
    std::shared_ptr<rt::Quad> quad = std::make_shared<rt::Quad>(200.0f, 100.0f, 0xffffff);
    int& disposed;
};

// The town HUD and the details popup, recorded.
class Host : public qlm::popups::QuestScreenHost {
public:
    void raiseOnHud(QuestDetailsSelectEvent& request) override {
        // One string holds type, quest and bubbling, so a single comparison checks all three, as
        // in "QuestDetailsSelectEvent:QUEST_CLAIM c1_tutorial_1 bubbles".
        raised.push_back(request.type() + " " + request.questID() + (request.bubbles() ? " bubbles" : ""));
    }
    std::shared_ptr<qlm::ui::QLMPopup> makeDetails(const std::string& questId) override {
        detailsFor.push_back(questId);
        // Kept so that a test can close the very popup the log was given and look at what lies
        // over it.
        lastDetails = std::make_shared<qlm::ui::GenericSmallPopup>("details " + questId);
        return lastDetails;
    }
    bool fastClaim(const qlm::ui::QLMPopup&) const override { return claimsFast; }
    std::unique_ptr<qlm::popups::TownObjectIcon> townObjectIcon(const std::string& typeId) override {
        icons.push_back(typeId);
        auto icon = std::make_unique<Icon>(iconsDisposed);
        // Ownership of the icon passes to the caller; the shared quad stays reachable here for
        // measuring.
        lastIcon = icon->quad;
        return icon;
    }
    std::vector<std::string> raised, detailsFor, icons;
    std::shared_ptr<qlm::ui::GenericSmallPopup> lastDetails;
    std::shared_ptr<rt::Quad> lastIcon;
    int iconsDisposed = 0;
    bool claimsFast = false;
};

class QuestListPopupTest : public qlmtest::QuestFixture {
protected:
    void SetUp() override {
        QuestFixture::SetUp();
        // The skip returns from SetUp at once, so the libraries below are loaded only when their
        // files exist, and googletest does not run the test body.
        if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              qlmtest::compiledLibrary("art/ui/GenericPopup_atf.zip"));
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        // The manager is a singleton that outlives each fixture, so it has to be pointed at this
        // test's own layer every time.
        QLMPopupManager::instance().init(layer);
    }
    // Dereferences the engine, so sampleEngine() must come first. No frame is run here: what a
    // test reads straight afterwards is the state left by building and showing the popup.
    std::shared_ptr<QuestListPopup> open() {
        auto log = std::make_shared<QuestListPopup>(*engine, names, host);
        QLMPopupManager::instance().showPopup(log);
        return log;
    }
    std::vector<std::string> rowIds(const QuestListPopup& log) {
        std::vector<std::string> out;
        for (const auto& r : log.rows())
            out.push_back(r->asset()->name() + (r->state().locked ? " locked" : ""));
        return out;
    }
    // Taps the object's centre and lets the popups' effects run.
    void tap(const rt::DisplayObject& object) {
        // Bounds with a null target serve as stage coordinates for the touch: x 100 and width 40
        // give a tap at x 120.
        rt::Rect b = object.getBounds(nullptr);
        touch.tap({b.x + b.width / 2, b.y + b.height / 2});
        seconds(0.5);
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame count, as the cast alone cuts off: 0.29 * 100 is
        // just under 29 and would give 28 frames. A call with 0.5 runs 50 frames.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    bool isCurrent(const std::shared_ptr<QuestListPopup>& log) {
        return QLMPopupManager::instance().currentPopup() == log;
    }

    // Declared before the touch driver, which is constructed from it; members are initialised in
    // declaration order.
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::Sprite> layer;
    qlmtest::ObjectRewardNames names;
    Host host;
};

TEST_F(QuestListPopupTest, RowsListTheOpenQuestsThenTheChaptersLockedOnes) {
    auto& e = sampleEngine();
    e.enableActions();
    auto log = open();
    std::vector<std::string> expected;
    // The expected order is taken from the engine, open quests first, with the same " locked"
    // suffix that rowIds() adds.
    for (const auto& q : e.enabledQuests()) expected.push_back(q->id());
    for (auto* q : e.notEnabledOnCurrentChapter()) expected.push_back(q->id() + " locked");
    // Without this, two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(rowIds(*log), expected);
    EXPECT_EQ(log->list()->numPanels(), static_cast<int>(expected.size()));
    EXPECT_EQ(log->list()->panelsPerPage(), 4);
    EXPECT_FALSE(log->emptyTxt());
    EXPECT_EQ(log->chapterTxt()->text(), log->progress().text);
    // The bar is 199 wide at a fill of 1, so a fill of 0.5 would draw it 99.5 wide.
    EXPECT_FLOAT_EQ(log->fill()->width(), static_cast<float>(199 * log->progress().fill));
    // The names the tutorial's pointers look for.
    EXPECT_EQ(log->getButton("closeBtn"), log->closeBtn());
    EXPECT_EQ(log->getButton("quests"), log->rows().front()->questRollover());
    EXPECT_EQ(log->getButton("reward"), log->rows().front()->rewardButton());
    EXPECT_EQ(log->getButton("other"), nullptr);
    tap(*log->closeBtn()->asset());
    EXPECT_FALSE(isCurrent(log));
}

TEST_F(QuestListPopupTest, AnEmptyLogSaysSoAboveTheLockedRows) {
    auto& e = sampleEngine();
    // enableActions() is left out on purpose of this state: no quest is open, so whatever rows
    // there are must be locked.
    ASSERT_TRUE(e.enabledQuests().empty());
    auto log = open();
    ASSERT_TRUE(log->emptyTxt());
    EXPECT_EQ(log->emptyTxt()->text(), "No quests right now. Come back soon!");
    for (const auto& row : log->rows()) EXPECT_TRUE(row->state().locked) << row->asset()->name();
    EXPECT_EQ(log->getButton("closeBtn"), log->closeBtn());
}

TEST_F(QuestListPopupTest, TheFirstTapOpensTheIntroOverTheDetailsTheSecondOnlyTheDetails) {
    auto& e = sampleEngine();
    e.enableActions();
    auto log = open();
    ASSERT_EQ(log->rows().front()->asset()->name(), "c1_tutorial_1");
    tap(*log->rows().front()->questRollover()->asset());
    EXPECT_EQ(host.detailsFor, std::vector<std::string>{"c1_tutorial_1"});
    // The intro counts as completed as soon as it is shown, before the player closes it; that is
    // why the second tap skips it.
    EXPECT_TRUE(e.getQuestIntroByID("c1_tutorial_1")->completed());
    // The popups are stacked: the details lie over the log, and the conversation lies over the
    // details, not over the log.
    ASSERT_EQ(log->overlay(), host.lastDetails);
    EXPECT_TRUE(std::dynamic_pointer_cast<qlm::popups::QuestConversationPopup>(host.lastDetails->overlay()));
    EXPECT_TRUE(host.raised.empty());
    // Closing the details builds the rows again: the quest is no longer new.
    host.lastDetails->close();
    seconds(0.5);
    EXPECT_EQ(log->details(), nullptr);
    EXPECT_FALSE(log->rows().front()->state().banner);
    // The first row is fetched again, since one held from before the rebuild would no longer be
    // the row on screen.
    tap(*log->rows().front()->questRollover()->asset());
    EXPECT_EQ(host.detailsFor, (std::vector<std::string>{"c1_tutorial_1", "c1_tutorial_1"}));
    EXPECT_EQ(host.lastDetails->overlay(), nullptr);
    EXPECT_TRUE(host.raised.empty());
}

TEST_F(QuestListPopupTest, EitherButtonOfAFinishedRowClosesTheLogAndClaims) {
    for (bool onReward : {false, true}) {
        SCOPED_TRACE(onReward ? "reward button" : "row button");
        // Each pass needs an unclaimed quest and an empty record, or the second would also see the
        // first one's event.
        engine.reset();
        host.raised.clear();
        auto& e = sampleEngine();
        e.enableActions();
        // Intro first, then the quest's single task: with both done the row claims instead of
        // opening details.
        e.getQuestIntroByID("c1_tutorial_1")->execute();
        e.getAction("c1_tutorial_1_a")->execute();
        auto log = open();
        auto& row = *log->rows().front();
        ASSERT_TRUE(row.state().claims);
        tap(onReward ? *row.rewardButton()->asset() : *row.questRollover()->asset());
        EXPECT_EQ(host.raised,
                  std::vector<std::string>{"QuestDetailsSelectEvent:QUEST_CLAIM c1_tutorial_1 bubbles"});
        EXPECT_TRUE(host.detailsFor.empty());
        EXPECT_FALSE(isCurrent(log));
        // Clears the popups before the next pass drops the engine this log was built on.
        QLMPopupManager::instance().closeAllPopups();
        seconds(0.5);
    }
}

TEST_F(QuestListPopupTest, DetailsClosedAfterAFastClaimClaimTheQuest) {
    auto& e = sampleEngine();
    e.enableActions();
    e.getQuestIntroByID("c1_tutorial_1")->execute();
    auto log = open();
    tap(*log->rows().front()->questRollover()->asset());
    ASSERT_EQ(host.detailsFor, std::vector<std::string>{"c1_tutorial_1"});
    // Set only after the details have opened, so the claim below shows that the host is asked when
    // they close. The quest's task is still undone here, so the row itself would not have claimed.
    host.claimsFast = true;
    host.lastDetails->close();
    seconds(0.5);
    EXPECT_EQ(host.raised,
              std::vector<std::string>{"QuestDetailsSelectEvent:QUEST_CLAIM c1_tutorial_1 bubbles"});
    EXPECT_FALSE(isCurrent(log));
}

TEST_F(QuestListPopupTest, ALockedRowOpensTheLockedNoticeOnly) {
    auto& e = sampleEngine();
    e.enableActions();
    auto log = open();
    auto locked =
        std::find_if(log->rows().begin(), log->rows().end(), [](auto& r) { return r->state().locked; });
    // Checked before the iterator is dereferenced. The click is then dispatched on the button
    // itself, so the row need not be on the visible page of the list.
    ASSERT_NE(locked, log->rows().end());
    (*locked)->questRollover()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    // Read without running a frame, as the notice is put up while the click is being handled.
    auto notice = std::dynamic_pointer_cast<qlm::ui::GenericSmallPopup>(log->overlay());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->titleTxt()->text(), "Locked");
    EXPECT_TRUE(host.detailsFor.empty());
    EXPECT_TRUE(host.raised.empty());
}

TEST_F(QuestListPopupTest, TheChaptersLandmarkIconTakesTheFramesPlace) {
    auto& e = sampleEngine();
    e.enableActions();
    auto log = open();
    ASSERT_TRUE(log->progress().showsLandmark) << log->progress().text;
    ASSERT_EQ(host.icons, std::vector<std::string>{log->progress().landmark});
    auto frame = log->child("RewardIcon");
    // The frame is hidden but stays in place, so its bounds still tell where the icon belongs.
    EXPECT_FALSE(frame->visible());
    auto icon = host.lastIcon;
    EXPECT_FALSE(icon->touchable());
    // Both are measured in the popup's own space; otherwise positions and sizes could not be
    // compared.
    rt::Rect f = frame->getBounds(log->asset().get()), b = icon->getBounds(log->asset().get());
    EXPECT_NEAR(b.x + b.width / 2, f.x + f.width / 2, 0.5);
    EXPECT_NEAR(b.y + b.height / 2, f.y + f.height / 2, 0.5);
    // The larger ratio being 1 means the icon touches the frame on one side and exceeds it on
    // neither. In an 80 by 80 frame, a proportional fit of the 200 by 100 quad is 80 by 40, with
    // ratios 1 and 0.5.
    EXPECT_NEAR(std::max(b.width / f.width, b.height / f.height), 1, 1e-3);
    tap(*log->closeBtn()->asset());
    EXPECT_EQ(host.iconsDisposed, 1);
}

}  // namespace
