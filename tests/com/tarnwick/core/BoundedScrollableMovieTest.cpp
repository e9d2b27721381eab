/*
 * Drives a scrollable movie with hand-made touches and a manual frame clock, and reads the result
 * from the sprite's position and the recorded events. A touch goes straight to the sprite, the
 * movie moves it and raises scroll events, and ticker steps carry on the coasting after a release.
 * Scroll bars work in both directions: the content places the bar and a dragged bar places the
 * content, with ratio 0 of one matching 1 of the other.
 */
#include "com/tarnwick/core/BoundedScrollableMovie.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/ScrollableMovieEvent.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Touch.h"
#include "runtime/events/TouchEvent.h"

using tarnwick::core::AnimScrollableMovie;
using tarnwick::core::BoundedScrollableMovie;
using tarnwick::core::IScrollBar;
using tarnwick::core::ManualFrameTicker;
using tarnwick::core::ScrollableMovieEvent;
using tarnwick::ui::AnimScrollBar;

namespace {

class FakeBar : public IScrollBar {
public:
    explicit FakeBar(bool horizontal) : _horizontal(horizontal) {}
    bool isHorizontal() const override { return _horizontal; }
    void setScrollPosition(double ratio) override { position = ratio; }
    rt::Subscription onScrollUpdate(std::function<void(double)> listener) override {
        // The payload has to be exactly a double, as any_cast throws for other types, float and
        // int included; drag below sends one.
        return _events.addEventListener(
            "update", [listener](rt::Event& e) { listener(std::any_cast<double>(e.data())); });
    }
    void drag(double ratio) { _events.dispatchEventWith("update", false, ratio); }
    // Starts outside the range from 0 to 1, so a bar that was never placed cannot be taken for one
    // placed at an end.
    double position = -1;

private:
    bool _horizontal;
    rt::EventDispatcher _events;
};

// Listeners capture this, so a rig must stay where it was built. Tests create it before the movie,
// which keeps the ticker alive for as long as the movie points at it.
struct Rig {
    ManualFrameTicker ticker;
    std::shared_ptr<rt::Sprite> movie = std::make_shared<rt::Sprite>();
    std::vector<ScrollableMovieEvent> events;
    rt::SubscriptionBag subs;
    Rig() { movie->addChild(std::make_shared<rt::Quad>(100.f, 100.f)); }
    void listen(AnimScrollableMovie& m) {
        // Events are stored as copies, so they can be read after the dispatch has ended.
        for (auto type : {ScrollableMovieEvent::ON_SCROLL, ScrollableMovieEvent::ON_SCROLL_COMPLETE})
            subs += m.addEventListener(
                type, [this](rt::Event& e) { events.push_back(static_cast<ScrollableMovieEvent&>(e)); });
    }
    void touch(rt::TouchPhase phase, float x, float y) {
        // The id is 1 in every call, so began, moved and ended describe the same finger.
        rt::TouchEvent event({rt::Touch(1, phase, {x, y}, {x, y}, movie.get())});
        movie->dispatchEvent(event);
    }
    int count(std::string_view type) const {
        int n = 0;
        for (auto& e : events) n += e.type() == type;
        return n;
    }
};

}  // namespace

TEST(BoundedScrollableMovie, AFastFlickIsCappedAndCoastsOneStepAFrame) {
    Rig rig;
    BoundedScrollableMovie movie(rig.movie, true, &rig.ticker);
    movie.setYScrollingEnabled(false);
    rig.listen(movie);
    rig.touch(rt::TouchPhase::Began, 0, 0);
    rig.ticker.advance(10);
    rig.touch(rt::TouchPhase::Moved, 50, 30);  // 50 px in one step: far above the cap
    // The coasting step is capped at 10 and then loses 0.5 a frame. x is 100 on release, 110 after
    // the step that runs at once, then 119.5, and so on up to 205.
    rig.touch(rt::TouchPhase::Ended, 100, 60);
    EXPECT_FLOAT_EQ(rig.movie->y(), 0) << "y moved with y scrolling off";
    float released = rig.movie->x() - 10;  // the first coasting step ran at once
    EXPECT_FLOAT_EQ(released, 100);
    // Nineteen ticks finish the 20 steps; the spare ones must add no further movement or steps.
    for (int i = 0; i < 40; ++i) rig.ticker.advance(16);
    EXPECT_FLOAT_EQ(rig.movie->x(), 100 + 105) << "10 + 9.5 + ... + 0.5";
    EXPECT_EQ(rig.count(ScrollableMovieEvent::ON_SCROLL), 1 + 20 + 1) << "drag move, 20 steps, resting event";
    EXPECT_FALSE(movie.isCoasting());
}

TEST(BoundedScrollableMovie, ReleasesWithoutInertiaOrWithoutABeginningDoNotCoast) {
    Rig rig;
    BoundedScrollableMovie movie(rig.movie, false, &rig.ticker);
    rig.listen(movie);
    rig.touch(rt::TouchPhase::Ended, 40, 40);  // a stray release
    EXPECT_TRUE(rig.events.empty());
    rig.touch(rt::TouchPhase::Began, 0, 0);
    rig.ticker.advance(10);
    rig.touch(rt::TouchPhase::Moved, 20, 0);
    rig.touch(rt::TouchPhase::Ended, 30, 0);
    for (int i = 0; i < 5; ++i) rig.ticker.advance(16);
    EXPECT_FLOAT_EQ(rig.movie->x(), 30);
    ASSERT_FALSE(rig.events.empty());
    EXPECT_EQ(rig.events.back().type(), ScrollableMovieEvent::ON_SCROLL_COMPLETE);
}

TEST(BoundedScrollableMovie, BoundsClampBeforeListenersAndTheBarRunsOpposite) {
    Rig rig;
    BoundedScrollableMovie movie(rig.movie, false, &rig.ticker);
    movie.minY = 0;
    movie.maxY = 900;
    rig.listen(movie);
    rig.touch(rt::TouchPhase::Began, 0, 500);
    rig.touch(rt::TouchPhase::Moved, 0, 300);  // drag up by 200: above the bound
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_FLOAT_EQ(rig.events[0].position().y, -200) << "the event carries the position it was raised with";
    EXPECT_FLOAT_EQ(rig.movie->y(), 0) << "listeners must see the clamped movie";

    auto vertical = std::make_shared<FakeBar>(false);
    movie.setScrollBar(vertical);
    EXPECT_DOUBLE_EQ(vertical->position, 1) << "ratio 0 of the content is bar position 1";
    // Bar 0.25 means content ratio 0.75, and 0.75 of the 900 range is 675.
    vertical->drag(0.25);
    EXPECT_FLOAT_EQ(rig.movie->y(), 675);
    movie.setYRatio(0.5);
    movie.resetScrollBarPosition();
    EXPECT_DOUBLE_EQ(vertical->position, 0.5);
    movie.setScrollBar(nullptr);
    EXPECT_EQ(movie.scrollBar(), vertical) << "a null bar is ignored";

    Rig other;
    BoundedScrollableMovie wide(other.movie, false, &other.ticker);
    wide.minX = 10;
    wide.maxX = 110;
    // With a minimum other than 0 the ratio must be taken within the range: (10 - 10) / (110 - 10)
    // is 0, so the bar goes to 1. Plain x / maxX would give about 0.09 and put it near 0.91.
    other.movie->setX(10);
    auto horizontal = std::make_shared<FakeBar>(true);
    wide.setScrollBar(horizontal);
    EXPECT_DOUBLE_EQ(horizontal->position, 1);
}

TEST(BoundedScrollableMovie, FollowsTheToolkitBarOnlyWhileItsOwnerKeepsIt) {
    Rig rig;
    BoundedScrollableMovie movie(rig.movie, false, &rig.ticker);
    movie.minY = 0;
    movie.maxY = 200;
    auto parent = std::make_shared<rt::Sprite>();
    auto thumb = std::make_shared<rt::Quad>(10.f, 10.f);
    parent->addChild(thumb);
    auto bar = std::make_shared<AnimScrollBar>(thumb, 0, 100);
    movie.setScrollBar(bar);
    EXPECT_FLOAT_EQ(thumb->y(), 100) << "content at its start puts the bar at its end";
    rig.touch(rt::TouchPhase::Began, 0, 0);
    // 100 of 200 is ratio 0.5, which puts the thumb halfway along its travel of 0 to 100. The drag
    // is not ended, so the later moves count from the same start and y equals the touch's y.
    rig.touch(rt::TouchPhase::Moved, 0, 100);
    EXPECT_FLOAT_EQ(thumb->y(), 50) << "the thumb follows the content";

    bar->dispose();
    rig.touch(rt::TouchPhase::Moved, 0, 150);  // a disposed bar ignores placements
    EXPECT_FLOAT_EQ(rig.movie->y(), 150);
    // Drops the test's own share. That scrollBar() then gives null shows the movie holds none
    // itself.
    bar.reset();
    EXPECT_EQ(movie.scrollBar(), nullptr) << "the movie must not keep the bar alive";
    rig.touch(rt::TouchPhase::Moved, 0, 180);  // and does not reach for the freed one
    movie.resetScrollBarPosition();
    EXPECT_FLOAT_EQ(rig.movie->y(), 180);
}
