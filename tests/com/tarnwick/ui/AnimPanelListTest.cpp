/*
 * Checks how an AnimPanelList lays out, pages, drags and clips its panels, and how an
 * AnimScrollBar reports and follows the position. The fixture's list helper puts a list on the
 * stage, fills it and sets its clock to the stage juggler's time, so tweens and swipe speeds
 * depend only on the frames the TouchDriver runs. Page steps, scroll ratios and drags all end in
 * the x or y of the list container, which goes negative as the list scrolls on. Paging is locked
 * while a step runs, so tests let time pass with seconds before they ask for the next page.
 */
#include "com/tarnwick/ui/AnimPanelList.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/StageContext.h"
#include "runtime/events/WheelEvent.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

using tarnwick::core::AnimMovieWrapper;
using tarnwick::ui::AnimButton;
using tarnwick::ui::AnimPanelEvent;
using tarnwick::ui::AnimPanelList;
using tarnwick::ui::AnimScrollBar;
using tarnwick::ui::AnimScrollBarEvent;

namespace {

// Cells of 50 x 30 centred on their positions; the list's frame at (100, 100).
class AnimPanelListTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        // The cell's pivot (25, 15) is its centre, so a panel at (0, 0) reaches from -25 to 25 and
        // from -15 to 15. This is why the clip starts left of and above the list's own position.
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Cell", 50, 30, 25, 15)
                  .texture("Frame", 10, 10)
                  .texture("ThumbFace", 10, 10)
                  .movie("Panel", {{"face", "Cell"}})
                  .movie("List", {{"frame", "Frame"}})
                  .movie("Thumb", {{"face", "ThumbFace"}})
                  .labelled("Arrow", "ThumbFace", {"up", "down", "off"})
                  .build();
    }

    std::unique_ptr<AnimPanelList> list(int panels, int rows = 2, int cols = 4, bool vertical = false) {
        auto movie = qlmtest::movieOf(lib, "List");
        movie->setPosition(100, 100);
        stage.addChild(movie);
        auto l = std::make_unique<AnimPanelList>(movie, rows, cols, vertical);
        for (int i = 0; i < panels; ++i)
            l->addPanel(std::make_shared<AnimMovieWrapper>(qlmtest::movieOf(lib, "Panel")));
        // The mask is refreshed once the panels are in, because the clip is measured in cells and
        // the cell size comes from the panels.
        l->refreshMask();
        l->setClock([this] { return stage.juggler().elapsedTime(); });
        return l;
    }

    // Converts to whole frames at 60 a second, rounded to the nearest: 0.25 s gives 15 frames.
    void seconds(double s) { touch.frames(static_cast<int>(s * 60 + 0.5)); }

    rt::Stage stage{800, 600};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::anim::Library> lib;
};

}  // namespace

TEST_F(AnimPanelListTest, GeometryOfPagesForEightNineAndThirteenPanels) {
    struct Case {
        int panels;
        int maxPage, lines, lastLine;
        bool rightBound;
        rt::Point lastPosition;
    };
    // A page holds 2 x 4 = 8 panels and fills row by row. Of 13 panels the last has index 12, the
    // fifth on page two, so it stands in row 1 of column 4, at (200, 30). The row above it reaches
    // column 7, so eight lines are occupied although the last panel's line is 4.
    const Case cases[] = {
        {8, 1, 4, 3, true, {150, 30}},
        {9, 2, 5, 4, false, {200, 0}},
        {13, 2, 8, 4, false, {200, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panels);
        auto l = list(c.panels);
        EXPECT_EQ(l->getMaxPage(), c.maxPage);
        EXPECT_EQ(l->getPage(), 1);
        EXPECT_EQ(l->linesOccupied(), c.lines);
        EXPECT_EQ(l->lastPanelLine(), c.lastLine);
        EXPECT_TRUE(l->atLeftOrUpBound());
        EXPECT_EQ(l->atRightOrDownBound(), c.rightBound);
        auto& last = *l->panels().back()->asset();
        EXPECT_FLOAT_EQ(last.x(), c.lastPosition.x);
        EXPECT_FLOAT_EQ(last.y(), c.lastPosition.y);
        // The clip: four cells by two, from the first cell's corner, on the stage.
        ASSERT_TRUE(l->mask().has_value());
        EXPECT_EQ(*l->mask(), (rt::Rect{75, 85, 200, 60}));
        l->dispose();
    }
    // An empty list still counts as one page, never zero.
    auto empty = list(0);
    EXPECT_EQ(empty->getMaxPage(), 1);

    // A vertical page fills column by column: index 3 of a 2 x 4 page is row 1 of column 1.
    auto v = list(20, 2, 4, true);
    EXPECT_FLOAT_EQ(v->panels()[3]->asset()->x(), 50);
    EXPECT_FLOAT_EQ(v->panels()[3]->asset()->y(), 30);
    // Index 9 is the second panel of page two, in row 1 of that page: 60 for the first page plus
    // 30.
    EXPECT_FLOAT_EQ(v->panels()[9]->asset()->y(), 90) << "second page under the first";
}

TEST_F(AnimPanelListTest, PagingStepsTweenAndIgnoreRequestsMeanwhile) {
    auto l = list(9);
    auto right = std::make_shared<AnimButton>(qlmtest::movieOf(lib, "Arrow"));
    l->setRightOrDownBtn(right);
    int scrolled = 0;
    auto sub = l->addEventListener(AnimPanelEvent::PANEL_SCROLLED, [&](rt::Event&) { ++scrolled; });
    // The event goes out once when the step starts and once when it ends, hence the counts of 1
    // here and 2 later.
    l->scrollRightOrDown();
    EXPECT_EQ(scrolled, 1);
    EXPECT_TRUE(l->buttonLock());
    // Both requests come while the step is running and are dropped, not queued. The column is
    // already the target column 4 although the container has only begun to move.
    l->scrollRightOrDown();
    l->scrollLeftOrUp();
    EXPECT_EQ(l->curCol(), 4);
    // The step takes 0.4 s. At half time a quadratic ease-out has covered three quarters of the
    // way, so the container is near -150.
    seconds(0.2);
    EXPECT_GT(l->listContainer()->x(), -200);
    EXPECT_LT(l->listContainer()->x(), -100) << "a quadratic ease-out is past half way at half time";
    seconds(0.25);
    EXPECT_FLOAT_EQ(l->listContainer()->x(), -200);
    EXPECT_EQ(scrolled, 2);
    EXPECT_FALSE(l->buttonLock());
    EXPECT_EQ(l->getPage(), 2);
    EXPECT_EQ(l->getMaxPage(), 2);
    EXPECT_TRUE(l->atRightOrDownBound());
    // On the last page the arrow has nowhere to lead, so it shows its "off" frame and takes no
    // touches.
    auto* arrow = dynamic_cast<rt::anim::Movie*>(right->asset().get());
    EXPECT_EQ(arrow->currentFrame(), arrow->frameOfLabel("off"));
    EXPECT_FALSE(arrow->touchable());
}

TEST_F(AnimPanelListTest, OnlyTheNeighbouringPagesAreVisible) {
    auto l = list(40);
    // Gives the first and last visible index, so it needs at least one visible panel and does not
    // notice a gap between the two.
    auto visible = [&] {
        std::vector<int> shown;
        for (int i = 0; i < l->numPanels(); ++i)
            if (l->panels()[i]->asset()->visible()) shown.push_back(i);
        return std::make_pair(shown.front(), shown.back());
    };
    EXPECT_EQ(visible(), std::make_pair(0, 15));
    l->scrollRightOrDown();
    // The first step must be over, or the second request would be ignored.
    seconds(0.5);
    l->scrollRightOrDown();
    // The second step has only just started, yet visibility already follows its target: page three
    // with its neighbours, panels 8 to 31 of 40.
    EXPECT_EQ(visible(), std::make_pair(8, 31));
}

TEST_F(AnimPanelListTest, ScrollRatioAndScrollBarFollowEachOther) {
    auto l = list(13);
    // Ratios outside 0 to 1 are refused, so the container has not moved after both calls.
    l->setScrollRatio(1.5);
    l->setScrollRatio(-0.1);
    EXPECT_FLOAT_EQ(l->listContainer()->x(), 0);
    l->setScrollRatio(0.5);
    EXPECT_FLOAT_EQ(l->listContainer()->x(), -100) << "eight lines of 50 less a clip of 200, halved";
    // 100 units are two cells of 50, and the column follows from the position.
    EXPECT_EQ(l->curCol(), 2);

    auto thumbMovie = qlmtest::movieOf(lib, "Thumb");
    auto track = std::make_shared<rt::Sprite>();
    track->setPosition(500, 100);
    stage.addChild(track);
    track->addChild(thumbMovie);
    auto bar = std::make_shared<AnimScrollBar>(thumbMovie, 0, 200, true);
    l->setScrollBar(bar);
    std::vector<double> ratios;
    auto sub = bar->addEventListener(AnimScrollBarEvent::SCROLL_UPDATE, [&](rt::Event& e) {
        ratios.push_back(static_cast<AnimScrollBarEvent&>(e).scrollRatio);
    });
    // The thumb is grabbed 5 units in from its corner. The move by 250 would take it past its
    // range, so it stops at 200, which is ratio 1 and the list's furthest scroll.
    touch.began({505, 105});
    touch.moved({755, 105});
    EXPECT_FLOAT_EQ(thumbMovie->x(), 200);
    EXPECT_FLOAT_EQ(l->listContainer()->x(), -200);
    touch.moved({490, 105});
    touch.ended({490, 105});
    // The release happens at the point of the last move and adds no third update.
    EXPECT_EQ(ratios, (std::vector<double>{1, 0}));
    EXPECT_FLOAT_EQ(l->listContainer()->x(), 0);

    // Dragging the list moves the thumb.
    l->setTouchScrollEnabled(true);
    touch.drag({250, 115}, {150, 115}, 10);
    // The furthest scroll and the thumb's range are both 200, so the thumb stands as far along as
    // the list has scrolled.
    EXPECT_NEAR(thumbMovie->x(), 200 * -l->listContainer()->x() / 200, 1e-3);
}

TEST_F(AnimPanelListTest, AScaledListScrollsExactlyToItsLastPage) {
    // 13 panels on 2 x 4 pages: 8 columns of 50 behind a clip of 4 columns, so the furthest
    // scroll is 200 list units whatever the scale of the popup holding the list; vertically,
    // 4 rows of 30 behind a clip of 2 rows leave 60.
    struct Case {
        const char* name;
        float popupScale;
        bool vertical;
        float furthest;
    };
    const Case cases[] = {{"half", 0.5f, false, 200},
                          {"unscaled", 1, false, 200},
                          {"double", 2, false, 200},
                          {"half vertical", 0.5f, true, 60},
                          {"double vertical", 2, true, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = std::make_shared<rt::Sprite>();
        popup->setScale(c.popupScale);
        stage.addChild(popup);
        auto movie = qlmtest::movieOf(lib, "List");
        movie->setPosition(100, 100);
        popup->addChild(movie);
        AnimPanelList l(movie, 2, 4, c.vertical);
        for (int i = 0; i < 13; ++i)
            l.addPanel(std::make_shared<AnimMovieWrapper>(qlmtest::movieOf(lib, "Panel")));
        l.refreshMask();
        ASSERT_TRUE(l.mask().has_value());
        auto along = [&] { return c.vertical ? l.listContainer()->y() : l.listContainer()->x(); };

        l.setScrollRatio(1);
        EXPECT_FLOAT_EQ(along(), -c.furthest) << "the scroll bar's end is the list's end";
        l.setScrollRatio(0);

        if (!c.vertical) {
            l.setClock([this] { return stage.juggler().elapsedTime(); });
            l.setTouchScrollEnabled(true);
            l.setTouchSnapMode(AnimPanelList::TOUCH_SNAP_NONE);
            float s = c.popupScale;
            // The points are given on the stage, so the start is multiplied by the scale to hit
            // the first cell at any size. The drag is far longer than the list, and snapping is
            // off so that only the drag limit decides where it ends.
            touch.drag({110 * s, 100 * s}, {-900, 100 * s}, 30);
            EXPECT_FLOAT_EQ(along(), -c.furthest) << "a drag stops at the list's end";
        }
        l.dispose();
        popup->removeFromParent();
    }
}

TEST_F(AnimPanelListTest, RemovingPanelsEndsARunningPageStep) {
    auto l = list(9);
    int scrolled = 0;
    auto sub = l->addEventListener(AnimPanelEvent::PANEL_SCROLLED, [&](rt::Event&) { ++scrolled; });
    l->scrollRightOrDown();
    seconds(0.1);
    ASSERT_LT(l->listContainer()->x(), 0) << "the case needs a step under way";
    // This has to stop the tween, return the container to 0 and release the paging lock. With the
    // lock still on, the refilled list below would ignore its first request.
    l->removePanels();
    seconds(0.5);
    EXPECT_FLOAT_EQ(l->listContainer()->x(), 0) << "the old step must not move the emptied list";
    EXPECT_FALSE(l->buttonLock());
    EXPECT_EQ(scrolled, 1) << "no end of a step that was dropped";

    for (int i = 0; i < 9; ++i)
        l->addPanel(std::make_shared<AnimMovieWrapper>(qlmtest::movieOf(lib, "Panel")));
    l->scrollRightOrDown();
    EXPECT_EQ(scrolled, 2) << "the refilled list pages at once";
    seconds(0.5);
    EXPECT_FLOAT_EQ(l->listContainer()->x(), -200);
}

TEST_F(AnimPanelListTest, PanelsAreLaidOutByTheirHeightAndShownThroughTheirVisibility) {
    // A panel as later screens make them: a fixed layout height, parts built only while shown.
    class TallPanel : public AnimMovieWrapper {
    public:
        using AnimMovieWrapper::AnimMovieWrapper;
        float height() const override { return 40; }
        // Records what the list asks for before passing it on. Because the field is optional, a
        // panel that was never told anything differs from one that was told to hide.
        void setVisible(bool visible) override {
            shown = visible;
            AnimMovieWrapper::setVisible(visible);
        }
        std::optional<bool> shown;
    };
    auto movie = qlmtest::movieOf(lib, "List");
    stage.addChild(movie);
    AnimPanelList l(movie, 2, 1, true);
    std::vector<std::shared_ptr<TallPanel>> panels;
    for (int i = 0; i < 8; ++i) {
        panels.push_back(std::make_shared<TallPanel>(qlmtest::movieOf(lib, "Panel")));
        l.addPanel(panels.back());
    }
    EXPECT_DOUBLE_EQ(l.panelHeight(), 40) << "the cell is the panel's height, not its movie's 30";
    // Four panels of 40 in a single column put index 3 at 120; the movie's own height would have
    // given 90.
    EXPECT_FLOAT_EQ(panels[3]->asset()->y(), 120);
    // Pages hold two panels here, so with page one showing, the pages from index 4 on are hidden.
    EXPECT_EQ(panels[7]->shown, std::optional<bool>(false)) << "hidden through the panel's own override";
    EXPECT_FALSE(panels[7]->asset()->visible());
    EXPECT_EQ(panels[0]->shown, std::nullopt) << "only changes are applied";
    l.dispose();
}

TEST_F(AnimPanelListTest, PartsDisposedByTheirScreenAreLeftAlone) {
    auto l = list(9);
    auto right = std::make_shared<AnimButton>(qlmtest::movieOf(lib, "Arrow"));
    l->setRightOrDownBtn(right);
    auto bar = std::make_shared<AnimScrollBar>(qlmtest::movieOf(lib, "Thumb"), 0, 100);
    l->setScrollBar(bar);
    // The disposed panel stays in the list, so the count is still 9 and every later walk over the
    // panels meets it.
    l->panels()[8]->dispose();  // the screen let go of a panel it still listed
    right->dispose();
    bar->dispose();
    auto late = std::make_shared<AnimMovieWrapper>(qlmtest::movieOf(lib, "Panel"));
    late->dispose();
    l->addPanel(late);
    EXPECT_EQ(l->numPanels(), 9) << "a disposed panel is not listed";
    // The calls from here on are those that would reach the disposed arrow, bar and panel, through
    // the page step, the scroll bar switch and the visibility pass. They have to skip those parts
    // and still arrive on page two.
    l->scrollRightOrDown();
    seconds(0.5);
    l->setScrollbarEnabled(false);
    l->setScrollbarEnabled(true);
    l->refreshItemVisibility();
    EXPECT_EQ(l->getPage(), 2);
    l->removeDontDispose();
    EXPECT_EQ(l->numPanels(), 0);
}

TEST_F(AnimPanelListTest, ScrollBarReportsRatiosAndIgnoresPositionsOutOfRange) {
    auto thumb = qlmtest::movieOf(lib, "Thumb");
    stage.addChild(thumb);
    AnimScrollBar bar(thumb, 0, 200);
    std::vector<std::pair<double, double>> updates;
    auto sub = bar.addEventListener(AnimScrollBarEvent::SCROLL_UPDATE, [&](rt::Event& e) {
        auto& s = static_cast<AnimScrollBarEvent&>(e);
        updates.emplace_back(s.currentPosition, s.scrollRatio);
    });
    touch.began({5, 5});
    touch.moved({5, 250});
    touch.moved({5, -10});
    touch.ended({5, -10});
    // Positions beyond the range are reported at its ends: the drag to 250 gives 200 with ratio 1,
    // the one to -10 gives 0 with ratio 0.
    EXPECT_EQ(updates, (std::vector<std::pair<double, double>>{{200, 1}, {0, 0}}));
    updates.clear();
    // Setting the position from code moves the thumb without an event, so a list and its bar can
    // follow each other without endless updates. A ratio of 2 is ignored.
    bar.setScrollPosition(0.5);
    EXPECT_FLOAT_EQ(thumb->y(), 100);
    bar.setScrollPosition(2);
    EXPECT_FLOAT_EQ(thumb->y(), 100);
    EXPECT_TRUE(updates.empty());
    // One wheel notch up moves the thumb 10 units towards the start, from 100 to 90, and 90 of 200
    // is the ratio 0.45. Unlike a set position, it is reported.
    rt::WheelEvent wheel(1, {5, 100});
    stage.dispatchEvent(wheel);
    EXPECT_FLOAT_EQ(thumb->y(), 90);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_DOUBLE_EQ(updates[0].second, 0.45);
    bar.disable();
    EXPECT_FLOAT_EQ(thumb->y(), 0);
}

TEST_F(AnimPanelListTest, SwipeJustUnderTheSpeedSnapsAndJustOverCoasts) {
    struct Case {
        const char* name;
        float step;  // units per frame, at 60 frames a second
        bool coasts;
    };
    // 5.0 units a frame are 300 a second and must snap at once; 5.1 are 306 and must coast. The
    // limit lies between the two, and 300 itself does not pass it.
    for (const Case& c : {Case{"under", 5.0f, false}, Case{"over", 5.1f, true}}) {
        SCOPED_TRACE(c.name);
        auto l = list(40);
        l->setTouchScrollEnabled(true);
        touch.began({260, 120});
        float x = 260;
        for (int i = 0; i < 40; ++i) {
            x -= c.step;
            touch.moved({x, 120});
            // Eleven moves have been made by now, at least 55 units, well past the 25 that take
            // the button lock. The lock keeps a drag from also clicking a button in a panel.
            if (i == 10) {
                EXPECT_TRUE(AnimButton::lockOn()) << "the lock is held once the list moved 25 units";
            }
        }
        // The release goes straight to the processor, so the touch state can be read before a
        // frame lets the coasting or the snap go on.
        touch.processor().pointerUp(0, {x, 120});  // the release alone, before the next frame
        EXPECT_FALSE(AnimButton::lockOn());
        EXPECT_EQ(l->touchState(),
                  c.coasts ? AnimPanelList::TOUCH_STATE_COASTING : AnimPanelList::TOUCH_STATE_NONE);
        float released = l->listContainer()->x();
        touch.frame();
        if (c.coasts) {
            EXPECT_LT(l->listContainer()->x(), released) << "it coasted on";
        }
        seconds(1.5);
        EXPECT_EQ(l->touchState(), AnimPanelList::TOUCH_STATE_NONE);
        // Either way the list ends on a whole column: cells are 50 wide, so the position must
        // match the column it reports.
        EXPECT_FLOAT_EQ(l->listContainer()->x(), -50.0f * l->curCol()) << "snapped to a whole cell";
        l->dispose();
    }
}

TEST_F(AnimPanelListTest, PageSnapRoundsHalfPagesUp) {
    struct Case {
        int columnsDragged;
        float snappedX;
    };
    for (const Case& c : {Case{1, 0}, Case{2, -200}}) {
        SCOPED_TRACE(c.columnsDragged);
        auto l = list(40);
        l->setTouchScrollEnabled(true);
        l->setTouchSnapMode(AnimPanelList::TOUCH_SNAP_PAGE);
        // 25 moves of 2 units make one column of 50. At 2 units a frame the swipe is far too slow
        // to coast, so the release snaps directly.
        int moves = c.columnsDragged * 25;
        touch.began({260, 120});
        for (int i = 1; i <= moves; ++i) touch.moved({260.0f - 2.0f * i, 120});
        touch.ended({260.0f - 2.0f * moves, 120});
        // One column is a quarter of a page and goes back to 0; two columns are exactly half and
        // go on to column 4. The column is set on release, before the tween arrives.
        EXPECT_EQ(l->curCol(), c.columnsDragged == 1 ? 0 : 4);
        seconds(0.5);
        EXPECT_FLOAT_EQ(l->listContainer()->x(), c.snappedX);
        l->dispose();
    }
}

TEST_F(AnimPanelListTest, DragLimits) {
    auto fits = list(4);
    fits->setTouchScrollEnabled(true);
    touch.drag({250, 115}, {100, 115}, 10);
    EXPECT_FLOAT_EQ(fits->listContainer()->x(), 0) << "panels inside the clip cannot be dragged";
    fits->dispose();

    // A page holds 5 x 2 = 10 panels, and the other three take columns 2 and 3 of the next page.
    // Four columns of 50 behind a clip of 100 leave 100 to scroll, however far the finger goes.
    auto tall = list(13, 5, 2);
    tall->setTouchScrollEnabled(true);
    touch.drag({140, 115}, {-400, 115}, 30);
    EXPECT_FLOAT_EQ(tall->listContainer()->x(), -100) << "up to the fourth column";
    seconds(0.5);

    EXPECT_THROW(tall->setTouchSnapMode(3), std::out_of_range);
    // EXPECT_THROW checks only the type and drops the exception, so the call is made again to read
    // its message.
    try {
        tall->setTouchSnapMode(3);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "SnapMode value outside expected range!");
    }
}
