#include "qlm/ui/TopBarController.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/ui/PlayerStats.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using qlm::ui::PlayerStats;
using qlm::ui::TopBarController;

namespace {

// Experience levels of 1,000 each, from 0.
class Stats : public PlayerStats {
public:
    long goldValue = 999, rosesValue = 12, xpValue = 1250;
    long gold() const override { return goldValue; }
    long roses() const override { return rosesValue; }
    long xp() const override { return xpValue; }
    long userLevelXp() const override { return xpValue / 1000 * 1000; }
    long nextUserLevelXp() const override { return userLevelXp() + 1000; }
    int levelForXp(long xp) const override { return static_cast<int>(xp / 1000); }
    long energy() const override { return 0; }
    long curAppeal() const override { return 0; }
    long itemQuantity(std::string_view) const override { return 0; }
    long masteryPoints(std::string_view) const override { return 0; }
    void change(std::string_view type) { dispatchEventWith(type); }
};

class TopBarControllerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
        tarnwick::core::FrameTicker::setCurrent(ticker);
        PlayerStats::setCurrent(&stats);
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Plate", 400, 40)
                  .texture("Small", 60, 30)
                  .movie("Btn", {{"face", "Small"}})
                  .movie("Strip", {{"TopBar", "Plate"},
                                   {"Close_btn", "Btn", 340},
                                   {"addRoses_btn", "Btn", 280},
                                   {"XP Progress Bar", "Small", 10},
                                   {"LevelIcon", "Small", 0},
                                   {"LevelTxt", "Small", 80},
                                   {"XP_text", "Small", 80},
                                   {"Currency_txt", "Small", 150},
                                   {"Rose_txt", "Small", 220}})
                  .build();
    }
    void TearDown() override {
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        FreshState::TearDown();
    }
    rt::Stage stage{800, 600};
    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker;
    Stats stats;
    std::shared_ptr<rt::anim::Library> lib;
};

}  // namespace

TEST_F(TopBarControllerTest, TextsFollowTheStatisticsWithSeparators) {
    TopBarController bar(qlmtest::movieOf(lib, "Strip"));
    EXPECT_EQ(bar.currencyTxt->text(), "999");
    EXPECT_EQ(bar.levelTxt->text(), "1,250") << "the first display shows the experience alone";
    stats.goldValue = 1000;
    stats.change(PlayerStats::GOLD_CHANGE);
    EXPECT_EQ(bar.currencyTxt->text(), "1,000");
    stats.xpValue = 1300;
    stats.change(PlayerStats::XP_CHANGE);
    EXPECT_EQ(bar.levelTxt->text(), "1,300/2,000");
    stats.rosesValue = 1500;
    stats.change(PlayerStats::ROSES_CHANGE);
    EXPECT_EQ(bar.roseTxt->text(), "1,500");
    EXPECT_FLOAT_EQ(bar.asset()->width(), 800) << "as wide as the stage";
    EXPECT_FLOAT_EQ(bar.asset()->scaleY(), bar.asset()->scaleX()) << "aspect kept";
}

TEST_F(TopBarControllerTest, ButtonsThatExistAreFoundAndDisabled) {
    TopBarController bar(qlmtest::movieOf(lib, "Strip"));
    EXPECT_EQ(bar.addGoldBtn, nullptr);
    EXPECT_EQ(bar.addEnergyBtn, nullptr);
    bar.disableButtons();
    EXPECT_TRUE(bar.closeBtn->disabled());
    EXPECT_TRUE(bar.addRosesBtn->disabled());
    bar.enableButtons();
    EXPECT_FALSE(bar.closeBtn->disabled());
    for (auto name : {"CloseBtn", "closebtn", "CLOSEBTN"})
        EXPECT_EQ(bar.getButton(name), bar.closeBtn.get()) << name;
    EXPECT_EQ(bar.getButton("close"), nullptr);
}

TEST_F(TopBarControllerTest, ExperienceBarShowsTheLevelAndFadesOnALevelUp) {
    TopBarController bar(qlmtest::movieOf(lib, "Strip"));
    ASSERT_NE(bar.xpBar, nullptr);
    auto& xp = *bar.xpBar;
    EXPECT_DOUBLE_EQ(xp.progress(), 0.25);
    EXPECT_EQ(xp.levelText()->text(), "2");
    stats.xpValue = 1500;
    stats.change(PlayerStats::XP_CHANGE);
    ticker->advance(200);
    EXPECT_DOUBLE_EQ(xp.progress(), 0.5) << "an animated step within the level";
    stats.xpValue = 2100;
    stats.change(PlayerStats::XP_CHANGE);
    EXPECT_EQ(xp.levelText()->text(), "3");
    EXPECT_FALSE(xp.animating()) << "a level-up fades instead of stepping";
    EXPECT_NEAR(xp.progress(), 0.1, 1e-9);
    EXPECT_EQ(xp.xpText()->text(), "2,100");
}
