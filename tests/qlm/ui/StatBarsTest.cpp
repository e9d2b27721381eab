// The appeal and ink bars of the top bar over the sample scene catalogue, on the manual clocks.
#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/ui/PagesProgressBar.h"
#include "qlm/ui/PlayerStats.h"
#include "qlm/ui/TopBarController.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"
#include "support/UiLibrary.h"

using qlm::QLMConstants;
using qlm::ui::PlayerStats;
using qlm::ui::TopBarController;

namespace {

// Player statistics held in plain fields. Writing a field tells nobody: a test sets the field and
// then either calls change() with an event type, which dispatches it to listeners, or refreshes
// the bar itself. The level runs from 0 to 100 experience, so the experience range is never zero
// wide.
class Stats : public PlayerStats {
public:
    long appealValue = 0, energyValue = 50;
    // Borrowed from the test. Tests declare the timer before the controller that reads it, so the
    // controller is destroyed first.
    tarnwick::utils::ExtendedTimer* timer = nullptr;
    long gold() const override { return 0; }
    long roses() const override { return 0; }
    long xp() const override { return 0; }
    long userLevelXp() const override { return 0; }
    long nextUserLevelXp() const override { return 100; }
    int levelForXp(long) const override { return 0; }
    long energy() const override { return energyValue; }
    long curAppeal() const override { return appealValue; }
    long itemQuantity(std::string_view) const override { return 0; }
    long masteryPoints(std::string_view) const override { return 0; }
    tarnwick::utils::ExtendedTimer* energyTimer() const override { return timer; }
    void change(std::string_view type) { dispatchEventWith(type); }
};

// Puts a stage, a manual frame ticker and the statistics behind the global accessors before a test
// builds its controller. Two clocks are in play: the stage's juggler, moved in seconds by wait(),
// and the frame ticker, moved in milliseconds by frames->advance().
class StatBarsTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        frames = std::make_shared<tarnwick::core::ManualFrameTicker>();
        tarnwick::core::FrameTicker::setCurrent(frames);
        PlayerStats::setCurrent(&stats);
        pugi::xml_document strings;
        // The expected messages in the tests are these templates filled in, so a changed string
        // here changes the expectations below. "Soon" has no placeholder and stands for the cases
        // with no amount left to name.
        strings.load_string(
            "<Strings context='en-us'><String id='FABLE_NEW_AT'>New fable at {num}</String>"
            "<String id='HUD_FABLES_SOON'>Soon</String><String "
            "id='MORE_INK_IN'>{min}:{sec}</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        // The ink image is spelled "Ink_Progress" here, while the compiled strips below use
        // "Ink_progress", so the lookup has to cope with both. The strip has no buttons and no
        // experience bar.
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Fill", 200, 20)
                  .texture("Box", 80, 20)
                  .movie("Strip", {{"Appeal_progress", "Fill", 0, 0},
                                   {"Ink_Progress", "Fill", 0, 40},
                                   {"InkText", "Box", 60, 40}})
                  .build();
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        PlayerStats::setCurrent(nullptr);
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        // NUM_CHAPTERS is shared by the whole process, and a case that lowers it to 1 would
        // otherwise change the catalogue for later tests.
        QLMConstants::NUM_CHAPTERS = chapters;
        ModelFixture::TearDown();
    }
    // Logs the fixture player in again with another highest appeal. The appeal bar takes the lower
    // end of its range from that value, so this is how a test moves the bar on to the next range.
    void maxAppeal(int appeal) {
        auto r = fixturePlayer();
        r.maxAppeal = appeal;
        login(r);
    }
    void wait(double seconds) { stage.juggler().advanceTime(seconds); }

    rt::Stage stage{800, 600};
    std::shared_ptr<tarnwick::core::ManualFrameTicker> frames;
    Stats stats;
    std::shared_ptr<rt::anim::Library> lib;
    // Read when the fixture is constructed, before the test body can change it, so TearDown can
    // put it back.
    int chapters = QLMConstants::NUM_CHAPTERS;
};

TEST_F(StatBarsTest, AppealBarRangesOverTheNextStandardSceneAndNamesWhatIsLeft) {
    // The range starts at the last unlocked cost and ends at the next one. With a highest appeal
    // of 75 the next scene costs 175, so 100 appeal leaves 175 - 100 = 75 to go. Once 175 is
    // reached but not yet unlocked the range stays and the text turns to "Soon". With no next
    // scene to offer, the range collapses to 0..0.
    struct Case {
        const char* name;
        int maxAppeal, appeal, chapters;
        double min, max;
        const char* message;
    } cases[] = {
        {"BetweenTwoScenes", 75, 100, 8, 75, 175, "New fable at 75"},
        {"FromTheFirstScene", 0, 0, 8, 0, 75, "New fable at 75"},
        {"CostReachedBeforeTheUnlock", 75, 175, 8, 75, 175, "Soon"},
        {"NextSceneBeyondThePlayableChapters", 300, 320, 1, 0, 0, "Soon"},
        {"EveryStandardSceneUnlocked", 99999, 99999, 8, 0, 0, "Soon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The chapter limit, the login and the appeal are set before the controller is built,
        // because the expectations read what construction computed, with no refresh in between.
        QLMConstants::NUM_CHAPTERS = c.chapters;
        maxAppeal(c.maxAppeal);
        stats.appealValue = c.appeal;
        TopBarController bar(qlmtest::movieOf(lib, "Strip"));
        ASSERT_NE(bar.enchantmentProgress, nullptr);
        auto& appeal = *bar.enchantmentProgress;
        EXPECT_DOUBLE_EQ(appeal.minValue(), c.min);
        EXPECT_DOUBLE_EQ(appeal.maxValue(), c.max);
        EXPECT_EQ(appeal.nextEnchantmentText()->text(), c.message);
        EXPECT_FLOAT_EQ(appeal.nextEnchantmentText()->alpha(), 1);
        EXPECT_FLOAT_EQ(appeal.progressText()->alpha(), 0) << "only the next-scene message reads";
    }
}

TEST_F(StatBarsTest, AppealBarStepsWithinARangeAndFadesIntoANewOne) {
    maxAppeal(75);
    stats.appealValue = 100;
    TopBarController bar(qlmtest::movieOf(lib, "Strip"));
    auto& appeal = *bar.enchantmentProgress;
    // The range is 75 to 175, so 100 gives (100 - 75) / 100 = 0.25, and 150 below gives 0.75 with
    // 25 left.
    EXPECT_DOUBLE_EQ(appeal.progress(), 0.25);
    stats.appealValue = 150;
    appeal.refresh();
    EXPECT_TRUE(appeal.animating()) << "same range: an animated step";
    EXPECT_EQ(appeal.nextEnchantmentText()->text(), "New fable at 25");
    // The step runs on the frame ticker and is complete after 200 ms. Before that, progress() need
    // not have its final value.
    frames->advance(200);
    EXPECT_DOUBLE_EQ(appeal.progress(), 0.75);
    // Raising the highest appeal to 175 moves the range to 175..300, so at 200 appeal 100 is still
    // required. A step from 0.75 would compare fractions of two different ranges.
    maxAppeal(175);
    stats.appealValue = 200;
    appeal.refresh();
    EXPECT_FALSE(appeal.animating()) << "a new lower end fades instead";
    EXPECT_DOUBLE_EQ(appeal.minValue(), 175);
    EXPECT_DOUBLE_EQ(appeal.maxValue(), 300);
    EXPECT_EQ(appeal.requiredEnchantment(), 100);
}

TEST_F(StatBarsTest, InkNumberAlternatesWithTheRefillCountdownWhileInkIsShort) {
    stats.energyValue = 35;
    // 83 ticks of 1000 ms make the countdown 1:23. The timer runs on the same manual ticker, so it
    // moves when the test advances the frames.
    tarnwick::utils::ExtendedTimer refill(1000, 83, frames.get());
    refill.start();
    stats.timer = &refill;
    TopBarController bar(qlmtest::movieOf(lib, "Strip"));
    ASSERT_NE(bar.energyProgress, nullptr) << "the other spelling of the ink image is found";
    auto& ink = *bar.energyProgress;
    auto& number = *ink.progressText();
    auto& countdown = *ink.timerText();
    EXPECT_EQ(number.text(), "35");
    EXPECT_FLOAT_EQ(countdown.alpha(), 0);
    EXPECT_EQ(countdown.text(), "1:23");
    // The number holds for ten seconds and then fades for one, so 10.5 s is the middle of the
    // fade, with both alphas at 0.5, and 11 s is its end.
    wait(10.5);
    EXPECT_NEAR(number.alpha(), 0.5, 1e-6);
    EXPECT_NEAR(countdown.alpha(), 0.5, 1e-6) << "the countdown is always the opposite";
    wait(0.5);
    EXPECT_FLOAT_EQ(number.alpha(), 0);
    EXPECT_FLOAT_EQ(countdown.alpha(), 1);
    // One tick of the refill timer. The juggler stands still meanwhile, so the text changes
    // without moving the fade.
    frames->advance(1000);
    EXPECT_EQ(countdown.text(), "1:22") << "follows the refill timer's ticks";
    wait(11);
    EXPECT_FLOAT_EQ(number.alpha(), 1) << "faded back after the second wait";
    wait(10.5);
    EXPECT_LT(number.alpha(), 1) << "and the cycle repeats";

    // Ink fills up while a fade is under way. The change must stop the alternation and also put
    // both alphas back, or the number would stay half faded.
    stats.energyValue = 50;
    stats.change(PlayerStats::ENERGY_CHANGE);
    EXPECT_FALSE(ink.alternating());
    EXPECT_FLOAT_EQ(number.alpha(), 1);
    EXPECT_FLOAT_EQ(countdown.alpha(), 0);
    // Longer than a full turn of 22 s (two holds and two fades), so an alternation still running
    // would have shown itself.
    wait(30);
    EXPECT_FLOAT_EQ(number.alpha(), 1) << "full ink stays a number";
}

// The countdown is longer than the number it takes turns with: on every bar of the contents it
// prints inside the stage and ends before the bar's own "+" begins.
TEST_F(StatBarsTest, TheRefillCountdownEndsBeforeTheInkPlus) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "no compiled content";
    pugi::xml_document strings;
    // Replaces the short template from SetUp with a longer text, because the width of the printed
    // countdown is what is measured. The 129 ticks below read 2:09.
    strings.load_string(
        "<Strings context='en-us'><String id='MORE_INK_IN'>More ink in {min}:{sec}</String></Strings>");
    tarnwick::utils::Localization::instance().loadXML(strings);
    stats.energyValue = 35;
    tarnwick::utils::ExtendedTimer refill(1000, 129, frames.get());
    refill.start();
    stats.timer = &refill;
    struct Case {
        const char* library;
        const char* symbol;
        const char *bar, *text, *plus;
    };
    // The bar, its text and its plus button go by different names in the two libraries. The test
    // needs the names for the TopLeft corner; in the strips the controller finds the parts itself.
    const Case cases[] = {
        {"art/ui/GenericUI_atf.zip", "MapUI", "Ink_progress", "InkText", "addEnergy_btn"},
        {"art/ui/GenericUI_atf.zip", "PurchaseUI", "Ink_progress", "InkText", "addEnergy_btn"},
        {"art/ui/IsoHud_atf.zip", "TopLeft", "ProgressBar", "InkText", "AddEnergy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto movie = qlmtest::movieOf(qlmtest::compiledLibrary(c.library), c.symbol);
        ASSERT_TRUE(movie);
        // The movie must be on the stage, since the countdown and the button are both measured in
        // stage coordinates.
        stage.addChild(movie);
        std::unique_ptr<TopBarController> strip;
        std::unique_ptr<qlm::ui::PagesProgressBar> own;
        qlm::ui::PagesProgressBar* ink = nullptr;
        std::shared_ptr<rt::DisplayObject> plus;
        // TopLeft is not a whole strip, so its bar is built directly. In both branches ink is a
        // borrowed pointer into whichever of own or strip was filled, and both live until the end
        // of the iteration.
        if (std::string_view(c.symbol) == "TopLeft") {
            own = std::make_unique<qlm::ui::PagesProgressBar>(movie->getChildByName(c.bar),
                                                              movie->getChildByName(c.text));
            ink = own.get();
            plus = movie->getChildByName(c.plus);
        } else {
            strip = std::make_unique<TopBarController>(movie);
            ink = strip->energyProgress.get();
            ASSERT_TRUE(strip->addEnergyBtn);
            plus = strip->addEnergyBtn->asset();
        }
        ASSERT_TRUE(ink && ink->timerText() && plus);
        auto& countdown = *ink->timerText();
        ASSERT_EQ(countdown.text(), "More ink in 2:09");
        // The countdown starts at alpha 0 while the number has its turn, so it is shown before it
        // is measured.
        countdown.setAlpha(1);
        // The bounds of the text itself are taken, not those of its field, which may be wider than
        // what is printed, and are mapped from the field's coordinates to the stage's.
        rt::Rect printed = countdown.getTransformationMatrix(&stage).transformRect(countdown.textBounds());
        rt::Rect button = plus->getBounds(&stage);
        // An empty rectangle could pass the comparisons below without any text having been laid
        // out.
        ASSERT_GT(printed.width, 0) << "the countdown prints nothing";
        EXPECT_LE(printed.right(), button.left()) << "the countdown runs into the ink's \"+\" ("
                                                  << printed.right() << " > " << button.left() << ")";
        EXPECT_GE(printed.left(), 0);
        EXPECT_LE(printed.right(), stage.stageWidth());
        ink->dispose();
        movie->removeFromParent();
    }
}

TEST_F(StatBarsTest, InkFallFloatsTheSceneCostAndRiseDoesNot) {
    struct Case {
        const char* name;
        long to;
        int floating;
    } cases[] = {{"Fall", 25, 1}, {"Rise", 45, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 35 with a fresh controller, so the direction of the change comes
        // from the case alone: 35 to 25 falls, 35 to 45 rises.
        stats.energyValue = 35;
        TopBarController bar(qlmtest::movieOf(lib, "Strip"));
        auto& ink = *bar.energyProgress;
        auto* parent = dynamic_cast<rt::DisplayObjectContainer*>(bar.asset().get());
        ASSERT_NE(parent, nullptr);
        // The floating cost is added to the strip as an extra child, so the child count shows
        // whether one appeared and when it is gone.
        int before = parent->numChildren();
        stats.energyValue = c.to;
        stats.change(PlayerStats::ENERGY_CHANGE);
        EXPECT_TRUE(ink.animating());
        ASSERT_EQ(parent->numChildren(), before + c.floating);
        if (c.floating) {
            // The newest child is the last one. Its text is the fixed scene cost and is not
            // computed from the difference between the two ink values.
            auto* cost = dynamic_cast<rt::TextField*>(parent->getChildAt(parent->numChildren() - 1).get());
            ASSERT_NE(cost, nullptr);
            EXPECT_EQ(cost->text(), std::to_string(QLMConstants::SCENE_ENERGY_COST));
            float y = cost->y();
            wait(0.5);
            EXPECT_NEAR(cost->y(), y + 25, 1e-3) << "drifts down while fading";
            // Together with the half second before, 1.1 s have passed, enough for the label to
            // have faded and taken itself off the strip.
            wait(0.6);
            EXPECT_EQ(parent->numChildren(), before) << "removed once faded";
        }
        // The bar's own step runs on the frame ticker, which the waits above did not move. Ink is
        // measured against 50, so 25 gives 0.5 and 45 gives 0.9.
        frames->advance(200);
        EXPECT_DOUBLE_EQ(ink.progress(), c.to / 50.0);
        EXPECT_EQ(ink.progressText()->text(), std::to_string(c.to));
    }
}

}  // namespace
