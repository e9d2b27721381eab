/*
 * Checks the progress ring of a map button: the angle worked out from appeal and unlock costs, and
 * the two meters that draw it, one for each half turn. The fixture builds a button on the sample
 * art, stands its meters at a chosen angle, calls rotateMeters and lets time pass before it reads
 * them. Angles are in radians, and a meter's rotation goes from 0 to -PI as its half fills. Meter
 * one is hidden once the ring reaches PI, so its rotation counts only below that.
 */
#include "qlm/iso/RealmMapButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/HudFixture.h"
#include "qlm/iso/IsoHUDBar.h"
#include "qlm/iso/IsoHUDEvent.h"

namespace qlm::iso {
namespace {

constexpr double PI = std::numbers::pi;

// The angle is the share of the gap between the two costs: 200 between 100 and 300 is one half, so
// PI. Outside the gap it stops at 0 or 2 * PI. Without a next scene, or with equal costs, where
// the gap to divide by is zero, the ring has to be full.
TEST(RealmMapButtonRing, TheAngleFillsFromTheLastUnlockToTheNextScene) {
    const struct {
        const char* name;
        double appeal, last;
        std::optional<double> next;
        double angle;
    } cases[] = {
        {"at the last unlock", 100, 100, 300, 0},
        {"below it", 50, 100, 300, 0},
        {"half way", 200, 100, 300, PI},
        {"at the next scene", 300, 100, 300, 2 * PI},
        {"above it", 900, 100, 300, 2 * PI},
        {"no scene left to unlock", 150, 100, std::nullopt, 2 * PI},
        {"two scenes at one cost", 150, 100, 100, 2 * PI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double angle = RealmMapButton::ringAngle(c.appeal, c.last, c.next);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.angle, 1e-9);
    }
}

class RealmMapButtonTest : public qlmtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Leaves button empty when the content is absent, which is why TearDown tests it before
        // disposing.
        if (contentMissing) return;
        art = IsoHUDBar::art("HudMapBtn");
        holder = std::make_shared<rt::Sprite>();
        holder->addChild(art);
        layer->addChild(holder);
    }
    void TearDown() override {
        if (button) button->dispose();
        button.reset();
        HudFixture::TearDown();
    }
    // Six seconds outlast the slower mode too, whose 2.5 s delay and 2 s turn end after 4.5 s. A
    // shorter wait would let that first turn overlap the one under test.
    void make(bool clickable, std::string_view mode) {
        button = std::make_unique<RealmMapButton>(art, clickable, std::string(mode));
        holder->addChild(button->asset());
        seconds(6);  // the first refresh's turn ends
    }
    // The meters as they stand for a ring at angle c.
    void standAt(double c) {
        // At 1.5 * PI meter one is hidden at -PI and meter two stands at -0.5 * PI; at 0.5 * PI
        // meter one shows -0.5 * PI and meter two rests at 0. currentRotation is set with them so
        // that the button's own angle agrees with what its meters show.
        auto* one = button->firstEnchantMeter();
        auto* two = button->secondEnchantMeter();
        one->setVisible(c < PI);
        one->setRotation(static_cast<float>(-std::min(c, PI)));
        two->setRotation(static_cast<float>(c < PI ? 0 : PI - c));
        button->currentRotation = c;
    }

    std::shared_ptr<rt::DisplayObject> art;
    std::shared_ptr<rt::Sprite> holder;
    std::unique_ptr<RealmMapButton> button;
};

// The two seconds are shared by the distance in each half: 0.8 * PI to 1.2 * PI covers 0.2 * PI on
// either side, so 1 s each, while PI to 0.5 * PI lies wholly in the first half and gives it both
// seconds. The event's direction matters as well: the same two angles can mean a fall or a rise
// that runs through the full ring and starts again.
TEST_F(RealmMapButtonTest, MetersTurnTowardTheNewFillSplittingTheTwoSeconds) {
    make(false, RealmMapButton::FAST_LOAD);
    const struct {
        const char* name;
        double from, to;
        int change;  // +1 a rise, -1 a fall, 0 no event
        double firstTime, secondTime;
        float meterOne, meterTwo;  // meter one's turn matters only while it is shown
        bool oneVisible;
    } cases[] = {
        {"empty to half", 0, PI, 0, 0, 0, -PI, 0, false},
        {"empty to full", 0, 2 * PI, +1, 1, 1, -PI, -PI, false},
        {"across the half", 0.8 * PI, 1.2 * PI, +1, 1, 1, -PI, -0.2f * PI, false},
        {"within the second half", 1.5 * PI, 1.8 * PI, +1, 1, 1, -PI, -0.8f * PI, false},
        {"back below the half", 1.5 * PI, 0.5 * PI, -1, 1, 1, -0.5f * PI, 0, true},
        {"round past the next scene", 1.5 * PI, 0.5 * PI, +1, 1, 1, -0.5f * PI, 0, true},
        {"from the half down", PI, 0.5 * PI, -1, 2, 0, -0.5f * PI, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standAt(c.from);
        // Cleared so that times left by the row before cannot pass for this row's.
        button->firstTime = button->secondTime = 0;
        events::UserStatChangeEvent change(events::UserStatChangeEvent::APPEAL_CHANGE, 10, 10 + c.change);
        button->rotateMeters(c.to, c.change ? &change : nullptr);
        // The times are compared only for turns that cross the half or start on it and go down.
        if ((c.from < PI && c.to > PI) || (c.from >= PI && c.to < PI)) {
            EXPECT_NEAR(button->firstTime, c.firstTime, 1e-9);
            EXPECT_NEAR(button->secondTime, c.secondTime, 1e-9);
        }
        // Start delay, then the whole turn, then a margin, so the meters are read at rest.
        seconds(0.2 + 2 + 2.1);
        EXPECT_EQ(button->firstEnchantMeter()->visible(), c.oneVisible);
        if (c.oneVisible) {
            EXPECT_NEAR(button->firstEnchantMeter()->rotation(), c.meterOne, 1e-3);
        }
        EXPECT_NEAR(button->secondEnchantMeter()->rotation(), c.meterTwo, 1e-3);
    }
}

TEST_F(RealmMapButtonTest, MeterOneReachesTheHalfAtItsShareOfTheTimeThenMeterTwoTakesOver) {
    make(false, RealmMapButton::FAST_LOAD);
    standAt(0.8 * PI);
    events::UserStatChangeEvent rise(events::UserStatChangeEvent::APPEAL_CHANGE, 10, 20);
    button->rotateMeters(1.2 * PI, &rise);
    // 0.02 s before meter one's share ends; the next 0.1 s carries the clock past that point, and
    // 0.5 s more leaves meter two partway through its own second.
    seconds(0.2 + 0.98);
    EXPECT_TRUE(button->firstEnchantMeter()->visible());
    EXPECT_NEAR(button->secondEnchantMeter()->rotation(), 0, 1e-6) << "meter two waits for meter one";
    seconds(0.1);
    EXPECT_FALSE(button->firstEnchantMeter()->visible()) << "meter one ends at the half after 1 s";
    seconds(0.5);
    EXPECT_LT(button->secondEnchantMeter()->rotation(), -0.01);
    EXPECT_GT(button->secondEnchantMeter()->rotation(), -0.2 * PI);
}

TEST_F(RealmMapButtonTest, TheStartDelayIsShortForTheBottomBarAndLongForTheBuildBar) {
    for (auto [mode, delay] :
         {std::pair{RealmMapButton::FAST_LOAD, 0.2}, std::pair{RealmMapButton::SLOW_LOAD, 2.5}}) {
        SCOPED_TRACE(std::string(mode));
        // Each mode needs a new button on new art, so the old one is disposed and the holder
        // emptied first.
        if (button) button->dispose();
        holder->removeChildren(0, -1, false);
        art = IsoHUDBar::art("HudMapBtn");
        holder->addChild(art);
        make(false, mode);
        EXPECT_DOUBLE_EQ(button->rotateDelay, delay);
        standAt(0);
        button->rotateMeters(0.5 * PI);
        // Stops 0.05 s short of the delay, when nothing may have moved; the 0.2 s that follow end
        // 0.15 s into the turn.
        seconds(delay - 0.05);
        EXPECT_NEAR(button->firstEnchantMeter()->rotation(), 0, 1e-6);
        seconds(0.2);
        EXPECT_LT(button->firstEnchantMeter()->rotation(), 0);
    }
}

TEST_F(RealmMapButtonTest, AClickableButtonRaisesTheRealmsClickForTheRoot) {
    for (bool clickable : {true, false}) {
        SCOPED_TRACE(clickable ? "clickable" : "not clickable");
        if (button) button->dispose();
        holder->removeChildren(0, -1, false);
        art = IsoHUDBar::art("HudMapBtn");
        holder->addChild(art);
        make(clickable, RealmMapButton::FAST_LOAD);
        int heard = 0;
        // The listener sits on the layer, above the holder, so the click counts only if its event
        // gets that far. heard starts at 0 for each button.
        auto sub = layer->addEventListener(IsoHUDEvent::REALMS_CLICK, [&](rt::Event&) { ++heard; });
        click(button->realmsBtn());
        EXPECT_EQ(heard, clickable ? 1 : 0);
    }
}

TEST_F(RealmMapButtonTest, AnAppealChangeTurnsTheRingToTheNewAppeal) {
    make(false, RealmMapButton::FAST_LOAD);
    auto& users = model::UserManager::instance();
    int before = users.user()->curAppeal;
    // The user's appeal is raised before the event goes out, so the record and the event tell the
    // button the same figure.
    users.user()->curAppeal = before + 1000000;
    events::UserStatChangeEvent rise(events::UserStatChangeEvent::APPEAL_CHANGE, before, before + 1000000);
    users.dispatchEvent(rise);
    // No time passes after the event: currentRotation holds the target at once, ahead of the
    // meters' turn.
    EXPECT_NEAR(button->currentRotation, 2 * PI, 1e-9) << "far above the next scene: a full ring";
    EXPECT_TRUE(button->increased);
    EXPECT_NEAR(button->ratio, 1, 1e-9);
}

}  // namespace
}  // namespace qlm::iso
