/*
 * Checks the texts and flags behind the quest log as plain values, with no stage or popup
 * involved. The tests move an engine from state to state and compute the row or chapter line anew
 * after each step. World data is set before the engine is created.
 */
#include "qlm/popups/QuestLogRows.h"

#include <gtest/gtest.h>

#include "qlm/popups/QuestRewardText.h"
#include "qlm/quest/QuestTestSupport.h"

namespace {

using qlm::popups::QuestLogRows;

// Prefixing the id makes it visible in the chapter line that the name came through this interface:
// teapotHouse becomes "The teapotHouse".
class Names : public qlm::popups::IRewardNames {
public:
    std::optional<std::string> itemName(const std::string&) const override { return std::nullopt; }
    std::string townObjectName(const std::string& id) const override { return "The " + id; }
};

class QuestLogRowsTest : public qlmtest::QuestFixture {
protected:
    // Asks the engine, so a row's locked state follows from the quest's real state and not from
    // the test's opinion.
    bool enabled(const std::string& id) {
        for (const auto& q : engine->enabledQuests())
            if (q->id() == id) return true;
        return false;
    }
    qlm::popups::QuestRowState row(const std::string& id) {
        return QuestLogRows::rowState(*engine->getQuestByID(id), enabled(id));
    }
    Names names;
};

TEST_F(QuestLogRowsTest, EachQuestStateHasItsTextsBannerAndButton) {
    world.goldAmount = 1000;
    auto& e = sampleEngine();
    e.enableActions();
    // A snapshot: later progress shows only in a newly computed row.
    auto fresh = row("c1_tutorial_1");
    EXPECT_EQ(fresh.status, "New quest!");
    EXPECT_TRUE(fresh.banner);
    EXPECT_EQ(fresh.label, "Begin quest");
    EXPECT_FALSE(fresh.claims);
    EXPECT_EQ(fresh.characterIcon, "hog");

    e.getQuestIntroByID("c1_tutorial_1")->execute();
    auto open = row("c1_tutorial_1");
    EXPECT_EQ(open.status, "0 of 1");
    EXPECT_FALSE(open.banner);
    // No label at all, as opposed to an empty one, stands for a row without its button.
    EXPECT_EQ(open.label, std::nullopt);

    e.getAction("c1_tutorial_1_a")->execute();
    auto finished = row("c1_tutorial_1");
    EXPECT_EQ(finished.status, "Finished");
    EXPECT_EQ(finished.label, "Get reward");
    EXPECT_TRUE(finished.claims);

    auto locked = row("c1s2");
    EXPECT_EQ(locked.status, "LOCKED");
    EXPECT_FALSE(locked.banner);
    EXPECT_EQ(locked.label, std::nullopt);
    EXPECT_TRUE(locked.locked);
    EXPECT_FALSE(locked.claims);

    // Without an intro a quest stays new for ever, and claims once its tasks are done.
    e.enableQuestById("xmas_gift");
    auto noIntro = row("xmas_gift");
    EXPECT_EQ(noIntro.status, "Finished");
    EXPECT_TRUE(noIntro.banner);
    EXPECT_EQ(noIntro.label, "Begin quest");
    EXPECT_TRUE(noIntro.claims);
}

TEST_F(QuestLogRowsTest, TheChapterLineCountsTowardsItsLandmark) {
    auto& e = sampleEngine();
    e.enableActions();
    auto start = QuestLogRows::chapterProgress(e, names);
    EXPECT_EQ(start.chapter, 1);
    EXPECT_EQ(start.total, 7);
    EXPECT_EQ(start.fill, 0);
    EXPECT_TRUE(start.showsLandmark);
    EXPECT_EQ(start.text, "Complete 7 more quests of chapter 1 to unlock The teapotHouse");
    // One call on the finale brings the count from 0 to 7, so the fill is 7 / 7 = 1 and the text
    // changes from counting to unlocked.
    e.cheatComplete("c1finale");
    auto unlocked = QuestLogRows::chapterProgress(e, names);
    EXPECT_EQ(unlocked.completed, 7);
    EXPECT_EQ(unlocked.fill, 1);
    EXPECT_EQ(unlocked.text, "The teapotHouse unlocked!");
}

TEST_F(QuestLogRowsTest, AChapterOfOneQuestDrawsFull) {
    world.chapters = 1;
    world.setXml(
        "T", "<chapter><quest id='only'><title>OK</title><reward_type>none</reward_type></quest></chapter>");
    auto& e = makeEngine();
    e.loadChapter(*world.xmlAsset("T"), 1);
    auto p = QuestLogRows::chapterProgress(e, names);
    // The total leaves one quest out, so a chapter of one has 0 to count. The fill is then set to
    // 1, since 0 / 0 has no usable value.
    EXPECT_EQ(p.total, 0);
    EXPECT_EQ(p.fill, 1);
    EXPECT_FALSE(p.showsLandmark);
    EXPECT_EQ(p.text, "Chapter 1: 0 of 0");
}

}  // namespace
