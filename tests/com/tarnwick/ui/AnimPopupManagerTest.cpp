/*
 * Runs a popup manager against a stage, a layer and a small movie library, and checks which popup
 * is on show, which ones wait and which are skipped. The fixture ties the manager to a layer on
 * the stage and logs its open and close events. Most tests then drive it through showPopup,
 * forcePopup and the popups' own close, and read the result from the current popup, the queue and
 * the layer's children. The last test builds popups without the manager to check their scaling.
 */
#include "com/tarnwick/ui/AnimPopupManager.h"

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using tarnwick::ui::AnimPopup;
using tarnwick::ui::AnimPopupEvent;
using tarnwick::ui::AnimPopupManager;

namespace {

// Differs from AnimPopup in type alone, so a test can tell a match by exact class from a match by
// base class.
class OtherPopup : public AnimPopup {
public:
    using AnimPopup::AnimPopup;
};

class AnimPopupManagerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // A popup gets no stage through its constructor, so the context has to hold this one
        // before a test builds its first popup.
        tarnwick::ui::StageContext::setStage(&stage);
        lib =
            qlmtest::UiLibraryBuilder().texture("Panel", 200, 100).movie("Box", {{"panel", "Panel"}}).build();
        layer = std::make_shared<rt::Sprite>();
        layer->setName("layer");
        stage.addChild(layer);
        manager.init(layer);
        opened = manager.addEventListener(AnimPopupEvent::POPUP_OPENED, [this](rt::Event& e) {
            log.push_back("open " + AnimPopupEvent::popupOf(e)->id);
        });
        closed = manager.addEventListener(AnimPopupEvent::POPUP_CLOSE, [this](rt::Event& e) {
            log.push_back("close " + AnimPopupEvent::popupOf(e)->id);
        });
    }

    // The id is set twice: as the movie's name, which children() reads from the layer, and as the
    // popup's id, which current(), queue() and the log read.
    template <class T = AnimPopup>
    std::shared_ptr<T> popup(const std::string& id, int priority = 1) {
        auto movie = qlmtest::movieOf(lib, "Box");
        movie->setName(id);
        auto p = std::make_shared<T>(movie, std::nullopt, priority);
        p->id = id;
        return p;
    }

    std::string current() const { return manager.currentPopup() ? manager.currentPopup()->id : "-"; }
    std::vector<std::string> queue() const {
        std::vector<std::string> ids;
        for (const auto& p : manager.popupQueue()) ids.push_back(p->id);
        return ids;
    }
    std::vector<std::string> children() const { return qlmtest::childNames(*layer); }

    rt::Stage stage{800, 600};
    std::shared_ptr<rt::anim::Library> lib;
    std::shared_ptr<rt::Sprite> layer;
    AnimPopupManager manager;
    std::vector<std::string> log;
    // Members are destroyed in reverse order, so the subscriptions go before the log their
    // listeners write to.
    rt::Subscription opened, closed;
};

using Ids = std::vector<std::string>;

}  // namespace

TEST_F(AnimPopupManagerTest, QueuesInOrderAndAtAnIndex) {
    auto a = popup("A");
    manager.showPopup(a);
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(children(), (Ids{"modalLayer", "A"}));
    manager.showPopup(popup("B"));
    // Index 0 puts C ahead of B. D at 2 then lands behind both, E at -1 is appended as well, and
    // the null popup adds nothing.
    manager.showPopup(popup("C"), 0);
    manager.showPopup(popup("D"), 2);  // equal to the queue's length: appended
    manager.showPopup(popup("E"), -1);
    manager.showPopup(nullptr);
    EXPECT_EQ(queue(), (Ids{"C", "B", "D", "E"}));
    EXPECT_TRUE(manager.queueContainsPopupType<AnimPopup>());
    EXPECT_FALSE(manager.queueContainsPopupType<OtherPopup>());

    // Closing the popup on show is enough to bring up the head of the queue. The others stay
    // unopened, so the log has no entry for them.
    a->close();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_EQ(current(), "C");
    EXPECT_EQ(children(), (Ids{"modalLayer", "C"}));
    EXPECT_EQ(log, (Ids{"open A", "close A", "open C"}));
}

TEST_F(AnimPopupManagerTest, ForcedPopupPutsTheCurrentOneBackIntact) {
    auto a = popup("A");
    manager.showPopup(a);
    manager.showPopup(popup("B"));
    // D has A's priority, and an equal priority is enough to displace it. A is not closed but goes
    // to the head of the queue, ahead of B.
    manager.forcePopup(popup("D"));
    EXPECT_EQ(current(), "D");
    EXPECT_EQ(queue(), (Ids{"A", "B"}));
    EXPECT_FALSE(a->isDisposed());
    EXPECT_EQ(children(), (Ids{"modalLayer", "D"}));
    manager.currentPopup()->close();
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(a->asset()->alpha(), 1);

    // A less urgent forced popup waits at the head of the queue.
    manager.forcePopup(popup("Z", 5));
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(queue(), (Ids{"Z", "B"}));
    // A more urgent popup given to showPopup is forced.
    manager.showPopup(popup("U", 0));
    EXPECT_EQ(current(), "U");
    EXPECT_EQ(queue(), (Ids{"A", "Z", "B"}));
}

TEST_F(AnimPopupManagerTest, DedupeByExactClass) {
    manager.showPopup(popup<OtherPopup>("O1"));
    // With true, a popup whose class is already on show is dropped: O2 reaches neither the layer
    // nor the queue.
    manager.forcePopup(popup<OtherPopup>("O2"), true);
    EXPECT_EQ(current(), "O1");
    EXPECT_TRUE(queue().empty());

    // O1 is an AnimPopup by inheritance only, so it does not count as a duplicate of A and is put
    // back in the queue.
    manager.forcePopup(popup("A"), true);
    EXPECT_EQ(current(), "A");
    manager.showPopup(popup<OtherPopup>("O3"));
    // The queue is O1, O3 before this call. O1 is removed and A goes to the head, while O3 stays
    // although it has the same class.
    manager.forcePopup(popup<OtherPopup>("O4"), true);
    EXPECT_EQ(current(), "O4");
    EXPECT_EQ(queue(), (Ids{"A", "O3"})) << "the first waiting popup of the class (O1) is dropped";
}

TEST_F(AnimPopupManagerTest, CloseAllAndClosedWaitingPopups) {
    manager.showPopup(popup("A"));
    auto b = popup("B");
    manager.showPopup(b);
    manager.showPopup(popup("C"));
    b->close();
    manager.currentPopup()->close();
    EXPECT_EQ(current(), "C") << "a popup closed while it waits is skipped";

    manager.showPopup(popup("D"));
    // Passing false spares the popup on show and empties just the queue. The call without an
    // argument further down closes both and takes the modal layer off as well.
    manager.closeAllPopups(false);
    EXPECT_EQ(current(), "C");
    EXPECT_TRUE(queue().empty());
    manager.showPopup(popup("E"));
    manager.closeAllPopups();
    EXPECT_EQ(current(), "-");
    EXPECT_TRUE(children().empty());
}

TEST_F(AnimPopupManagerTest, DisposedWaitingPopupsAreSkippedLikeClosedOnes) {
    manager.showPopup(popup("A"));
    auto b = popup("B");
    manager.showPopup(b);
    manager.showPopup(popup("C"));
    b->dispose();  // its owner let it go while it waited
    manager.currentPopup()->close();
    EXPECT_EQ(current(), "C");
    EXPECT_EQ(children(), (Ids{"modalLayer", "C"}));

    auto d = popup("D");
    d->dispose();
    manager.currentPopup()->close();
    // Nothing is on show at this point, so d would open at once if it were accepted.
    manager.showPopup(d);
    EXPECT_EQ(current(), "-") << "a disposed popup has no movie to show";
}

TEST_F(AnimPopupManagerTest, ModalLayerOnlyUnderAModalPopup) {
    auto a = popup("A");
    a->setModal(false);
    manager.showPopup(a);
    EXPECT_EQ(children(), (Ids{"A"}));
    a->close();
    manager.showPopup(popup("B"));
    EXPECT_FLOAT_EQ(manager.modalLayer()->width(), 800);
    stage.setStageSize(1000, 700);
    stage.dispatchEvent(*std::make_unique<rt::ResizeEvent>(1000, 700));
    EXPECT_FLOAT_EQ(manager.modalLayer()->width(), 1000);
    EXPECT_FLOAT_EQ(manager.modalLayer()->height(), 700);
}

TEST_F(AnimPopupManagerTest, ScaledToFitOrToTheDeviceScale) {
    tarnwick::conf::PellSettings::uiScale = 1.5;
    struct Case {
        const char* name;
        bool scale;
        float expected;
    };
    // 200 x 100 on 800 x 600: the width binds (2 > 4/3), so 800 / 200.
    for (const Case& c : {Case{"fit", true, 4}, Case{"device scale", false, 1.5f}}) {
        SCOPED_TRACE(c.name);
        AnimPopup p(qlmtest::movieOf(lib, "Box"), std::nullopt, 1, c.scale);
        EXPECT_FLOAT_EQ(p.scaleX(), c.expected);
        EXPECT_FLOAT_EQ(p.asset()->pivotX(), 100);
        EXPECT_FLOAT_EQ(p.asset()->pivotY(), 50);
        EXPECT_FLOAT_EQ(p.asset()->x(), 400);
        EXPECT_FLOAT_EQ(p.asset()->y(), 300);
    }
    AnimPopup full(qlmtest::movieOf(lib, "Box"));
    // Fullscreen gives up the common factor: each axis is stretched by itself, 800 / 200 = 4 and
    // 600 / 100 = 6.
    full.setFullscreen();
    EXPECT_FLOAT_EQ(full.scaleX(), 4);
    EXPECT_FLOAT_EQ(full.scaleY(), 6);
    EXPECT_THROW(AnimPopup(qlmtest::movieOf(lib, "Box"), std::string("missing")), std::invalid_argument);
}
