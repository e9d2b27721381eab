/*
 * Drives Movie through its timeline and checks the display tree, tweened values, labels and
 * playback state after each move. Movies come from a library built out of the sample archive, or
 * from the sample plus hand-made movies when a test needs special keyframes. Time enters through
 * advanceTime(), in steps of one frame unless a test is about uneven or long steps, while the goto
 * calls jump to a frame directly. Label listeners both record what was passed and, in some tests,
 * stop, move, dispose or release the movie while it is still inside the call that raised the
 * event.
 */
#include "runtime/anim/Movie.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/anim/Library.h"
#include "runtime/anim/SampleLibrary.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "runtime/tween/Juggler.h"

using namespace rt::anim;

namespace {

// Frame rate 10: one frame is 0.1 s.
constexpr double FRAME = 0.1;

std::shared_ptr<Library> sample() {
    return Library::fromBytes(fixtures::sampleArchiveBytes());
}

// A library with the sample's textures and the given movies.
std::shared_ptr<Library> libraryWith(std::vector<MovieModel> movies) {
    // Starting from the sample lets the added movies refer to "Dot", "Bar" and "Button". Their own
    // names must differ from the sample's, because a movie defined twice is rejected.
    LibraryModel lib = fixtures::sampleLibrary();
    for (auto& m : movies) lib.movies.push_back(std::move(m));
    return Library::fromBytes(fixtures::archiveBytes(std::move(lib)));
}

// createMovie() returns an image for a texture symbol, so the cast can give null. Throwing here
// lets the tests use the result without checking it.
std::shared_ptr<Movie> movieOf(const std::shared_ptr<Library>& lib, std::string_view symbol) {
    auto movie = std::dynamic_pointer_cast<Movie>(lib->createMovie(symbol));
    if (!movie) throw std::logic_error("fixture: not a movie symbol");
    return movie;
}

// A keyframe at (0, 0) showing "Dot", with tweening on and no ease unless a test changes it. Pass
// std::nullopt for a keyframe without a symbol.
KeyframeModel key(int index, int duration, std::optional<std::string> ref = "Dot") {
    KeyframeModel k;
    k.index = index;
    k.duration = duration;
    k.ref = std::move(ref);
    return k;
}

// Collects label and frame pairs in the order they are raised. The listener holds this object's
// address, so a log must stay where it was constructed while it listens.
struct LabelLog {
    std::vector<std::pair<std::string, int>> seen;
    // Declared after "seen", so it is set up once the list exists and destroyed before the list
    // is.
    rt::Subscription sub;
    explicit LabelLog(Movie& movie)
        : sub(movie.addEventListener(Movie::LABEL_PASSED, [this](rt::Event& e) {
              auto& l = static_cast<MovieLabelEvent&>(e);
              seen.emplace_back(l.label(), l.frame());
          })) {}
};

std::vector<std::string> childNames(const rt::DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (const auto& child : c.children()) names.push_back(child->name());
    return names;
}

}  // namespace

TEST(Movie, ChildrenAreTheLayersInOrderNamedByLayer) {
    auto lib = sample();
    auto button = movieOf(lib, "Button");
    EXPECT_EQ(button->name(), "Button");
    EXPECT_EQ(childNames(*button), (std::vector<std::string>{"face", "shade"}));
    EXPECT_TRUE(button->getChildByName("face")->is<rt::Image>());
    // A keyframe without a symbol shows an empty container.
    auto shade = button->getChildByName("shade");
    EXPECT_TRUE(shade->is<rt::Sprite>());
    EXPECT_FALSE(shade->visible());
    EXPECT_FLOAT_EQ(shade->pivotX(), 3);
    EXPECT_FLOAT_EQ(shade->pivotY(), 4);
    // Both layers end at frame 8: "face" with 4 + 4 frames and "shade" with a single keyframe of
    // 8.
    EXPECT_EQ(button->numFrames(), 8);
    EXPECT_EQ(button->frameRate(), 10);

    auto screen = movieOf(lib, "Screen");
    auto nested = std::dynamic_pointer_cast<Movie>(screen->getChildByName("Ok_link_Close_btn"));
    ASSERT_NE(nested, nullptr);
    // The child's name comes from its layer, while symbol() still tells which movie it was made
    // from.
    EXPECT_EQ(nested->symbol(), "Button");
    EXPECT_EQ(childNames(*nested), (std::vector<std::string>{"face", "shade"}));
    EXPECT_NEAR(nested->skewX(), 0.1, 1e-6);
}

TEST(Movie, TweenedKeyframesInterpolateAtEachFrame) {
    auto button = movieOf(sample(), "Button");
    struct Row {
        int frame;
        float x, y, scale, alpha;
    };
    // Keyframe 0 (frames 0-3) at (0, 0) tweens linearly to keyframe 1 at frame 4: (40, 20),
    // scale 2, alpha 0.5, which holds to the end.
    const Row rows[] = {{0, 0, 0, 1, 1},          {1, 10, 5, 1.25f, 0.875f},
                        {2, 20, 10, 1.5f, 0.75f}, {3, 30, 15, 1.75f, 0.625f},
                        {4, 40, 20, 2, 0.5f},     {7, 40, 20, 2, 0.5f}};
    // Fetched once for all rows: both keyframes show "Dot", so the layer keeps the same child
    // throughout.
    auto face = button->getChildByName("face");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        button->gotoAndStop(row.frame);
        EXPECT_FLOAT_EQ(face->x(), row.x);
        EXPECT_FLOAT_EQ(face->y(), row.y);
        EXPECT_FLOAT_EQ(face->scaleX(), row.scale);
        EXPECT_FLOAT_EQ(face->scaleY(), row.scale);
        EXPECT_FLOAT_EQ(face->alpha(), row.alpha);
        // The texture's origin stays the registration point.
        EXPECT_FLOAT_EQ(face->pivotX(), 4);
    }
}

// With t = 1/4 at frame 1, ease 1 gives 0.25 + 0.25 x 0.75 = 0.4375, so x is 17.5; ease -1 gives
// 0.0625, so x is 2.5. Without tweening the ease is ignored and x stays 0 until the next keyframe.
TEST(Movie, EaseShapesTheTweenAndUntweenedKeyframesHold) {
    struct Row {
        const char* name;
        double ease;
        bool tweened;
        float xAtFrame1, xAtFrame2;
    };
    // Four frames from x 0 to x 40; t' = t + ease t (1 - t).
    const Row rows[] = {{"linear", 0, true, 10, 20},
                        {"ease out", 1, true, 17.5f, 30},
                        {"ease in", -1, true, 2.5f, 10},
                        {"half out", 0.5, true, 13.75f, 25},
                        {"not tweened", 1, false, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MovieModel m{"M", {}};
        // The second keyframe lasts one frame and serves as the tween's target; without one the
        // first would hold its values.
        LayerModel l{"l", false, {key(0, 4), key(4, 1)}};
        l.keyframes[0].ease = row.ease;
        l.keyframes[0].tweened = row.tweened;
        l.keyframes[1].loc = {40, 0};
        m.layers = {l};
        auto movie = movieOf(libraryWith({m}), "M");
        auto child = movie->getChildByName("l");
        movie->gotoAndStop(1);
        EXPECT_FLOAT_EQ(child->x(), row.xAtFrame1);
        movie->gotoAndStop(2);
        EXPECT_FLOAT_EQ(child->x(), row.xAtFrame2);
        movie->gotoAndStop(4);
        EXPECT_FLOAT_EQ(child->x(), 40);
    }
}

TEST(Movie, SkewTweensTheShortWayRound) {
    MovieModel m{"M", {}};
    LayerModel l{"l", false, {key(0, 2), key(2, 1)}};
    l.keyframes[0].skew = {3.0, 3.0};    // just under pi
    l.keyframes[1].skew = {-3.0, -3.0};  // just over -pi: 0.28 rad away, not 6
    m.layers = {l};
    auto movie = movieOf(libraryWith({m}), "M");
    movie->gotoAndStop(1);
    double mid = movie->getChildByName("l")->skewX();
    // Halfway is 3 + 0.283 / 2, about pi, where the long way would pass through 0. The absolute
    // value is compared because pi and -pi are the same angle and either may come back.
    EXPECT_NEAR(std::abs(mid), 3.0 + (2 * 3.14159265358979 - 6) / 2, 1e-5);
}

// A movie plays from creation, without a call to play(). Nine steps go from frame 0 through 7,
// round to 0 and on to 1. The labels of the starting frame are not raised at the start, just when
// playback comes round to it, with "firstFrame" ahead of the sample's own "up".
TEST(Movie, PlayingRaisesEachLabelItPassesWithTheFrame) {
    auto button = movieOf(sample(), "Button");
    LabelLog log(*button);
    EXPECT_TRUE(button->isPlaying());
    for (int i = 0; i < 9; ++i) button->advanceTime(FRAME);
    EXPECT_EQ(button->currentFrame(), 1);
    using L = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(log.seen, (L{{"down", 4}, {"lastFrame", 7}, {"firstFrame", 0}, {"up", 0}}));
}

TEST(Movie, FramesAdvanceWithTheLibraryFrameRateAcrossUnevenSteps) {
    auto button = movieOf(sample(), "Button");
    struct Step {
        double seconds;
        int frame;
    };
    // Time short of a frame carries over: 0.05 + 0.05 makes one frame, and 0.35 + 0.04 stays on
    // frame 3 until 0.01 more reaches 0.40. Tenths have no exact double value, so a sum that lands
    // on a frame boundary must still count as having reached it.
    const Step steps[] = {{0.05, 0}, {0.05, 1}, {0.25, 3}, {0.04, 3}, {0.01, 4}, {0.3, 7}, {0.1, 0}};
    for (const auto& s : steps) {
        button->advanceTime(s.seconds);
        EXPECT_EQ(button->currentFrame(), s.frame) << "after a step of " << s.seconds;
    }
}

TEST(Movie, PlaybackStopsWhereItIsTold) {
    auto lib = sample();
    struct Row {
        const char* name;
        std::function<void(Movie&)> start;
        int stopsAt;
        std::vector<std::string> labels;
    };
    const Row rows[] = {
        {"play once", [](Movie& m) { m.playOnce(); }, 7, {"down", "lastFrame"}},
        {"play to a label", [](Movie& m) { m.playTo("down"); }, 4, {"down"}},
        {"play to a frame behind goes round",
         [](Movie& m) {
             // Frame 5 has no label, so the goto adds nothing to the list. Playback then runs 6,
             // 7, 0, 1, 2 and passes the labels at 7 and 0.
             m.gotoAndStop(5);
             m.playTo(2);
         },
         2,
         {"lastFrame", "firstFrame", "up"}},
        {"no loop stops at the end",
         [](Movie& m) {
             m.setLoop(false);
             m.play();
         },
         7,
         {"down", "lastFrame"}},
        {"goto and play a label, then once",
         [](Movie& m) {
             // The goto raises "down" on arrival at frame 4; playOnce() then goes on from there to
             // frame 7 and adds "lastFrame".
             m.gotoAndPlay("down");
             m.playOnce();
         },
         7,
         {"down", "lastFrame"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto movie = movieOf(lib, "Button");
        // The movie is already playing when made. Stopping it first means that whatever runs
        // afterwards was started by the row.
        movie->stop();
        std::vector<std::string> labels;
        // Registered before the row starts, so labels raised by a goto inside the row are recorded
        // too.
        auto sub = movie->addEventListener(Movie::LABEL_PASSED, [&](rt::Event& e) {
            labels.push_back(static_cast<MovieLabelEvent&>(e).label());
        });
        row.start(*movie);
        // Thirty frames are more than three rounds of eight, enough to expose a movie that passes
        // its stop and carries on.
        for (int i = 0; i < 30; ++i) movie->advanceTime(FRAME);
        EXPECT_FALSE(movie->isPlaying());
        EXPECT_EQ(movie->currentFrame(), row.stopsAt);
        EXPECT_EQ(labels, row.labels);
    }
}

// A goto raises the labels of the frame it lands on, not those it jumps over: going from 4 to 0
// gives "firstFrame" and "up" without "lastFrame", and landing on the unlabelled frame 2 gives
// nothing.
TEST(Movie, GotoRaisesTheLabelsOfTheFrameItArrivesAt) {
    auto button = movieOf(sample(), "Button");
    LabelLog log(*button);
    button->gotoAndStop("down");
    EXPECT_EQ(button->currentFrame(), 4);
    button->gotoAndStop(0);
    button->gotoAndStop(2);
    using L = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(log.seen, (L{{"down", 4}, {"firstFrame", 0}, {"up", 0}}));
    EXPECT_EQ(button->labelsAt(7), (std::vector<std::string>{"lastFrame"}));
    EXPECT_EQ(button->frameOfLabel("lastFrame"), 7);
}

TEST(Movie, MissingLabelsAndFramesThrow) {
    auto button = movieOf(sample(), "Button");
    EXPECT_THROW(button->gotoAndStop("over"), std::out_of_range);
    EXPECT_THROW(button->gotoAndPlay("over"), std::out_of_range);
    EXPECT_THROW(button->playTo("over"), std::out_of_range);
    // Frames count from 0, so 7 is the last valid one of eight and 8 is the first beyond the end.
    EXPECT_THROW(button->gotoAndStop(8), std::out_of_range);
    EXPECT_THROW(button->gotoAndPlay(-1), std::out_of_range);
    // Asking whether a label exists answers false, where going to it would throw.
    EXPECT_FALSE(button->hasLabel("over"));
    EXPECT_TRUE(button->hasLabel("up"));
}

// With one frame, "firstFrame" and "lastFrame" both fall on frame 0. The movie does not leave that
// frame, so the time that goes by must not raise them again and again.
TEST(Movie, SingleFrameMoviePassesNoLabelWhilePlaying) {
    auto screen = movieOf(sample(), "Screen");
    EXPECT_EQ(screen->numFrames(), 1);
    EXPECT_EQ(screen->labelsAt(0), (std::vector<std::string>{"firstFrame", "lastFrame"}));
    LabelLog log(*screen);
    screen->playOnce();
    for (int i = 0; i < 5; ++i) screen->advanceTime(FRAME);
    EXPECT_TRUE(log.seen.empty());
}

TEST(Movie, ListenerMayChangePlaybackOrDisposeTheMovieMidAdvance) {
    auto lib = sample();
    {
        auto movie = movieOf(lib, "Button");
        // The rest of the step has to be dropped once the listener stops the movie; carrying on
        // would take it past frame 4.
        auto sub = movie->addEventListener(Movie::LABEL_PASSED, [&](rt::Event&) { movie->stop(); });
        movie->advanceTime(1.0);  // ten frames in one step: stops at the first label
        EXPECT_EQ(movie->currentFrame(), 4);
        EXPECT_FALSE(movie->isPlaying());
    }
    {
        auto movie = movieOf(lib, "Button");
        // The goto runs inside the advance and must win over the frames still to come. Frame 1 has
        // no label, so the listener does not call itself.
        auto sub = movie->addEventListener(Movie::LABEL_PASSED, [&](rt::Event&) { movie->gotoAndStop(1); });
        movie->advanceTime(1.0);
        EXPECT_EQ(movie->currentFrame(), 1);
    }
    {
        auto movie = movieOf(lib, "Button");
        // The local pointer keeps the object alive, so this covers disposal alone; the release of
        // the last owner is tested separately.
        auto sub = movie->addEventListener(Movie::LABEL_PASSED, [&](rt::Event&) { movie->dispose(); });
        movie->advanceTime(1.0);
        EXPECT_TRUE(movie->isDisposed());
    }
}

// The screen holding the movie lets it go from a label listener while a goto is still running.
TEST(Movie, LabelListenerMayDropTheLastOwnerDuringAGoto) {
    auto lib = sample();
    for (bool play : {false, true}) {
        SCOPED_TRACE(play ? "gotoAndPlay" : "gotoAndStop");
        std::shared_ptr<Movie> owner = movieOf(lib, "Button");
        std::weak_ptr<Movie> weak = owner;
        // A plain pointer, so that the test holds no second reference and the reset in the
        // listener really drops the last owner outside the call.
        Movie* movie = owner.get();
        auto sub = movie->addEventListener(Movie::LABEL_PASSED, [&](rt::Event&) { owner.reset(); });
        sub.release();  // the listener goes with the movie
        if (play) {
            movie->gotoAndPlay("down");
        } else {
            movie->gotoAndStop("down");
        }
        // Checked once the goto has returned: whatever kept the movie alive during the call must
        // have let go of it by then.
        EXPECT_TRUE(weak.expired());
    }
}

TEST(Movie, ValuesSetByCodeStayUntilTheTimelineChangesThatLayer) {
    auto button = movieOf(sample(), "Button");
    auto shade = button->getChildByName("shade");  // one keyframe over all eight frames
    auto face = button->getChildByName("face");
    shade->setVisible(true);
    shade->setX(99);
    // The keyframe at frame 0 has visible set, but the tween does not write it back on the frames
    // between, so the change made here lasts until frame 4.
    face->setVisible(false);  // tweening x, y, scale and alpha, but not visibility
    for (int i = 0; i < 3; ++i) button->advanceTime(FRAME);
    EXPECT_TRUE(shade->visible());
    EXPECT_FLOAT_EQ(shade->x(), 99);
    EXPECT_FALSE(face->visible());
    button->advanceTime(FRAME);  // frame 4: a new keyframe of "face"
    EXPECT_TRUE(face->visible());
}

TEST(Movie, NestedMoviesPlayOnTheirOwnAsTheParentAdvances) {
    auto screen = movieOf(sample(), "Screen");
    auto nested = std::dynamic_pointer_cast<Movie>(screen->getChildByName("Ok_link_Close_btn"));
    // Stopping the parent halts its own timeline and not its children: time still reaches the
    // nested movie, which plays its four frames to the "down" keyframe.
    screen->stop();
    for (int i = 0; i < 4; ++i) screen->advanceTime(FRAME);
    EXPECT_EQ(nested->currentFrame(), 4);
    EXPECT_FLOAT_EQ(nested->getChildByName("face")->x(), 40);
}

TEST(Movie, FlipbookShowsEachFramesTextureOnOneImage) {
    auto lib = sample();
    auto spinner = movieOf(lib, "Spinner");
    auto image = std::dynamic_pointer_cast<rt::Image>(spinner->getChildByName("frames"));
    ASSERT_NE(image, nullptr);
    const char* expected[] = {"Bar", "Dot", "Bar"};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        spinner->gotoAndStop(f);
        // The layer changes the texture on one image instead of making a child per frame, so a
        // reference to that child stays good.
        EXPECT_EQ(spinner->getChildByName("frames"), image);
        EXPECT_EQ(image->texture(), lib->getTexture(expected[f]));
        // The size and pivot must follow the texture: "Bar" is 16 points wide with its origin at
        // 0, "Dot" is 8 wide with its origin at 4.
        EXPECT_FLOAT_EQ(image->width(), lib->getTexture(expected[f])->width());
        EXPECT_FLOAT_EQ(image->pivotX(), static_cast<float>(lib->textureOrigin(expected[f]).x));
    }
}

TEST(Movie, LayerShowingAnotherSymbolSwapsItsChildInPlace) {
    MovieModel m{"M", {}};
    // "top" shows an image on frames 0-1, a movie on 2-3 and an empty container on 4-5, while
    // "gap" has a keyframe for frame 1 alone.
    LayerModel top{"top", false, {key(0, 2, "Dot"), key(2, 2, "Button"), key(4, 2, std::nullopt)}};
    LayerModel gap{"gap", false, {key(1, 1, "Bar")}};
    m.layers = {top, gap};
    auto movie = movieOf(libraryWith({m}), "M");
    auto first = movie->getChildAt(0);
    EXPECT_TRUE(first->is<rt::Image>());
    movie->gotoAndStop(2);
    EXPECT_TRUE(movie->getChildAt(0)->is<Movie>());
    // The new child takes over the layer's name as well as its place, so lookups by name still
    // work after a swap.
    EXPECT_EQ(movie->getChildAt(0)->name(), "top");
    movie->gotoAndStop(4);
    EXPECT_TRUE(movie->getChildAt(0)->is<rt::Sprite>());
    EXPECT_FALSE(movie->getChildAt(0)->is<Movie>());
    movie->gotoAndStop(0);
    EXPECT_EQ(movie->getChildAt(0), first);  // the same object comes back
    // Children that were swapped out are not left in the list: it stays at one child per layer.
    EXPECT_EQ(movie->numChildren(), 2);
    // A layer hides its child on frames no keyframe covers.
    EXPECT_FALSE(movie->getChildByName("gap")->visible());
    movie->gotoAndStop(1);
    EXPECT_TRUE(movie->getChildByName("gap")->visible());
    // Frame 3 lies after the last keyframe of "gap", as frame 0 lies before its first; the child
    // is hidden in both cases.
    movie->gotoAndStop(3);
    EXPECT_FALSE(movie->getChildByName("gap")->visible());
}

TEST(Movie, LayerWhoseChildWasTakenOutLeavesItsReplacementAlone) {
    auto button = movieOf(sample(), "Button");
    auto face = button->getChildByName("face");
    auto replacement = std::make_shared<rt::Sprite>();
    replacement->setName("face");
    // Same name and same index as the layer's child, so a layer that looked its child up by either
    // would start moving the replacement.
    button->addChildAt(replacement, 0);
    button->removeChild(face);
    // Twenty frames cover two full rounds, with both the tween and the keyframe changes of "face",
    // any of which would move x away from 0 if applied.
    for (int i = 0; i < 20; ++i) button->advanceTime(FRAME);
    EXPECT_FLOAT_EQ(replacement->x(), 0);
    EXPECT_EQ(button->getChildAt(0), replacement);
}

TEST(Movie, VeryLongStepEndsOnTheRightFrame) {
    auto button = movieOf(sample(), "Button");
    // 1000.25 s is 10002.5 frames, and 10002 = 1250 x 8 + 2. The half frame left over keeps the
    // result clear of a frame boundary.
    button->advanceTime(1000.25);  // 10002 frames of 8: frame 2
    EXPECT_EQ(button->currentFrame(), 2);
}

TEST(Movie, PlaysOnTheJugglerWhichDoesNotKeepItAlive) {
    auto lib = sample();
    rt::Juggler juggler;
    auto movie = movieOf(lib, "Button");
    juggler.add(movie);
    for (int i = 0; i < 3; ++i) juggler.advanceTime(FRAME);
    EXPECT_EQ(movie->currentFrame(), 3);
    std::weak_ptr<Movie> weak = movie;
    movie.reset();
    // The movie is gone as soon as its owner lets go, before the juggler runs again.
    EXPECT_TRUE(weak.expired());
    juggler.advanceTime(FRAME);
    // The juggler drops the dead entry while advancing, so the count is checked after that step.
    EXPECT_EQ(juggler.size(), 0);
}
