/*
 * Exercises the realms map from its layout to its purchases: how chapters become stacked sections
 * and scroll points, how paging, dragging and the wheel move the content, and what the scene
 * buttons show and set off. The sections are laid out when the popup is constructed, so each test
 * sets NUM_CHAPTERS before it opens a map. Thumbnails come from held sources that a test releases
 * by hand, and time passes through run() and the ticker. Results are read from the display
 * objects, from the events the map sends, and from the base fixture's records of opened popups,
 * purchase lists and remote calls.
 */
#include "qlm/popups/RealmsMapPopup.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/ScrollableMovieEvent.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/events/WheelEvent.h"
#include "support/ScreenFixture.h"

using qlm::QLMConstants;
using qlm::popups::PurchaseList;
using qlm::popups::RealmsMapPopup;
using qlm::popups::components::MapContent;
using qlm::popups::components::MapSceneButton;
using qlm::popups::components::ThumbnailSource;
using qlm::popups::events::SceneSelectEvent;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

namespace {

// Thumbnails that arrive when the test says so, or never.
class HeldThumbnails : public ThumbnailSource {
public:
    // The source enters itself in the test's list and leaves it in the destructor, so the list
    // holds exactly the sources that are still alive. A test can thus see from an empty list that
    // a map has let go of its request.
    explicit HeldThumbnails(std::vector<HeldThumbnails*>& all) : _all(all) { _all.push_back(this); }
    ~HeldThumbnails() override { std::erase(_all, this); }
    void request(Arrived arrived) override { _arrived = std::move(arrived); }
    void release() override {
        _arrived = nullptr;
        ++released;
    }
    void deliver(std::shared_ptr<rt::TextureAtlas> atlas) {
        // Moved to a local first, so the callback survives a release() made while it runs. After a
        // release() the call does nothing.
        if (auto a = std::move(_arrived)) a(std::move(atlas));
    }
    int released = 0;

private:
    // Refers to the fixture's own list, so a source must be destroyed before the fixture is.
    std::vector<HeldThumbnails*>& _all;
    Arrived _arrived;
};

class RealmsMapPopupTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        // The lambda holds this fixture's address, which is why TearDown() clears the factory
        // before anything else.
        MapContent::setThumbnailSourceFactory([this] { return std::make_unique<HeldThumbnails>(sources); });
    }
    void TearDown() override {
        MapContent::setThumbnailSourceFactory(nullptr);
        // Gives up the fixture's share of the popup before the base class takes down the
        // surroundings it was shown in.
        map.reset();
        ScreenFixture::TearDown();
    }

    // Builds a fresh popup on each call and runs it past its opening. References taken from an
    // earlier map or its buttons must not be used afterwards.
    RealmsMapPopup& open() {
        map = std::make_shared<RealmsMapPopup>();
        QLMPopupManager::instance().showPopup(map);
        run(500);
        return *map;
    }
    MapContent& content() { return *map->content(); }
    // The content moves down as the player scrolls up the map: y is 0 at the first chapters and
    // maxY at the last.
    float y() { return content().asset()->y(); }
    void setY(float v) { content().asset()->setY(v); }
    // The unit H in which the tests give scroll positions. It is measured on the first section of
    // the open map, so the expectations follow the art's real height.
    float h() { return content().sections().front()->asset()->height() - 105; }
    MapSceneButton& button(const std::string& id) {
        auto* b = content().getButton(id);
        // Throwing ends the test with the missing id in the message, where a null reference would
        // crash it.
        if (!b) throw std::logic_error("no button " + id);
        return *b;
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }

    std::vector<HeldThumbnails*> sources;
    std::shared_ptr<RealmsMapPopup> map;
};

}  // namespace

TEST_F(RealmsMapPopupTest, SectionsAndScrollPointsFollowTheChapterCount) {
    // A section spans four chapters and 16 scene slots, four to a chapter. With 9 chapters the
    // three sections have 48 slots: 36 go to real scenes, 4 to the coming-soon chapter 10, and 8
    // stay hidden.
    struct Case {
        int chapters;
        std::vector<int> firstChapters;
        // Multiples of H, the first two both 0. The ninth chapter adds a point: 8 chapters end at
        // 1.5 H, 9 and 10 at 2 H.
        std::vector<double> pointsInH;
        int comingSoon;
        int hiddenSlots;
    };
    const Case cases[] = {
        {8, {1, 5, 9}, {0, 0, 0.5, 1, 1.5}, 0, 16},
        {9, {1, 5, 9}, {0, 0, 0.5, 1, 1.5, 2}, 4, 8},
        {10, {1, 5, 9}, {0, 0, 0.5, 1, 1.5, 2}, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapters);
        QLMConstants::NUM_CHAPTERS = c.chapters;
        // This popup is not handed to the popup manager. Its layout can be checked straight after
        // construction, without letting time pass.
        RealmsMapPopup popup;
        auto& sections = popup.content()->sections();
        // The counts are checked fatally here and for the points below, because the loops after
        // them index both lists side by side.
        ASSERT_EQ(sections.size(), c.firstChapters.size());
        for (size_t i = 0; i < sections.size(); ++i)
            EXPECT_EQ(sections[i]->firstChapter(), c.firstChapters[i]);
        double height = sections.front()->asset()->height() - 105;
        auto& points = popup.content()->scrollPoints();
        ASSERT_EQ(points.size(), c.pointsInH.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i], static_cast<int>(height * c.pointsInH[i]));
        EXPECT_EQ(popup.content()->maxY, points.back());
        // Sections stack upward, overlapping by 5 %.
        EXPECT_FLOAT_EQ(sections[1]->asset()->y(), -0.95f * sections[1]->asset()->height());
        int soon = 0, hidden = 0;
        for (auto& s : sections) {
            // Adds the flag as 0 or 1, so the sum counts the coming-soon buttons.
            for (auto& b : s->buttons()) soon += b->comingSoon();
            for (int n = 1; n <= 16; ++n) hidden += !s->child("Scene_" + std::to_string(n))->visible();
        }
        EXPECT_EQ(soon, c.comingSoon);
        EXPECT_EQ(hidden, c.hiddenSlots);
        // The third section begins at chapter 9, so the line "To be continued..." moves one label
        // further with each chapter: label 1 for 8 chapters, label 2 for 9, label 3 for 10.
        auto& third = *sections[2];
        std::string toBeContinued = "To be continued...";
        if (c.chapters == 8) {
            EXPECT_EQ(third.chapterNumber(1)->text(), toBeContinued);
            EXPECT_FALSE(third.child("ChapterName2")->visible());
        } else if (c.chapters == 9) {
            EXPECT_EQ(third.chapterNumber(1)->text(), "Chapter 9");
            EXPECT_EQ(third.chapterNumber(2)->text(), toBeContinued);
            // With 9 chapters the lookup for the label after that line gives null.
            EXPECT_EQ(third.chapterNumber(3), nullptr);
        } else {
            EXPECT_EQ(third.chapterNumber(2)->text(), "Chapter 10");
            EXPECT_EQ(third.chapterNumber(3)->text(), toBeContinued);
            EXPECT_FALSE(third.child("ChapterNumber4")->visible());
        }
        EXPECT_TRUE(sections[0]->child("PathCover")->visible());
        EXPECT_FALSE(sections[1]->child("PathCover")->visible());
        // The popup was not shown, so no closing will dispose it; it has to be done by hand before
        // it goes out of scope.
        popup.dispose();
    }
}

TEST_F(RealmsMapPopupTest, PagingMovesToTheNextPointBeyondFifteenPixels) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    // The content is placed at fromInH plus offset, and one page up or down must bring it to
    // toInH. A point counts as the next one only if it lies more than 15 px away. From 10 px short
    // of H/2 a page up therefore goes on to H, from 16 px short it goes to H/2. The doubled 0 is
    // passed over by the same rule.
    struct Case {
        const char* name;
        double fromInH;
        float offset;
        bool up;
        double toInH;
    };
    const Case cases[] = {
        {"from 0 up skips the second 0", 0, 0, true, 0.5},
        {"within 15 px of H/2 counts as on it", 0.5, -10, true, 1},
        {"16 px short of H/2 goes to H/2", 0.5, -16, true, 0.5},
        {"at the top it stays", 2, 0, true, 2},
        {"at 0 down stays", 0, 0, false, 0},
        {"from H down goes to H/2", 1, 0, false, 0.5},
        {"just above H/2 within 15 px goes to 0", 0.5, 10, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position is cut to whole pixels before the offset is added, because the scroll
        // points are whole too. That makes the offset the exact distance from a point, which
        // matters this close to the 15 px limit.
        setY(static_cast<float>(static_cast<int>(h() * c.fromInH)) + c.offset);
        int completes = 0;
        auto sub = content().addEventListener(tarnwick::core::ScrollableMovieEvent::ON_SCROLL_COMPLETE,
                                              [&](rt::Event&) { ++completes; });
        c.up ? content().scrollUp() : content().scrollDown();
        run(200);
        // Holds for the rows that stay where they are as well: a page with nowhere to go still
        // counts as paging for a while and reports its completion once.
        EXPECT_TRUE(content().paging());
        run(250);
        EXPECT_FALSE(content().paging());
        EXPECT_EQ(completes, 1);
        // Half a pixel of tolerance, since the position is a float and the target a whole number.
        EXPECT_NEAR(y(), static_cast<int>(h() * c.toInH), 0.5);
        // Whatever the row, the two page buttons have to agree with what the content says it can
        // do.
        EXPECT_EQ(map->pageUpButton()->visible(), content().canScrollUp());
        EXPECT_EQ(map->pageDownButton()->visible(), content().canScrollDown());
    }
}

TEST_F(RealmsMapPopupTest, PageButtonsShowOnlyWhereTheyLead) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    EXPECT_TRUE(map->pageUpButton()->visible());
    EXPECT_FALSE(map->pageDownButton()->visible());
    // Four pages lead from 0 over H/2 and H to 1.5 H and 2 H, the last point for 10 chapters.
    for (int i = 0; i < 4; ++i) {
        tap(*map->pageUpButton()->asset());
        run(500);
    }
    EXPECT_NEAR(y(), content().maxY, 0.5);
    EXPECT_FALSE(map->pageUpButton()->visible());
    EXPECT_TRUE(map->pageDownButton()->visible());
    // The thumb stands at the top of its track at maxY.
    EXPECT_NEAR(map->scrollBar()->asset()->y(), RealmsMapPopup::SCROLL_MIN, 0.5);
    // One page down from 2 H ends at 1.5 H, which shows that the button leads somewhere and is not
    // just drawn.
    tap(*map->pageDownButton()->asset());
    run(500);
    EXPECT_NEAR(y(), static_cast<int>(h() * 1.5), 0.5);
}

TEST_F(RealmsMapPopupTest, DraggingCoastsAndStaysWhereItStops) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    // A drag that begins on the map's ground, between the scene buttons.
    rt::Point start{500, 300};
    touch.began(start);
    touch.moved({500, 340});
    // Time passes between the moves so that the drag has a speed. Without it the moves would all
    // fall in one instant.
    ticker.advance(10);
    touch.moved({500, 380});
    ticker.advance(10);
    touch.ended({500, 385});
    float released = y();
    // The finger has gone 85 px down by the time it lifts, and the content must have followed it
    // for more than 60 of them.
    EXPECT_GT(released, 60);
    run(600);
    float stopped = y();
    EXPECT_GT(stopped, released);
    // A second stretch of time without movement proves that the coasting had ended and was not
    // merely slow.
    run(300);
    EXPECT_FLOAT_EQ(y(), stopped);
    // No snapping: the content rests between scroll points, and the next page starts from there.
    EXPECT_GT(stopped, 0);
    // The content has to rest more than 15 px short of H/2. Any nearer and it would count as being
    // on that point, and the page up below would go to H.
    EXPECT_LT(stopped, static_cast<int>(h() / 2) - 15);
    content().scrollUp();
    run(500);
    EXPECT_NEAR(y(), static_cast<int>(h() / 2), 0.5);
    // Dragging the other way is clamped at 0.
    touch.drag({500, 600}, {500, 0}, 6);
    run(1000);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FALSE(map->pageDownButton()->visible());
}

TEST_F(RealmsMapPopupTest, WheelAndThumbMoveTheContent) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    // One notch is worth 5 % of the way. The thumb starts at SCROLL_MAX, where the content is at
    // 0, and moves towards SCROLL_MIN as the content moves towards maxY, so the thumb's share is
    // subtracted.
    rt::WheelEvent notch(1, {500, 400});
    stage.dispatchEvent(notch);
    double track = RealmsMapPopup::SCROLL_MAX - RealmsMapPopup::SCROLL_MIN;
    EXPECT_NEAR(map->scrollBar()->asset()->y(), RealmsMapPopup::SCROLL_MAX - 0.05 * track, 0.5);
    EXPECT_NEAR(y(), 0.05 * content().maxY, 1);
}

TEST_F(RealmsMapPopupTest, DisabledMapIgnoresEverythingUntilEnabled) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    map->disableButtons();
    tap(*map->pageUpButton()->asset());
    // A drag of 200 px downward, which would scroll an enabled map up from 0.
    touch.drag({300, 300}, {300, 500}, 4);
    run(500);
    EXPECT_FLOAT_EQ(y(), 0);
    map->enableButtons();
    // The same tap as before, now with effect. This shows that the earlier one was ignored for the
    // disabling and had not just missed the button.
    tap(*map->pageUpButton()->asset());
    run(500);
    EXPECT_NEAR(y(), static_cast<int>(h() / 2), 0.5);
}

TEST_F(RealmsMapPopupTest, ThumbnailsArriveLateOrNever) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    ASSERT_EQ(sources.size(), 1u);
    auto& rabbit = button("scnrabbithole");
    // Keeps the picture shown before delivery, to compare with after a long wait: without an atlas
    // the button must go on showing it.
    auto placeholder = std::dynamic_pointer_cast<rt::Image>(rabbit.child("Thumbnail"))->texture();
    run(2000);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Image>(rabbit.child("Thumbnail"))->texture(), placeholder);
    auto atlas = thumbnailAtlas();
    sources[0]->deliver(atlas);
    // Checked with no time run in between, so the new picture must be in place when deliver()
    // returns.
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Image>(rabbit.child("Thumbnail"))->texture(),
              atlas->getTexture("scnrabbithole"));
    // The newest unplayed unlocked scene plays its unlock animation once; a later map does not.
    EXPECT_EQ(rabbit.unlockAnimPlays(), 1);
    EXPECT_EQ(button("scnteaparty").unlockAnimPlays(), 0);
    map->close();
    run(1000);
    open();
    // back() is the source of the map just opened, the latest to enter itself in the list.
    sources.back()->deliver(atlas);
    EXPECT_EQ(button("scnrabbithole").unlockAnimPlays(), 0);
    // A map whose thumbnails never came is still usable and lets its request go on disposal.
    map->close();
    run(1000);
    // The fixture still holds the closed popup at this point, so the source was let go by the
    // closing and not by the popup's destruction.
    EXPECT_TRUE(sources.empty());
}

TEST_F(RealmsMapPopupTest, ButtonsShowStateColourAndShortfall) {
    QLMConstants::NUM_CHAPTERS = 9;
    // Set before the map opens. It lies between the 75 of the scene opened further down and the
    // cost of chapter 3, so the map has both unlocked and locked buttons.
    user().maxAppeal = 80;
    open();
    auto scenesOf = [](int chapter) {
        auto s = qlm::data::SceneLibrary::instance().getScenesByChapter("standard", chapter);
        return s;
    };
    struct Case {
        int chapter;
        const char* face;
        const char* lockedFace;
    };
    for (const Case& c : {Case{1, "Green", "Green_Locked"}, Case{4, "Doz", "Red_Locked"},
                          Case{6, "Blue", "Blue_Locked"}, Case{7, "Yellow", "Yellow_Locked"}}) {
        SCOPED_TRACE(c.chapter);
        auto& b = button(scenesOf(c.chapter).front().internalID);
        EXPECT_EQ(b.chapterIndex(), c.chapter);
        // The expected face goes by the button's own locked state. These rows therefore check that
        // colour and state match the chapter, not which chapters are locked; that follows below.
        EXPECT_EQ(b.faceShown(), b.locked() ? c.lockedFace : c.face);
    }
    auto& open1 = button("scnteaparty");  // appeal 75 within 80
    EXPECT_FALSE(open1.locked());
    EXPECT_FALSE(open1.appealText()->visible());
    EXPECT_TRUE(open1.child("Crown1")->visible());
    auto chapter3 = scenesOf(3);
    auto& far = button(chapter3[0].internalID);
    EXPECT_TRUE(far.locked());
    EXPECT_TRUE(far.appealText()->visible());
    // A locked button shows what is still missing, not the full cost: the scene's appeal cost less
    // the user's 80.
    EXPECT_EQ(far.appealText()->text(),
              tarnwick::utils::StringUtils::addCommas(std::to_string(chapter3[0].appealCost - 80)));
    EXPECT_FALSE(far.child("Crown1")->visible());
    EXPECT_TRUE(far.child("EnchantmentIcon")->visible());
    // A shortfall of a thousand or more carries separators.
    auto chapter5 = scenesOf(5);
    // Makes sure the sample content gives a shortfall with a separator in it; 999 would have none
    // and the next check would fail for the wrong reason.
    ASSERT_GE(chapter5[0].appealCost - 80, 1000);
    EXPECT_NE(button(chapter5[0].internalID).appealText()->text().find(','), std::string::npos);
    // Chapter 10 of 9 is coming soon: locked face, no crowns, no icon, the coming-soon name.
    int soon = 0;
    // Chapters 9 to 12 belong to the third section. With 9 chapters its second group of four
    // buttons is the coming-soon chapter, hence the count of 4 after the loop.
    for (auto& b : content().sections()[2]->buttons()) {
        if (!b->comingSoon()) continue;
        ++soon;
        EXPECT_EQ(b->chapterIndex(), 10);
        EXPECT_EQ(b->faceShown(), "Blue_Locked");
        EXPECT_EQ(b->fableName()->text(), "Coming soon");
        EXPECT_FALSE(b->child("EnchantmentIcon")->visible());
        EXPECT_FALSE(b->child("FriendIcon")->visible());
    }
    EXPECT_EQ(soon, 4);
    // The fixture's friend (appeal 500) stands at the last scene within 500.
    auto* last = qlm::data::SceneLibrary::instance().getLastAppealUnlockedSceneForAppeal(500);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(button(last->internalID).hasFriendIcon());
    EXPECT_FALSE(button("scnrabbithole").hasFriendIcon());
}

TEST_F(RealmsMapPopupTest, HoverShowsTheFirstTwoWordsOnTwoLines) {
    QLMConstants::NUM_CHAPTERS = 10;
    pugi::xml_document strings;
    // Replaces the button texts with ones of different length, before the map is built. "Unlock it
    // now" has three words, so the third must be dropped, and "Play" has one, so the bottom line
    // must be empty.
    strings.load_string(
        "<Strings context='en-us'><String id='HOG_PLAY_NOW'>Play</String>"
        "<String id='HOG_UNLOCK_NOW'>Unlock it now</String><String id='HOG_COMING_SOON'>Soon here</String>"
        "<String id='CHAPTER_NUM'>Chapter {num}</String></Strings>");
    tarnwick::utils::Localization::instance().loadXML(strings.document_element());
    open();
    // The first scene is unlocked and offers play, the second is locked and offers the purchase,
    // each with its own hover picture.
    struct Case {
        const char* scene;
        const char* top;
        const char* bottom;
        const char* image;
    };
    for (const Case& c : {Case{"scnrabbithole", "Play", "", "HogHoverState"},
                          Case{"scnqueensgarden", "Unlock", "it", "BuyHoverState"}}) {
        SCOPED_TRACE(c.scene);
        auto& b = button(c.scene);
        // dispatchEvent takes a reference it may change, which a plain temporary cannot bind to.
        // Dereferencing the pointer gives one, and the event lives until the end of the statement.
        b.dispatchEvent(
            *std::make_unique<tarnwick::ui::AnimButtonEvent>(tarnwick::ui::AnimButtonEvent::BUTTON_ENTER));
        run(300);
        EXPECT_EQ(b.topLine()->text(), c.top);
        EXPECT_EQ(b.bottomLine()->text(), c.bottom);
        EXPECT_FLOAT_EQ(b.child(c.image)->alpha(), 1);
        EXPECT_FLOAT_EQ(b.child("Hover Bg Flare")->alpha(), 1);
        b.dispatchEvent(
            *std::make_unique<tarnwick::ui::AnimButtonEvent>(tarnwick::ui::AnimButtonEvent::BUTTON_EXIT));
        // Leaving fades the hover parts out again, so time has to pass before they can be expected
        // at 0.
        run(300);
        EXPECT_FLOAT_EQ(b.child(c.image)->alpha(), 0);
        EXPECT_FLOAT_EQ(b.topLine()->alpha(), 0);
    }
}

TEST_F(RealmsMapPopupTest, ChoosingAnUnlockedSceneSendsOneSelectBeforeClosing) {
    QLMConstants::NUM_CHAPTERS = 10;
    open();
    std::vector<std::string> order;
    std::string mode, scene;
    auto s1 = map->addEventListener(SceneSelectEvent::SELECT_SCENE, [&](rt::Event& e) {
        // The cast relies on the listener being registered for SELECT_SCENE alone.
        auto& select = static_cast<SceneSelectEvent&>(e);
        order.push_back("select");
        mode = select.gameMode();
        scene = select.scene().internalID;
        // The map must still be open while the listener runs, since whoever reacts to the choice
        // may need it. Comparing the order of the two events afterwards confirms the same from
        // outside.
        EXPECT_FALSE(map->closed());
    });
    auto s2 =
        map->addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event&) { order.push_back("close"); });
    tap(*button("scnrabbithole").asset());
    run(500);
    EXPECT_EQ(order, (std::vector<std::string>{"select", "close"}));
    EXPECT_EQ(mode, "FIND");
    EXPECT_EQ(scene, "scnrabbithole");
    // A further request on the closed map must add neither a select nor a close event.
    map->showSceneInfo(nullptr);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(RealmsMapPopupTest, ComingSoonButtonShowsTheMessageOnly) {
    QLMConstants::NUM_CHAPTERS = 9;
    open();
    MapSceneButton* soon = nullptr;
    for (auto& b : content().sections()[2]->buttons())
        if (b->comingSoon()) soon = b.get();
    ASSERT_NE(soon, nullptr);
    content().scrollUp();
    run(500);
    // Together with the page above this makes four, enough to reach the top of the map, where the
    // third section lies.
    for (int i = 0; i < 3; ++i) {
        content().scrollUp();
        run(500);
    }
    soon->dispatchEvent(
        *std::make_unique<tarnwick::ui::AnimButtonEvent>(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK));
    run(500);
    auto overlay = std::dynamic_pointer_cast<qlm::ui::GenericSmallPopup>(map->overlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->messageTxt()->text(), "This realm is coming soon.");
    // The message takes the place of the purchase: no sale is offered, and the map remains open
    // behind it.
    EXPECT_EQ(lastOpened("sceneSale"), nullptr);
    EXPECT_FALSE(map->closed());
}

TEST_F(RealmsMapPopupTest, BuyingALockedSceneGoesByTheRosePrice) {
    QLMConstants::NUM_CHAPTERS = 10;
    auto* scene = qlm::data::SceneLibrary::instance().getSceneById("scnqueensgarden");
    ASSERT_NE(scene, nullptr);
    // Each row sets the roses relative to the scene's price, so the limit is tested exactly: with
    // the full price the purchase is sent, with one rose less it is not.
    struct Case {
        const char* name;
        int rosesLessThanPrice;
        std::string serverAnswer;
        bool unlocked;
    };
    const Case cases[] = {{"roses equal to the price, accepted", 0, "NONE", true},
                          {"roses equal to the price, refused", 0, "INSUFFICIENT_FUNDS", false},
                          {"one rose short", 1, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remote.sent.clear();
        // Lists collected in earlier rows stay in place, so the row compares with the count at its
        // start.
        size_t listsBefore = lists.size();
        user().premiumCurrency = scene->premiumCost - c.rosesLessThanPrice;
        open();
        auto& b = button("scnqueensgarden");
        ASSERT_TRUE(b.locked());
        b.dispatchEvent(
            *std::make_unique<tarnwick::ui::AnimButtonEvent>(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK));
        run(500);
        auto* sale = lastOpened("sceneSale");
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(map->overlay(), sale->popup);
        // A second touch while the confirmation is up does nothing.
        size_t before = opened.size();
        // Needs the first confirmation still to be open; the number of opened popups must not
        // grow.
        b.dispatchEvent(
            *std::make_unique<tarnwick::ui::AnimButtonEvent>(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK));
        EXPECT_EQ(opened.size(), before);
        // Only a refusal is scripted. For "NONE" the fake remote answers as it does by default,
        // and the empty string marks the row in which nothing is to be sent.
        if (!c.serverAnswer.empty() && c.serverAnswer != "NONE")
            remote.answer("buyScene", qlmtest::FakeRemoteEndpoint::envelope(c.serverAnswer));
        tap(*sale->popup->continueBtn()->asset());
        run(500);
        int rosesBefore = user().premiumCurrency;
        if (c.rosesLessThanPrice == 0) {
            ASSERT_EQ(remote.sentCount("buyScene"), 1u);
            EXPECT_EQ(remote.sent.back().args.at(0).asString(), "scnqueensgarden");
            EXPECT_EQ(user().premiumCurrency, rosesBefore);  // nothing taken before the answer
            // Lets the remote's answer arrive. The lock, the crowns, the roses and the list of
            // bought scenes may change only from here on, and only if the answer accepts.
            settle();
            run(500);
            EXPECT_EQ(b.locked(), !c.unlocked);
            EXPECT_EQ(b.child("Crown1")->visible(), c.unlocked);
            EXPECT_EQ(b.unlockAnimPlays(), c.unlocked ? 1 : 0);
            // The user had exactly the price, so an accepted purchase leaves 0. A refused one
            // leaves the balance as it was.
            EXPECT_EQ(user().premiumCurrency, c.unlocked ? 0 : rosesBefore);
            bool bought = std::find(user().boughtScenes.begin(), user().boughtScenes.end(),
                                    "scnqueensgarden") != user().boughtScenes.end();
            EXPECT_EQ(bought, c.unlocked);
        } else {
            // The shortfall is found before the remote is asked, so no call goes out.
            EXPECT_EQ(remote.sentCount("buyScene"), 0u);
            auto* cant = lastOpened("cantAfford");
            ASSERT_NE(cant, nullptr);
            EXPECT_TRUE(cant->premium);
            EXPECT_EQ(cant->shortBy, 1);
            EXPECT_EQ(cant->picture, 3);
            EXPECT_EQ(cant->item, scene->display);
            // Going on from the shortfall notice closes the map and opens the list of roses, which
            // is told that it was opened from this map.
            tap(*cant->popup->continueBtn()->asset());
            run(500);
            ASSERT_EQ(lists.size(), listsBefore + 1);
            EXPECT_EQ(lists.back().list, PurchaseList::Roses);
            EXPECT_EQ(lists.back().from, map);
            EXPECT_TRUE(map->closed());
        }
        map->close();
        run(1000);
        // The rows share one user and one record of popups. A scene left as bought would start the
        // next row unlocked, and an old popup could be mistaken for a new one.
        user().boughtScenes.clear();
        opened.clear();
    }
}
