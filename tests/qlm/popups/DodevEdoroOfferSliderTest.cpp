// The sponsored-offer slider on the manual clock, over the offer manager with handler doubles (an
// offer ready or not): its slides, its 30 s on screen, the watch on the native release only, one
// exit whatever comes first; and the reward popup's two buttons.

#include "qlm/popups/DodevEdoroOfferSlider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/halcyra/platform/offers/DefaultOfferManager.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/analytics/Tracker.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/popups/DodevedoroRewardPopup.h"
#include "qlm/popups/GenericPopupScreens.h"
#include "qlm/ui/QLMButton.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/Screenshots.h"

namespace {

using qlm::popups::DodevEdoroOfferSlider;
using qlm::popups::DodevedoroRewardPopup;

// An offer handler whose offer is ready or not; it records what it launched.
class OfferDouble : public halcyra::platform::IOfferHandler {
public:
    OfferDouble(bool ready, double weight) : ready(ready), _weight(weight) {}
    void initialize() override {}
    bool callForPromo() override { return true; }
    bool isPromoReady() const override { return ready; }
    double weight() const override { return _weight; }
    void setWeight(double w) override { _weight = w; }
    std::string name() const override { return "double"; }
    void launchPromo(const std::optional<std::string>& metadata) override {
        // A launch without metadata is recorded as an empty text, so the length of the list still
        // counts the launches.
        launched.push_back(metadata.value_or(""));
    }
    void badPromo(const std::string&) override {}
    std::string offerHandlerName() override { return "double"; }
    bool isShowing() const override { return false; }

    bool ready;
    std::vector<std::string> launched;

private:
    double _weight;
};

// Collects the action name of each tracked event and skips events that carry none. The value is
// read as a string, so an action of another type would throw.
class ShownTracker : public tarnwick::analytics::Tracker {
public:
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        auto action = e.find("action");
        if (action != e.end()) actions.push_back(std::get<std::string>(action->second.base()));
    }
    std::vector<std::string> actions;
};

// Holds the slider with everything it works on: two offers of different weight, a tracker, a
// parent sprite and the manual clock. The slider's movie is kept in a pointer of its own, so a
// test can still ask about it after the slider has let go of it.
class DodevEdoroOfferSliderTest : public qlmtest::GenericPopupScreens {
protected:
    void SetUp() override {
        GenericPopupScreens::SetUp();
        if (IsSkipped()) return;
        // The shared pointer has no owner behind it and will not delete the ticker, which belongs
        // to the fixture. TearDown must therefore unset it before the fixture goes, or the global
        // would point at a dead object.
        tarnwick::core::FrameTicker::setCurrent(
            std::shared_ptr<tarnwick::core::FrameTicker>(std::shared_ptr<void>(), &ticker));
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        offers.addOfferHandler(light, "light");
        offers.addOfferHandler(heavy, "heavy");
        hud = std::make_shared<rt::Sprite>();
        stage.addChild(hud);
    }
    void TearDown() override {
        // The slider goes first, while the ticker it runs on is still the current one.
        slider.reset();
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        GenericPopupScreens::TearDown();
    }
    void make() {
        // The new slider is built before the assignment destroys the one it replaces, so in a loop
        // of cases two exist for a moment.
        slider = std::make_unique<DodevEdoroOfferSlider>(&offers);
        hud->addChild(slider->asset());
        movie = slider->asset();
        elapsed = 0;
    }
    // The clock and the animations on to `ms` after the making.
    void at(double ms) {
        // Steps of 10 ms stop at or before the target, so at(29990) ends exactly one step short of
        // 30 s. The time is absolute, and a target already passed does nothing.
        while (elapsed + 10 <= ms) {
            ticker.advance(10);
            // Timers run on the ticker and movie frames on the stage, so both advance by the same
            // 10 ms.
            stage.advanceFrame(0.01, nullptr);
            elapsed += 10;
        }
    }
    // A tap on the watch button that the window also reports as a native release.
    void watch() {
        auto* button = slider->watchButton()->asset().get();
        auto box = button->getBounds(&stage);
        touch.began({box.x + box.width / 2, box.y + box.height / 2});
        // The native release comes between press and end of the touch, while the button is still
        // held; this is the signal that starts the offer.
        tarnwick::ui::AnimButton::nativePointerReleased();
        touch.ended({box.x + box.width / 2, box.y + box.height / 2});
    }
    // Leaving the display list is what counts as gone; the movie itself stays alive through the
    // fixture's pointer.
    bool gone() const { return movie->parent() == nullptr; }

    halcyra::platform::DefaultOfferManager offers;
    std::shared_ptr<OfferDouble> light = std::make_shared<OfferDouble>(true, 1),
                                 heavy = std::make_shared<OfferDouble>(true, 5);
    std::shared_ptr<ShownTracker> tracker = std::make_shared<ShownTracker>();
    std::shared_ptr<rt::Sprite> hud;
    std::unique_ptr<DodevEdoroOfferSlider> slider;
    std::shared_ptr<rt::DisplayObject> movie;
    double elapsed = 0;
};

// The whole life of a slider nobody touches: 2 s to slide in, in place until 30 s, 2 s to slide
// out. The checks lie just before and just after each of these marks.
TEST_F(DodevEdoroOfferSliderTest, AnUntouchedSliderStaysThirtySecondsAndLeaves) {
    make();
    EXPECT_FLOAT_EQ(movie->x(), DodevEdoroOfferSlider::OUT_X);
    EXPECT_FLOAT_EQ(movie->y(), DodevEdoroOfferSlider::Y);
    at(1000);
    EXPECT_LT(movie->x(), DodevEdoroOfferSlider::OUT_X);
    EXPECT_GT(movie->x(), DodevEdoroOfferSlider::IN_X);
    at(2000);
    EXPECT_FLOAT_EQ(movie->x(), DodevEdoroOfferSlider::IN_X) << "fully in at 2 s";
    // This is the last step before the 30-second mark, so the slider must still stand fully in.
    at(29990);
    EXPECT_FALSE(slider->leaving());
    EXPECT_FLOAT_EQ(movie->x(), DodevEdoroOfferSlider::IN_X);
    at(30100);
    EXPECT_TRUE(slider->leaving());
    EXPECT_GT(movie->x(), DodevEdoroOfferSlider::IN_X);
    at(31900);
    EXPECT_FALSE(gone());
    at(32100);
    EXPECT_TRUE(gone()) << "gone at 32 s";
    EXPECT_TRUE(slider->released());
    EXPECT_TRUE(light->launched.empty());
    EXPECT_TRUE(heavy->launched.empty());
}

// Of the ready offers the heavier one is launched, weight 5 before weight 1. The exit starts at
// the watch and takes 2 s, so a watch at 10 s is gone by 12.1 s.
TEST_F(DodevEdoroOfferSliderTest, AWatchLaunchesTheBestReadyOfferAndLeavesOnce) {
    struct Case {
        const char* name;
        double watchAt;
        bool heavyReady, lightReady;
        double goneBy;
    };
    // In the last row the slide out runs from 29 s to 31 s, across the 30-second mark, which must
    // not start a second exit.
    const Case cases[] = {
        {"at 10 s", 10000, true, true, 12100},
        {"the heavier offer not ready", 10000, false, true, 12100},
        {"no offer ready", 10000, false, false, 12100},
        {"in the last two seconds", 29000, true, true, 31100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heavy->ready = c.heavyReady;
        light->ready = c.lightReady;
        // The doubles and the tracker are shared by the rows, so their records are emptied before
        // each one.
        heavy->launched.clear();
        light->launched.clear();
        tracker->actions.clear();
        make();
        at(c.watchAt);
        watch();
        EXPECT_TRUE(slider->leaving());
        EXPECT_EQ(heavy->launched,
                  c.heavyReady ? std::vector<std::string>{"Energy"} : std::vector<std::string>{});
        EXPECT_EQ(light->launched, !c.heavyReady && c.lightReady ? std::vector<std::string>{"Energy"}
                                                                 : std::vector<std::string>{});
        // The action is tracked once in each row, even where no offer was ready to launch.
        EXPECT_EQ(tracker->actions, std::vector<std::string>{"Incentivized Ad Shown"});
        at(c.goneBy);
        EXPECT_TRUE(gone());
        // This runs past 30 s and the 2 s slide after it, where a leftover timer would track a
        // second exit.
        at(35000);
        EXPECT_TRUE(gone());
        EXPECT_EQ(tracker->actions.size(), 1u) << "one exit, nothing at the 30-second mark";
    }
}

// The button's click event is sent without a native release. The slider listens for the release
// alone, so the offer must neither launch nor leave.
TEST_F(DodevEdoroOfferSliderTest, AnOrdinaryClickDoesNothing) {
    make();
    at(5000);
    slider->watchButton()->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    EXPECT_FALSE(slider->leaving());
    EXPECT_TRUE(heavy->launched.empty());
    EXPECT_TRUE(tracker->actions.empty());
}

TEST_F(DodevEdoroOfferSliderTest, TheRewardPopupClosesOnEitherButton) {
    for (bool collect : {true, false}) {
        SCOPED_TRACE(collect ? "collect" : "close");
        auto popup = std::make_shared<DodevedoroRewardPopup>();
        EXPECT_EQ(popup->bodyText()->text(),
                  tarnwick::utils::Localization::instance().getString("DODEVEDORO_REWARD_BODY"));
        EXPECT_EQ(popup->collectText()->text(),
                  tarnwick::utils::Localization::instance().getString("CONTINUE"));
        qlm::ui::QLMPopupManager::instance().showPopup(popup);
        click(collect ? *popup->collectButton() : *popup->closeButton());
        EXPECT_TRUE(popup->closed());
        // The close gets a second to finish before the next popup is shown.
        seconds(1);
    }
}

// The root's step after a watched offer: only a granted token naming an ink pack gives the ink and
// the thanks. The server pours the pack in as it redeems the token, so the model takes the ink it
// reports and uses no bottle (the server holds none to use).
TEST_F(DodevEdoroOfferSliderTest, ARedeemedTokenOfAnInkPackUsesItAndThanksThePlayer) {
    struct Case {
        const char* name;
        const char* code;
        const char* item;  // named in the answer; "" for none
        bool thanked;
    };
    const Case cases[] = {
        {"an ink pack", "NONE", "Energy10", true},
        {"refused", "TOKEN_NOT_VALID", "Energy10", false},
        {"another item", "NONE", "swapperHint", false},
        {"no item", "NONE", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh player with 3 ink, so an unchanged model can be told from
        // one that took the answer.
        login(fixturePlayer(150, 1000, 20, 3));
        auto answer = qlmtest::FakeRemoteEndpoint::status(c.code);
        if (*c.item) {
            qlm::persist::RemoteItem item;
            item.internalId = c.item;
            item.type = c.item == std::string("Energy10") ? "NGS" : "POW";
            answer.set("data1", rt::toValue(item));
        }
        // Refused answers report 13 as well, so a player who stays at 3 shows that the model took
        // the number only along with a granted ink pack.
        answer.set("energy", 13);
        remote.answer("redeemToken2", answer);
        std::vector<std::shared_ptr<DodevedoroRewardPopup>> shown;
        DodevedoroRewardPopup::redeemOfferToken("token-7", [&](auto popup) { shown.push_back(popup); });
        settle();
        ASSERT_GE(remote.sent.size(), 1u);
        EXPECT_EQ(remote.sent[0].name, "redeemToken2");
        EXPECT_EQ(remote.sent[0].args.at(0).toString(), "token-7");
        EXPECT_EQ(shown.size(), c.thanked ? 1u : 0u);
        EXPECT_EQ(remote.sentCount("consumeItem"), 0u);
        EXPECT_EQ(qlm::model::UserManager::instance().user()->energy(), c.thanked ? 13 : 3);
        EXPECT_EQ(qlm::model::UserManager::instance().user()->getUserItemByName("Energy10"), nullptr)
            << "a bottle the server does not hold";
        // These popups were handed to the callback and not shown by a manager, so the test
        // disposes of them itself.
        for (auto& p : shown) p->dispose();
        // The next row reads sent[0], which has to be its own request.
        remote.sent.clear();
    }
}

TEST_F(DodevEdoroOfferSliderTest, ScreenshotShowsTheSliderInWithItsButtonAndNothingBeside) {
    make();
    // The slider's place is relative to its parent, so moving the parent to 800 brings the slid-in
    // movie to the stage's right-hand part.
    hud->setX(800);
    at(2000);
    auto backend = rt::SdlRenderBackend::headless();
    qlmtest::writeScreenshot(stage, *backend, "sponsored-offer-slider", 1);
    rt::Bitmap picture = backend->readPixels();
    rt::Rect shown = movie->getBounds(&stage);
    EXPECT_GT(shown.width, 0);
    EXPECT_LE(shown.right(), stage.stageWidth() + 0.5f) << "fully in at 2 s";
    EXPECT_GT(qlmtest::coloursIn(picture, shown), 8) << "the slider is drawn";
    EXPECT_GT(qlmtest::coloursIn(picture, slider->watchButton()->asset()->getBounds(&stage)), 4)
        << "its watch button is drawn";
    // The strip runs from the left edge to a pixel short of the slider and is at least 1 wide; a
    // single colour in it means bare background.
    EXPECT_LE(qlmtest::coloursIn(picture, rt::Rect{0, 0, std::max(shown.x - 1, 1.f), 200}), 1)
        << "nothing is drawn beside it";
    // The stage outlives the backend, a local of this test, so it must let go of its painter
    // before the backend is destroyed.
    stage.releasePainter();
}

}  // namespace
