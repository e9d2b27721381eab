/*
 * Pins down how a wrapper treats the movie or image it holds: lookup of direct children, sizes
 * through the parent chain, and above all what dispose does and in which order. The tests on a
 * movie build a small display tree, wrap its root and afterwards look at the tree's own objects,
 * which the test still owns. That is how they can see that dispose has detached, emptied and
 * disposed the parts although the wrapper has already let go of its asset.
 */
#include "com/tarnwick/core/AnimMovieWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "com/tarnwick/core/StageImageWrapper.h"
#include "runtime/anim/Library.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Texture.h"
#include "runtime/render/Bitmap.h"

using tarnwick::core::AnimMovieWrapper;
using tarnwick::core::StageImageWrapper;

namespace {

// movie { "face": Quad 100x50, "label": TextField, "inner": Sprite { "deep": TextField },
//         "badge_link_Shared": Sprite (a linked child not resolved yet) }
struct Tree {
    std::shared_ptr<rt::Sprite> movie = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Quad> face = std::make_shared<rt::Quad>(100.f, 50.f);
    std::shared_ptr<rt::TextField> label = std::make_shared<rt::TextField>(40.f, 10.f, "hi");
    std::shared_ptr<rt::Sprite> inner = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::TextField> deep = std::make_shared<rt::TextField>(40.f, 10.f, "deep");
    std::shared_ptr<rt::Sprite> badge = std::make_shared<rt::Sprite>();
    // The movie ends up with four direct children, a count the subclass test relies on; deep sits
    // one level further down, so direct and nested lookups can be told apart.
    Tree() {
        badge->setName("badge_link_Shared");
        face->setName("face");
        label->setName("label");
        inner->setName("inner");
        deep->setName("deep");
        movie->addChild(face);
        movie->addChild(label);
        movie->addChild(inner);
        inner->addChild(deep);
        movie->addChild(badge);
    }
};

class ExposedWrapper : public AnimMovieWrapper {
public:
    using AnimMovieWrapper::AnimMovieWrapper;
    using AnimMovieWrapper::cleanUpText;
};

}  // namespace

TEST(AnimMovieWrapper, NullMovieIsRefusedWithItsMessage) {
    try {
        AnimMovieWrapper wrapper(nullptr);
        FAIL() << "a null movie was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "[ERROR AnimMovieWrapper.Constructor] The provided asset is null");
    }
}

TEST(AnimMovieWrapper, HasChildWithIdLooksAtDirectChildrenOnly) {
    Tree t;
    AnimMovieWrapper wrapper(t.movie);
    struct Row {
        const char* name;
        bool expected;
    } rows[] = {{"", false},     {"face", true},     {"inner", true},
                {"deep", false}, {"missing", false}, {"badge", true}};
    // The badge is stored as badge_link_Shared, so the match is made on the part before _link_.
    // The text field deep is in the tree but belongs to inner, so asking the movie for it gives
    // false and a null child.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(wrapper.hasChildWithId(row.name), row.expected);
        EXPECT_EQ(wrapper.child(row.name) != nullptr, row.expected);
    }
    EXPECT_EQ(wrapper.child("badge"), t.badge) << "a linked child is found under its own name";
    // The quad itself bears the name asked for, so a search that tested its starting object would
    // fail here.
    EXPECT_EQ(AnimMovieWrapper::findChild(*t.face, "face"), nullptr) << "a leaf has no children";
}

TEST(AnimMovieWrapper, DisposeEmptiesTheSubscriptionsItMadeOnOthers) {
    class Listening : public AnimMovieWrapper {
    public:
        Listening(std::shared_ptr<rt::Sprite> movie, rt::EventDispatcher& other, int& heard)
            : AnimMovieWrapper(std::move(movie)) {
            // The subscription lives on a foreign dispatcher, outside the wrapper's own listener
            // list; putting it in _subs is what lets dispose end it.
            _subs += other.addEventListener("custom", [&heard](rt::Event&) { ++heard; });
        }
    };
    Tree t;
    rt::EventDispatcher other;
    int heard = 0;
    Listening wrapper(t.movie, other, heard);
    other.dispatchEventWith("custom");
    wrapper.dispose();
    other.dispatchEventWith("custom");
    EXPECT_EQ(heard, 1);
}

TEST(AnimMovieWrapper, RealScaleAndSizeMultiplyEveryAncestor) {
    Tree t;
    auto parent = std::make_shared<rt::Sprite>();
    parent->setScale(2);
    parent->addChild(t.movie);
    t.movie->setScale(0.5f);
    AnimMovieWrapper wrapper(t.movie);
    // The parent's 2 times the movie's own 0.5 gives 1, so the real size equals the quad's 100 by
    // 50. width() below takes in the movie's scale but not the parent's: 100 times 0.5 is 50.
    EXPECT_FLOAT_EQ(wrapper.realScaleX(), 1);
    EXPECT_FLOAT_EQ(wrapper.realScaleY(), 1);
    EXPECT_FLOAT_EQ(wrapper.realWidth(), 100);
    EXPECT_FLOAT_EQ(wrapper.realHeight(), 50);
    EXPECT_FLOAT_EQ(wrapper.width(), 50);
}

TEST(AnimMovieWrapper, CleanUpTextDisposesDirectTextChildrenOnly) {
    Tree t;
    ExposedWrapper wrapper(t.movie);
    wrapper.cleanUpText();
    EXPECT_TRUE(t.label->isDisposed());
    EXPECT_EQ(t.label->parent(), t.movie.get()) << "a cleaned text field stays in place";
    EXPECT_FALSE(t.deep->isDisposed());
    EXPECT_FALSE(t.face->isDisposed());
}

TEST(AnimMovieWrapper, DisposeTearsTheMovieDownAndDropsEveryListener) {
    Tree t;
    auto parent = std::make_shared<rt::Sprite>();
    parent->addChild(t.movie);
    AnimMovieWrapper wrapper(t.movie);
    int heard = 0;
    // The handles stay in scope to the end, so the later silence must come from dispose and not
    // from a handle that has gone.
    auto onWrapper = wrapper.addEventListener("custom", [&](rt::Event&) { ++heard; });
    auto onDeep = t.deep->addEventListener("custom", [&](rt::Event&) { ++heard; });
    auto onMovie = t.movie->addEventListener("custom", [&](rt::Event&) { ++heard; });

    wrapper.dispose();

    EXPECT_TRUE(wrapper.isDisposed());
    EXPECT_EQ(wrapper.asset(), nullptr);
    EXPECT_EQ(t.movie->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(t.movie->numChildren(), 0);
    EXPECT_EQ(t.inner->numChildren(), 0);
    // The casts give the list one pointer type; a braced list of mixed pointer types would not
    // compile here.
    for (auto* object :
         {static_cast<rt::DisplayObject*>(t.movie.get()), static_cast<rt::DisplayObject*>(t.face.get()),
          static_cast<rt::DisplayObject*>(t.deep.get())})
        EXPECT_TRUE(object->isDisposed());
    wrapper.dispatchEventWith("custom");
    t.deep->dispatchEventWith("custom");
    t.movie->dispatchEventWith("custom");
    EXPECT_EQ(heard, 0);

    wrapper.dispose();  // a second dispose only clears listeners again
    EXPECT_THROW((void)wrapper.visible(), std::logic_error);
    EXPECT_THROW((void)wrapper.realSize(), std::logic_error);
}

// A subclass releases its own parts in onDispose, with the movie still whole, and needs no call to
// the base; one that is to outlive a dispose for now is left as it stands.
TEST(AnimMovieWrapper, ASubclassReleasesItsPartsBeforeTheTearDownAndCanOutliveADispose) {
    class Part : public AnimMovieWrapper {
    public:
        using AnimMovieWrapper::AnimMovieWrapper;
        bool kept = false;
        int released = 0;
        bool movieWholeAtRelease = false;

    protected:
        // Runs inside dispose, before the movie is taken apart. The state is recorded here because
        // the children are gone by the time dispose returns.
        void onDispose() override {
            ++released;
            movieWholeAtRelease = asset() != nullptr && container()->numChildren() == 4;
        }
        bool survivesDispose() const override { return kept; }
    };
    Tree t;
    Part part(t.movie);
    // While survivesDispose answers true, dispose leaves the part usable: the hook does not run
    // and the four children stay.
    part.kept = true;
    part.dispose();
    EXPECT_EQ(part.released, 0);
    EXPECT_FALSE(part.isDisposed());
    EXPECT_EQ(t.movie->numChildren(), 4);

    // The refused dispose must not have used the object up, so the same one is disposed again and
    // now passes through the hook and the tear-down.
    part.kept = false;
    part.dispose();
    EXPECT_EQ(part.released, 1);
    EXPECT_TRUE(part.movieWholeAtRelease);
    EXPECT_TRUE(part.isDisposed());
    EXPECT_EQ(t.movie->numChildren(), 0);
}

TEST(AnimMovieWrapper, DisposeStopsAnAnimationMovie) {
    // Builds a clip with one layer and one keyframe of duration 10. The layer's name becomes the
    // name of a child, which is why body is found below.
    rt::anim::LibraryModel model;
    rt::anim::MovieModel m{"Clip", {}};
    rt::anim::LayerModel layer{"body", false, {}};
    rt::anim::KeyframeModel k;
    k.duration = 10;
    layer.keyframes = {k};
    m.layers = {layer};
    model.movies = {m};
    auto library = rt::anim::Library::fromDecoded(model, 1, {});
    auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(library->createMovie("Clip"));
    ASSERT_TRUE(movie);
    AnimMovieWrapper wrapper(movie);
    EXPECT_EQ(wrapper.movie(), movie.get());
    EXPECT_TRUE(wrapper.hasChildWithId("body"));
    wrapper.dispose();
    EXPECT_FALSE(movie->isPlaying());
}

TEST(StageImageWrapper, RefusesNullAndDisposesItsImage) {
    try {
        StageImageWrapper wrapper(nullptr);
        FAIL() << "a null image was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "[ERROR AnimImageWrapper.Constructor] The provided asset is null");
    }
    // The local pointer keeps the image alive past dispose, so its state can still be read once
    // the wrapper's asset is null.
    auto image = std::make_shared<rt::Image>(rt::Texture::fromBitmap(rt::Bitmap(4, 4)));
    StageImageWrapper wrapper(image);
    EXPECT_EQ(wrapper.asset(), image);
    wrapper.dispose();
    EXPECT_TRUE(image->isDisposed());
    EXPECT_EQ(wrapper.asset(), nullptr);
    wrapper.dispose();
}
