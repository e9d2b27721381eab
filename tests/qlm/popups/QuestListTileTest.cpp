/*
 * Checks a single quest row apart from the log that lists it. Most of the tests use a small
 * library built in memory, whose known sizes and positions make tap coordinates predictable; the
 * last one swaps in the compiled HUD art. Rows are built from quests of the sample engine, so a
 * test brings the quest into the wanted state first and creates the row afterwards. Button presses
 * come back through the two listeners as strings in one shared list, which shows both what was
 * reported and in which order.
 */
#include "qlm/popups/QuestListTile.h"

#include <gtest/gtest.h>

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/quest/QuestTestSupport.h"
#include "support/CompiledContent.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

namespace {

using qlm::popups::QuestListTile;

class QuestListTileTest : public qlmtest::QuestFixture {
protected:
    void SetUp() override {
        QuestFixture::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        // Names and nesting here are what the row looks up in its template. The rollover's factors
        // 5 and 2.5 stretch the 100 by 40 button to 500 by 100, the size of the whole row.
        auto lib = qlmtest::UiLibraryBuilder()
                       .texture("Row", 500, 100, 0, 0)
                       .texture("Text", 200, 30, 0, 0)
                       .texture("Btn", 100, 40, 0, 0)
                       .texture("Icon", 40, 40, 0, 0)
                       .movie("Button", {{"face", "Btn"}})
                       .movie("Icons", {{"hog", "Icon"}, {"build", "Icon"}, {"money", "Icon"}})
                       .movie("QuestTileTemplate", {{"QuestRollover", "Button", 0, 0, 5, 2.5},
                                                    {"Locked", "Row"},
                                                    {"QuestTitleText", "Text", 60, 5},
                                                    {"QuestStatusText", "Text", 60, 50},
                                                    {"Dembanger", "Icon", 450, 0},
                                                    {"CharacterBackground", "Icons", 5, 5},
                                                    {"ArrowBtn", "Button", 300, 50},
                                                    {"GetRewardBtn", "Button", 390, 50},
                                                    {"ExpirationClock", "Icon", 250, 5},
                                                    {"QuestExpirationText", "Text", 250, 50}})
                       .build();
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", lib);
    }
    // The id must exist in the sample quests, since the result is dereferenced. The caller owns
    // the row, while the listeners write to the fixture, which therefore has to outlive it.
    std::unique_ptr<QuestListTile> row(const std::string& id, bool enabled) {
        auto tile = std::make_unique<QuestListTile>(*engine->getQuestByID(id), enabled);
        stage.addChild(tile->asset());
        tile->setOnClickListener([this](QuestListTile& t) { taps.push_back("row " + t.questAction().id()); });
        tile->setOnClaimListener(
            [this](QuestListTile& t) { taps.push_back("claim " + t.questAction().id()); });
        return tile;
    }
    // False for an absent child as well as for a hidden one, as neither puts anything on screen.
    bool shown(QuestListTile& t, const char* name) { return t.child(name) && t.child(name)->visible(); }
    // No frame is run: the listeners have already reported when the tap returns.
    void tapOn(const rt::DisplayObject& object) {
        rt::Rect b = object.getBounds(nullptr);
        touch.tap({b.x + b.width / 2, b.y + b.height / 2});
    }

    rt::Stage stage{800, 600};
    rt::test::TouchDriver touch{stage};
    std::vector<std::string> taps;
};

TEST_F(QuestListTileTest, ARowShowsItsQuestsStateAndReportsItsButtons) {
    auto& e = sampleEngine();
    e.enableActions();
    // Completing the intro and the only task gives 1 of 1 done, hence the finished texts below.
    e.getQuestIntroByID("c1_tutorial_1")->execute();
    e.getAction("c1_tutorial_1_a")->execute();
    auto tile = row("c1_tutorial_1", true);
    EXPECT_EQ(tile->numActions(), 1);
    EXPECT_EQ(tile->numDoneActions(), 1);
    EXPECT_EQ(tile->statusTxt()->text(), "Finished");
    EXPECT_EQ(tile->rewardButton()->btnText()->text(), "Get reward");
    EXPECT_FALSE(shown(*tile, "Locked"));
    EXPECT_FALSE(shown(*tile, "Dembanger"));
    EXPECT_FALSE(shown(*tile, "ExpirationClock"));
    auto icons = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(tile->child("CharacterBackground"));
    // Goes through every icon, so a second one left visible fails as surely as a missing hog.
    for (const auto& icon : icons->children())
        EXPECT_EQ(icon->visible(), icon->name() == "hog") << icon->name();
    tapOn(*tile->rewardButton()->asset());
    // The status text spans y 50 to 80 and the row ends at 100, so y 95 is below the texts; x 250
    // is left of both buttons, which start at 300 and 390.
    touch.tap({250, 95});  // on the row, beside its texts
    EXPECT_EQ(taps, (std::vector<std::string>{"claim c1_tutorial_1", "row c1_tutorial_1"}));
    tile->dispose();
}

TEST_F(QuestListTileTest, ALockedRowHasNoBannerNorButton) {
    auto& e = sampleEngine();
    e.enableActions();
    auto tile = row("c1s2", false);
    EXPECT_TRUE(shown(*tile, "Locked"));
    // The locked cover is as large as the row, so if it took touches the button beneath would
    // never get them.
    EXPECT_FALSE(tile->child("Locked")->touchable());
    EXPECT_EQ(tile->statusTxt()->text(), "LOCKED");
    EXPECT_FALSE(shown(*tile, "Dembanger"));
    EXPECT_FALSE(shown(*tile, "GetRewardBtn"));
    // A tap while disabled is dropped, not stored: after enabling, the list holds only the second
    // tap.
    tile->disableButtons();
    touch.tap({250, 95});  // on the row, beside its texts
    EXPECT_TRUE(taps.empty());
    tile->enableButtons();
    touch.tap({250, 95});  // on the row, beside its texts
    EXPECT_EQ(taps, std::vector<std::string>{"row c1s2"});
}

TEST_F(QuestListTileTest, TheCompiledHudArtShowsEveryScriptIcon) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    // Replaces the library from SetUp, and has to do so before the first row is built from it.
    tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
    auto& e = sampleEngine();
    e.enableActions();
    for (const auto& action : e.actions()) {
        // The cast to a reference throws if an action is of another type, so none is passed over
        // silently.
        auto& quest = dynamic_cast<qlm::quest::QLMQuestAction&>(*action);
        SCOPED_TRACE(quest.id());
        // Every quest is shown as locked whatever its real state, which makes the cover's
        // visibility the same check for all.
        QuestListTile tile(quest, false);
        auto icons = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(tile.child("CharacterBackground"));
        ASSERT_TRUE(icons);
        int visible = 0;
        // Each visible icon adds 1, so the sum must be exactly 1: 0 means the quest's icon has no
        // match in the art, 2 that one was not hidden.
        for (const auto& icon : icons->children()) visible += icon->visible();
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(tile.child("Locked")->visible());
        tile.dispose();
    }
}

}  // namespace
