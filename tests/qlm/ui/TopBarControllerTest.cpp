/*
 * Checks that a top bar shows the player's gold, roses and experience and follows them as they
 * change. Tests write a value into a stub of the statistics, dispatch the matching change event,
 * and read the texts and the experience bar back from the controller; animated steps finish when
 * the manual ticker is advanced. Most of this runs on a small strip built in memory, whose sizes
 * and child names the expectations depend on. The last test measures layout on the compiled
 * content and is skipped where that is absent.
 */
#include "qlm/ui/TopBarController.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using qlm::ui::PlayerStats;
using qlm::ui::TopBarController;

namespace {

// Experience levels of 1,000 each, from 0.
class Stats : public PlayerStats {
public:
    // Starting values chosen near the edges of the formatting: 999 is the largest amount without a
    // separator, and 1,250 lies a quarter of the way through the level from 1,000 to 2,000.
    long goldValue = 999, rosesValue = 12, xpValue = 1250;
    long gold() const override { return goldValue; }
    long roses() const override { return rosesValue; }
    long xp() const override { return xpValue; }
    // Integer division drops the remainder, so 1250 / 1000 * 1000 is 1000, the start of the level.
    // The order of the two operations matters.
    long userLevelXp() const override { return xpValue / 1000 * 1000; }
    long nextUserLevelXp() const override { return userLevelXp() + 1000; }
    // Counts from 0, so 1,250 gives 1, while the bar shows 2: the display adds one.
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
        // The widest extent is the 400 of the plate, which the close button at 340 with its width
        // of 60 just reaches. There is no button for adding gold or energy, and the button test
        // relies on their absence.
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
    // From the first change on, the text adds the end of the level: 1,300 lies between 1,000 and
    // 2,000.
    stats.xpValue = 1300;
    stats.change(PlayerStats::XP_CHANGE);
    EXPECT_EQ(bar.levelTxt->text(), "1,300/2,000");
    stats.rosesValue = 1500;
    stats.change(PlayerStats::ROSES_CHANGE);
    EXPECT_EQ(bar.roseTxt->text(), "1,500");
    // The strip is 400 wide and the stage 800, so both scales become 2.
    EXPECT_FLOAT_EQ(bar.asset()->width(), 800) << "as wide as the stage";
    EXPECT_FLOAT_EQ(bar.asset()->scaleY(), bar.asset()->scaleX()) << "aspect kept";
}

TEST_F(TopBarControllerTest, ButtonsThatExistAreFoundAndDisabled) {
    TopBarController bar(qlmtest::movieOf(lib, "Strip"));
    // Buttons missing from the movie stay null, and disableButtons() and enableButtons() have to
    // pass over them.
    EXPECT_EQ(bar.addGoldBtn, nullptr);
    EXPECT_EQ(bar.addEnergyBtn, nullptr);
    bar.disableButtons();
    EXPECT_TRUE(bar.closeBtn->disabled());
    EXPECT_TRUE(bar.addRosesBtn->disabled());
    bar.enableButtons();
    EXPECT_FALSE(bar.closeBtn->disabled());
    // Letter case is ignored but the whole name has to match, so "close" finds nothing.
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
    // The new level runs from 2,000 to 3,000, so 2,100 gives 0.1. The ticker is not advanced
    // before the checks: a level-up sets the new value at once, where a step would have left the
    // bar between the two.
    stats.xpValue = 2100;
    stats.change(PlayerStats::XP_CHANGE);
    EXPECT_EQ(xp.levelText()->text(), "3");
    EXPECT_FALSE(xp.animating()) << "a level-up fades instead of stepping";
    EXPECT_NEAR(xp.progress(), 0.1, 1e-9);
    EXPECT_EQ(xp.xpText()->text(), "2,100");
}

namespace {

// Counts the text fields with exactly this text in the object and everything below it. Alpha and
// visibility are not looked at, so a hidden duplicate counts as well.
int textsShowing(const rt::DisplayObject& object, const std::string& text) {
    int n = 0;
    if (auto* field = dynamic_cast<const rt::TextField*>(&object); field && field->text() == text) ++n;
    if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children()) n += textsShowing(*child, text);
    return n;
}

}  // namespace

// The strips of the compiled content and the town HUD's experience corner: the experience shows
// once, the level number sits on the middle of its star, and a strip's plate spans the window.
TEST_F(TopBarControllerTest, OnTheContentsBarsTheExperienceShowsOnceAndTheLevelSitsOnItsStar) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "no compiled content";
    auto ui = qlmtest::compiledLibrary("art/ui/GenericUI_atf.zip");
    auto hud = qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip");
    struct Case {
        const char* symbol;
        std::shared_ptr<rt::anim::Library> lib;
    };
    // The first four symbols are whole strips and get a controller. TopRight is the corner of the
    // town HUD, recognised below by its library, and gets an experience bar alone.
    for (const auto& c : {Case{"MapUI", ui}, Case{"PurchaseUI", ui}, Case{"BuildMenuUi", ui},
                          Case{"HogResultsUI", ui}, Case{"TopRight", hud}}) {
        SCOPED_TRACE(c.symbol);
        auto movie = qlmtest::movieOf(c.lib, c.symbol);
        std::unique_ptr<TopBarController> strip;
        std::unique_ptr<qlm::ui::XPProgressBar> corner;
        qlm::ui::XPProgressBar* xp = nullptr;
        if (c.lib == hud) {
            corner = std::make_unique<qlm::ui::XPProgressBar>(movie->getChildByName("XPBar"));
            xp = corner.get();
        } else {
            strip = std::make_unique<TopBarController>(movie);
            xp = strip->xpBar.get();
            auto plate = movie->getChildByName("TopBar");
            ASSERT_TRUE(plate);
            // The strip is scaled so that its full width fills the stage. If a 400-wide plate had
            // a neighbour stretching the strip to 500, the scale would be 1.6 instead of 2 and the
            // plate would cover 640 of 800.
            EXPECT_NEAR(plate->getBounds(movie.get()).width * movie->scaleX(), stage.stageWidth(), 1)
                << "something of the strip reaches beyond its plate";
        }
        ASSERT_TRUE(xp);
        EXPECT_EQ(textsShowing(*movie, "1,250"), 1);
        auto icon = movie->getChildByName("LevelIcon");
        ASSERT_TRUE(icon);
        // Both rectangles are taken in the movie's own coordinates, so their centres can be
        // compared whatever the scale of the strip. Five units of tolerance allow for the placing
        // of the glyphs.
        rt::Rect star = icon->getBounds(movie.get()), level = xp->levelText()->getBounds(movie.get());
        EXPECT_NEAR(level.x + level.width / 2, star.x + star.width / 2, 5);
        EXPECT_NEAR(level.y + level.height / 2, star.y + star.height / 2, 5);
    }
}
