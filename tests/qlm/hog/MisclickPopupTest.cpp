// The penalty popup on a freeze movie built in code: it closes at the first label passed while it
// plays, at the movie's end without labels of its own, and at once for a movie of one frame; the
// "Cursed" layer is hidden.
#include <gtest/gtest.h>

#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/hog/MisclickPopup.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

namespace qlm::hog {
namespace {

class MisclickPopupTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
    }
    void TearDown() override {
        tarnwick::ui::StageContext::setStage(nullptr);
        FreshState::TearDown();
    }
    // A freeze of `frames` frames, a label on `labelFrame` (-1: none), "Cursed" in "Layer 1".
    std::shared_ptr<rt::DisplayObject> freeze(int frames, int labelFrame) {
        rt::anim::MovieModel m;
        m.id = "freezeAnim";
        rt::anim::LayerModel layer;
        layer.name = "Layer 1";
        for (int i = 0; i < frames; ++i) {
            rt::anim::KeyframeModel k;
            k.index = i;
            k.ref = "CursedHolder";
            k.tweened = false;
            if (i == labelFrame) k.label = "frozen";
            layer.keyframes.push_back(k);
        }
        m.layers.push_back(std::move(layer));
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Dot", 10, 10)
                  .movie("CursedHolder", {{"Cursed", "Dot"}})
                  .movie(std::move(m))
                  .build();
        return lib->createMovie("freezeAnim");
    }
    // Frames of the animation clock until the popup closes; the frame the movie stands on then.
    int framesUntilClosed(MisclickPopup& popup, int limit = 100) {
        for (int i = 0; i < limit && !closed; ++i)
            tarnwick::ui::StageContext::juggler().advanceTime(1.0 / 24);
        return closed ? popup.movie()->currentFrame() : -1;
    }

    rt::Stage stage{800, 600};
    std::shared_ptr<rt::anim::Library> lib;
    bool closed = false;
};

TEST_F(MisclickPopupTest, ClosesAtTheFirstLabelPassedOrAtTheEndOfItsPlay) {
    struct Case {
        const char* name;
        int frames, label, closesAt;
    } cases[] = {
        {"a label on frame 20 of 30", 30, 20, 20},
        {"no label of its own", 30, -1, 29},
        {"one frame", 1, -1, 0},
        {"one frame with its label", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closed = false;
        auto popup = std::make_shared<MisclickPopup>(freeze(c.frames, c.label));
        auto sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                           [this](rt::Event&) { closed = true; });
        auto layer = popup->child("Layer 1");
        ASSERT_TRUE(layer);
        auto cursed = tarnwick::core::AnimMovieWrapper::findChild(*layer, "Cursed");
        ASSERT_TRUE(cursed);
        EXPECT_FALSE(cursed->visible());
        EXPECT_EQ(framesUntilClosed(*popup), c.closesAt);
        popup->dispose();
    }
}

TEST_F(MisclickPopupTest, TheShippedFreezeClosesAtItsThawLabel) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    auto gui = qlmtest::compiledLibrary("art/ui/HogGui_atf.zip");
    auto movie = gui->createMovie("freezeAnim");
    auto* m = dynamic_cast<rt::anim::Movie*>(movie.get());
    ASSERT_TRUE(m);
    ASSERT_GT(m->numFrames(), 2);
    int thaw = m->frameOfLabel("thaw");
    EXPECT_GT(thaw, 0);
    EXPECT_LT(thaw, m->numFrames() - 1);
    auto popup = std::make_shared<MisclickPopup>(movie);
    auto sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                       [this](rt::Event&) { closed = true; });
    EXPECT_FALSE(tarnwick::core::AnimMovieWrapper::findChild(*popup->child("Layer 1"), "Cursed")->visible());
    EXPECT_EQ(framesUntilClosed(*popup), thaw);
    popup->dispose();
}

}  // namespace
}  // namespace qlm::hog
