/*
 * Exercises the tutorial's narrator popup and the variant that waits for a building to be
 * finished. Most tests hand a popup to the popup manager, let half a second pass, press its button
 * and then read texts, narrator frame and closed state. The waiting variant has two states: its
 * button stays hidden during construction, an event on the tile view reveals it, and the first
 * press then swaps in a second set of texts before another press closes it. Two tests build popups
 * without the manager and so dispose of them by hand.
 */
#include "qlm/tutorial/TutorialPopup.h"

#include "TutorialFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/tutorial/WaitOnCompleteTutorialPopup.h"
#include "runtime/anim/Movie.h"
#include "runtime/device/DeviceProfile.h"
#include "support/DeviceStage.h"
#include "support/UiLibrary.h"

using qlm::iso::engine::events::BuildEvent;
using qlm::tutorial::TutorialPopup;
using qlm::tutorial::WaitOnCompleteTutorialPopup;
using qlm::ui::QLMPopupManager;

using namespace qlmtest;

namespace {

class TutorialPopupTest : public TutorialFixture {
protected:
    // The first four arguments describe the waiting state and the last three the done state:
    // expression, text and header for each, though the done state takes its header before its
    // text. A null view is allowed and means that there is nothing to wait for.
    std::shared_ptr<WaitOnCompleteTutorialPopup> waiting(
        std::shared_ptr<qlm::iso::QLMIsoObjectTileView> view) {
        auto popup = std::make_shared<WaitOnCompleteTutorialPopup>(1, "Wait for it.", "Go", "Building", view,
                                                                   4, "Done!", "Your cottage is finished.");
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    static bool buttonShown(const TutorialPopup& p) { return p.continueBtn()->asset()->visible(); }
};

TEST_F(TutorialPopupTest, TheNarratorShowsItsExpressionAndSpeaks) {
    for (int expression : {1, 3}) {
        SCOPED_TRACE(expression);
        auto popup = std::make_shared<TutorialPopup>(expression, "Find the shoe.", "", "Hello");
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        auto narrator = std::dynamic_pointer_cast<rt::anim::Movie>(popup->child("Tutorial_PopUp"));
        // The cast gives null if the child is missing or isn't a movie, and the assertion then
        // ends the test before the pointer is used.
        ASSERT_NE(narrator, nullptr);
        // Expressions count from 1 and frames from 0, so expression 3 stands at frame 2.
        EXPECT_EQ(narrator->currentFrame(), expression - 1);
        EXPECT_TRUE(sawTrace("WHITE_RABBIT_" + std::to_string(expression)));
        EXPECT_TRUE(popup->modal());
        EXPECT_EQ(popup->headerTxt()->text(), "Hello");
        EXPECT_EQ(popup->contentTxt()->text(), "Find the shoe.");
        ASSERT_NE(popup->continueBtn(), nullptr);
        // Taken once, before the click, because the popup is on its way out afterwards.
        if (expression == 3) shoot("tutorial_popup");
        click(*popup->continueBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
    }
}

// The script names the expression: one the narrator lacks stands at its nearest frame, it never
// throws out of the event that shows the popup.
TEST_F(TutorialPopupTest, AnExpressionTheNarratorLacksShowsItsNearestFrame) {
    struct Case {
        int expression;
        bool last;  // else the first frame
    };
    // Two values lie below the range and two above it, one of each just outside. 0 and -7 must
    // both end at frame 0, while 5 and 1000 must both end at the last frame.
    for (Case c : {Case{0, false}, Case{-7, false}, Case{5, true}, Case{1000, true}}) {
        SCOPED_TRACE(c.expression);
        std::shared_ptr<TutorialPopup> popup;
        ASSERT_NO_THROW(popup = std::make_shared<TutorialPopup>(c.expression, "Find the shoe.", "", "Hello"));
        auto narrator = std::dynamic_pointer_cast<rt::anim::Movie>(popup->child("Tutorial_PopUp"));
        ASSERT_NE(narrator, nullptr);
        // Expression 5 would be frame index 4, which exists only in a movie of five or more
        // frames. Art that gains a fifth frame would turn that case into an ordinary one, so the
        // test stops here and says so.
        ASSERT_LT(narrator->numFrames(), 5) << "the cases above lie past the last frame";
        EXPECT_EQ(narrator->currentFrame(), c.last ? narrator->numFrames() - 1 : 0);
        // This popup was never shown through the manager, so the test has to dispose of it.
        popup->dispose();
    }
}

// The narrator is built at the device's UI scale whatever the stage: on each device the window
// offers, where the stage is the device's whole screen, it lies within the stage and leaves the game
// showing around it.
TEST_F(TutorialPopupTest, TheNarratorFitsTheStageOfEveryDevice) {
    for (const qlmtest::DeviceScale& row : qlmtest::kWindowDevices) {
        SCOPED_TRACE(row.device);
        const rt::DeviceProfile* device = qlmtest::putStageOnDevice(stage, row);
        ASSERT_NE(device, nullptr);
        auto popup = std::make_shared<TutorialPopup>(1, "Find the shoe.", "", "Hello");
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        // Measured in the stage's coordinates, so the scale of the popup and its parents is
        // already included and the result can be compared with the screen's pixels.
        rt::Rect b = popup->asset()->getBounds(&stage);
        float w = static_cast<float>(device->screenWidth), h = static_cast<float>(device->screenHeight);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.right() <= w && b.bottom() <= h)
            << b.x << "," << b.y << " " << b.width << "x" << b.height << " on " << w << "x" << h;
        // At least 15 percent has to stay free in each direction: on a screen 1000 wide the popup
        // may take up at most 850.
        EXPECT_LE(b.width, 0.85f * w) << "the narrator covers the stage's width";
        EXPECT_LE(b.height, 0.85f * h) << "the narrator covers the stage's height";
        popup->close();
        seconds(0.5);
    }
    // A static setting that outlives the test, so it is put back to 1 for the tests that follow.
    tarnwick::conf::PellSettings::uiScale = 1;
}

// The compiled art's button is linked from another library; here it is a plain movie, so that
// its label can be read.
TEST_F(TutorialPopupTest, TheButtonReadsItsTextOrTheLocalisedOkRaisedFivePixels) {
    auto lib = UiLibraryBuilder()
                   .texture("Face", 160, 60, 80, 30)
                   .texture("Box", 300, 60)
                   .labelled("Button", "Face", {"up", "over", "down", "off"})
                   .movie("TutorialPopup", {{"TutorialHeader", "Box", 0, -150},
                                            {"Content_txt", "Box", 0, -60},
                                            {"Continue_btn", "Button", 0, 100}})
                   .build();
    // Takes the place of the popup library for this test, so it must be registered before the
    // first TutorialPopup is built below.
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP", lib);
    // A reference button on the same movie with the same font size. Its label shows where the text
    // would sit without the popup's adjustment.
    qlm::ui::QLMButton plain(movieOf(lib, "Button"), std::string("Next"), 14);
    for (const char* given : {"Next", ""}) {
        SCOPED_TRACE(given);
        TutorialPopup popup(1, "Body", given, "Header");
        const auto& label = popup.continueBtn()->buttonText();
        ASSERT_TRUE(label);
        // Looks at the first character, so the empty string selects the localised text and "Next"
        // is expected unchanged.
        EXPECT_EQ(label->text(), *given ? given : tarnwick::utils::Localization::instance().getString("OK"));
        EXPECT_FLOAT_EQ(label->format().size, 14);
        // y grows downwards, so five less than the reference means five pixels higher.
        EXPECT_FLOAT_EQ(label->y(), plain.buttonText()->y() - 5);
        popup.dispose();
    }
    plain.dispose();
}

TEST_F(TutorialPopupTest, AWaitingPopupShowsItsButtonOnceTheConstructionEnds) {
    // Either event must reveal the button: the timer running out or the construction being bought
    // complete. Each pass uses a new view, still under construction.
    for (auto type : {BuildEvent::BUILD_TIMER_DONE, BuildEvent::BUY_BUILD_COMPLETE}) {
        SCOPED_TRACE(type);
        auto view = townObject(true);
        auto popup = waiting(view);
        EXPECT_FALSE(buttonShown(*popup));
        view->dispatchEventWith(type);
        ASSERT_TRUE(buttonShown(*popup));
        click(*popup->continueBtn());
        // The first press only changes the content. The same button then has to be pressed again
        // to close the popup.
        EXPECT_FALSE(popup->closed());
        EXPECT_TRUE(popup->showingDoneState());
        EXPECT_EQ(popup->headerTxt()->text(), "Done!");
        EXPECT_EQ(popup->contentTxt()->text(), "Your cottage is finished.");
        // The done state was given expression 4, which is frame 3.
        EXPECT_EQ(std::dynamic_pointer_cast<rt::anim::Movie>(popup->child("Tutorial_PopUp"))->currentFrame(),
                  3);
        EXPECT_TRUE(sawTrace("WHITE_RABBIT_4"));
        click(*popup->continueBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
    }
}

TEST_F(TutorialPopupTest, AWaitingPopupOverAFinishedBuildingOrNoneClosesOnTheFirstPress) {
    // With no construction to wait for, the button is there at once and the done state is skipped,
    // so a single press is enough. A missing view is treated in the same way as a finished
    // building.
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView);
        auto popup = waiting(withView ? townObject(false) : nullptr);
        ASSERT_TRUE(buttonShown(*popup));
        click(*popup->continueBtn());
        seconds(0.5);
        EXPECT_TRUE(popup->closed());
        EXPECT_FALSE(popup->showingDoneState());
    }
}

TEST_F(TutorialPopupTest, AWaitingPopupStandsBesideItsObjectInsideTheScreen) {
    auto view = townObject(true);
    // As a direct child of the stage, the view has an x that can be read as a stage position in
    // the rows below.
    stage.addChild(view);
    auto popup = waiting(view);
    const float width = popup->asset()->width();
    // The narrator's width is given in its parent's units, so it is multiplied by the popup's
    // scale to get its size on the stage. Half of it is what must fit between the popup's x and
    // the right edge.
    const float narratorHalf = popup->child("Tutorial_PopUp")->width() * popup->asset()->scaleX() / 2;
    // The popup's x is its middle. With a popup 400 wide and a view 100 wide at 900, the expected
    // x is 900 - 200 - 50 = 650, which puts the popup's right edge at 850, where the view begins.
    // For the view at 10 the same sum gives -240, so the left limit of 200 applies instead.
    const struct {
        const char* name;
        float x;
        float expected;
    } rows[] = {{"middle", 900, 900 - width / 2 - view->width() / 2},
                {"right edge", 5000, stage.stageWidth() - narratorHalf},
                {"left edge", 10, width / 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        view->setX(r.x);
        // Placement is asked for again in each row, after the view has been moved.
        popup->scaleAndCenterPopup();
        // The left limit wins when the two conflict: on a stage too narrow for both, the popup
        // keeps its left edge on screen.
        EXPECT_NEAR(popup->asset()->x(), std::max(r.expected, width / 2), 0.01);
        EXPECT_NEAR(popup->asset()->y(), stage.stageHeight() / 2.f, 0.01);
    }
}

}  // namespace
