// Every control and screen base of the toolkit and of the game stands on AnimMovieWrapper: a later
// screen holds any of them the same way. One table runs the wrapper's operations on each control
// built on the same movie.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/core/AnimScrollableMovie.h"
#include "com/tarnwick/core/BoundedScrollableMovie.h"
#include "com/tarnwick/core/StageImageWrapper.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/AnimCheckBox.h"
#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/QLMAssetWrapper.h"
#include "qlm/ui/BuyItemButton.h"
#include "qlm/ui/EnchantmentProgressBar.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/PagesProgressBar.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMCheckBox.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/ScaledTextButton.h"
#include "qlm/ui/TopBarController.h"
#include "qlm/ui/XPProgressBar.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "support/FreshState.h"

using tarnwick::core::AnimMovieWrapper;

namespace {

// Controls whose movie needs a symbol of its own are held the same way too; the bars are the
// image counterpart.
static_assert(std::is_base_of_v<AnimMovieWrapper, qlm::ui::GenericSmallPopup>);
// The bars are checked while compiling only, as they wrap an image and can't be put through the
// table of movie controls.
static_assert(std::is_base_of_v<tarnwick::core::StageImageWrapper, tarnwick::ui::ProgressBar>);
static_assert(std::is_base_of_v<tarnwick::core::StageImageWrapper, qlm::ui::EnchantmentProgressBar>);
static_assert(std::is_base_of_v<tarnwick::core::StageImageWrapper, qlm::ui::PagesProgressBar>);
static_assert(std::is_base_of_v<tarnwick::core::StageImageWrapper, qlm::ui::XPProgressBar>);

// Opens the wrapper's protected text clean-up on any control.
template <class Control>
class Exposed : public Control {
public:
    using Control::Control;
    // The this-> is needed: the base depends on the template parameter, so a bare cleanUpText()
    // would not be looked up there.
    void cleanUp() { this->cleanUpText(); }
};

// One line of the table. The name also becomes part of the test's name, so it has to be unique and
// consist of letters and digits.
struct Row {
    std::string name;
    // Builds the control on the movie and returns it with its clean-up opened.
    std::function<std::shared_ptr<AnimMovieWrapper>(std::shared_ptr<rt::DisplayObject>,
                                                    std::function<void()>& cleanUp)>
        make;
};

// The extra arguments are copied into the factory, which every test of the suite calls again to
// get a fresh control. They are passed after the movie, so they must match the rest of the
// control's constructor.
template <class Control, class... Args>
Row row(std::string name, Args... args) {
    return {std::move(name), [=](std::shared_ptr<rt::DisplayObject> movie, std::function<void()>& cleanUp) {
                auto control = std::make_shared<Exposed<Control>>(std::move(movie), args...);
                // Holds the control weakly. The fixture stores this function, and a strong pointer
                // in it would keep the control alive after the fixture has let go of its own. Once
                // the control is gone the call does nothing.
                cleanUp = [weak = std::weak_ptr<Exposed<Control>>(control)] {
                    if (auto c = weak.lock()) c->cleanUp();
                };
                return std::static_pointer_cast<AnimMovieWrapper>(control);
            }};
}

// A new control built on a plain movie joins all the tests by adding a row here. Those whose
// constructor needs more than the movie give the values in the row, such as 0.0 and 200.0 for the
// scroll bar.
std::vector<Row> controls() {
    using namespace tarnwick;
    return {
        row<AnimMovieWrapper>("AnimMovieWrapper"),
        row<qlm::QLMAssetWrapper>("QLMAssetWrapper"),
        row<ui::AnimPopup>("AnimPopup"),
        row<qlm::ui::QLMPopup>("QLMPopup"),
        row<ui::AnimButton>("AnimButton"),
        row<qlm::ui::QLMButton>("QLMButton"),
        row<qlm::ui::ScaledTextButton>("ScaledTextButton"),
        row<qlm::ui::BuyItemButton>("BuyItemButton", std::string("powerup_swapper")),
        row<qlm::ui::TopBarController>("TopBarController"),
        row<ui::AnimCheckBox>("AnimCheckBox"),
        row<qlm::ui::QLMCheckBox>("QLMCheckBox"),
        row<ui::AnimPanelList>("AnimPanelList", 2, 3),
        row<ui::AnimScrollBar>("AnimScrollBar", 0.0, 200.0),
        row<core::AnimScrollableMovie>("AnimScrollableMovie"),
        row<core::BoundedScrollableMovie>("BoundedScrollableMovie"),
    };
}

// movie { "face": Quad 100x50, "label": TextField, "badge_link_Shared": Sprite (a linked child not
// resolved yet), "inner": Sprite { "deep": TextField } }
struct Tree {
    // The test keeps its own pointer to each part, so it can still examine the parts after the
    // control has taken the movie down.
    std::shared_ptr<rt::Sprite> movie = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Quad> face = std::make_shared<rt::Quad>(100.f, 50.f);
    std::shared_ptr<rt::TextField> label = std::make_shared<rt::TextField>(40.f, 10.f, "hi");
    std::shared_ptr<rt::Sprite> badge = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> inner = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::TextField> deep = std::make_shared<rt::TextField>(40.f, 10.f, "deep");
    Tree() {
        face->setName("face");
        label->setName("label");
        // The name carries a link suffix, yet the lookup test expects the child under the plain
        // name "badge".
        badge->setName("badge_link_Shared");
        inner->setName("inner");
        deep->setName("deep");
        movie->addChild(face);
        movie->addChild(label);
        movie->addChild(badge);
        movie->addChild(inner);
        // One level further down than the rest, so it shows whether an operation stops at direct
        // children.
        inner->addChild(deep);
    }
};

class ControlBase : public qlmtest::FreshState, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // Set before the control is built, so that a constructor which asks for the stage finds
        // it.
        tarnwick::ui::StageContext::setStage(&stage);
        stage.addChild(parent);
        parent->addChild(tree.movie);
        // The movie already hangs under parent, which is on the stage, so the control wraps
        // something that is being displayed and not a loose tree.
        control = GetParam().make(tree.movie, cleanUp);
        // A fatal failure here skips the test body but not TearDown, which is why the control is
        // checked for null there.
        ASSERT_TRUE(control) << "the row's factory built nothing";
    }
    void TearDown() override {
        // A test may have disposed of the control already. A second dispose is permitted, as the
        // last test of this suite checks.
        if (control) control->dispose();
        control.reset();
        tarnwick::ui::StageContext::setStage(nullptr);
        FreshState::TearDown();
    }

    rt::Stage stage{800, 600};
    std::shared_ptr<rt::Sprite> parent = std::make_shared<rt::Sprite>();
    Tree tree;
    std::function<void()> cleanUp;
    std::shared_ptr<AnimMovieWrapper> control;
};

TEST_P(ControlBase, HoldsItsMovieAndFindsDirectChildrenByName) {
    EXPECT_EQ(control->asset(), tree.movie);
    // The empty name finds nothing, and "deep" finds nothing because it is a grandchild. Both ways
    // of asking, hasChildWithId and child, have to agree on each name.
    struct Lookup {
        const char* name;
        bool found;
    } lookups[] = {{"", false},     {"face", true},  {"inner", true},
                   {"badge", true}, {"deep", false}, {"nope", false}};
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(control->hasChildWithId(l.name), l.found);
        EXPECT_EQ(control->child(l.name) != nullptr, l.found);
    }
    EXPECT_EQ(control->child("badge"), tree.badge) << "a linked child is found under its own name";
}

TEST_P(ControlBase, RealScaleAndSizeMultiplyEveryAncestor) {
    parent->setScale(2);
    tree.movie->setScale(0.5f);
    // Bounds measured in the movie's own space leave its scale out, which gives the plain size to
    // compare with.
    rt::Rect unscaled = tree.movie->getBounds(tree.movie.get());
    // The scales multiply: 2 on the parent times 0.5 on the movie gives 1, so the real size equals
    // the unscaled one. Ignoring the parent would give 0.5 instead.
    EXPECT_FLOAT_EQ(control->realScaleX(), 1);
    EXPECT_FLOAT_EQ(control->realScaleY(), 1);
    EXPECT_NEAR(control->realWidth(), unscaled.width, 1e-3);
    EXPECT_NEAR(control->realHeight(), unscaled.height, 1e-3);
}

TEST_P(ControlBase, VisibleShowsAndHidesTheMovie) {
    control->setVisible(false);
    EXPECT_FALSE(control->visible());
    // Checked on the movie as well as on the control, so a control that merely remembered the flag
    // would fail.
    EXPECT_FALSE(tree.movie->visible());
    control->setVisible(true);
    EXPECT_TRUE(control->visible());
    EXPECT_TRUE(tree.movie->visible());
}

TEST_P(ControlBase, CleanUpTextDisposesDirectTextChildrenOnly) {
    cleanUp();
    EXPECT_TRUE(tree.label->isDisposed());
    // Cleaning up disposes of the text but doesn't detach it, so the movie's list of children is
    // unchanged.
    EXPECT_EQ(tree.label->parent(), tree.movie.get()) << "a cleaned text stays in place";
    EXPECT_FALSE(tree.deep->isDisposed());
}

TEST_P(ControlBase, DisposeDropsListenersThenTearsTheMovieDown) {
    int heard = 0;
    // The handles stay in scope to the end of the test, so that the silence checked below comes
    // from dispose() and not from a subscription ending early.
    auto onControl = control->addEventListener("probe", [&](rt::Event&) { ++heard; });
    auto onDeep = tree.deep->addEventListener("probe", [&](rt::Event&) { ++heard; });

    control->dispose();

    EXPECT_TRUE(control->isDisposed());
    EXPECT_EQ(control->asset(), nullptr);
    // The teardown reaches both ways: the movie leaves its parent, and every level below it is
    // emptied and disposed of.
    EXPECT_EQ(tree.movie->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(tree.movie->numChildren(), 0);
    EXPECT_EQ(tree.inner->numChildren(), 0);
    EXPECT_TRUE(tree.movie->isDisposed());
    EXPECT_TRUE(tree.deep->isDisposed());
    // Dispatching on a disposed object must be harmless and reach nobody, on the control and on
    // the nested text alike.
    control->dispatchEventWith("probe");
    tree.deep->dispatchEventWith("probe");
    EXPECT_EQ(heard, 0);
    control->dispose();  // a second dispose finds no movie
    // Unlike dispose(), asking for visibility without a movie is an error and throws. The cast to
    // void only drops the unused result.
    EXPECT_THROW((void)control->visible(), std::logic_error);
}

// Runs each test once per row and names it after the control, so a failure shows at once which
// control broke the shared behaviour.
INSTANTIATE_TEST_SUITE_P(EveryControl, ControlBase, ::testing::ValuesIn(controls()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
