/*
 * Drives the singleton popup manager on an 800 by 600 stage with a small library built in code,
 * and checks what a caller can observe: the current popup, the layer's children in order, the
 * events, the sounds and the calls to the town hook. A popup goes from showPopup into the layer or
 * into a queue, and leaves through close() and an exit effect that runs on stage frames. The tests
 * therefore alternate calls with seconds() and look at the state both during and after an effect.
 */
#include "qlm/ui/QLMPopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/QLMConfig.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/TopBarController.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

using qlm::ui::QLMPopup;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

namespace {

// The fixture owns the stage and the layer, while the manager is a singleton that outlives it. The
// hook handed to the manager captures this, so it may run only as long as the fixture exists.
class QLMPopupManagerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        // The movie and child names are what the tests ask for later. MapUI has a Close_btn, which
        // one test taps, while BuildUI holds just the bar.
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Panel", 200, 100)
                  .texture("Plate", 100, 20)
                  .movie("Box", {{"panel", "Panel"}})
                  .movie("Background", {{"backdrop", "Panel"}})
                  .movie("TintBackground", {{"tint", "Panel"}})
                  .movie("MapUI", {{"TopBar", "Plate"}, {"Close_btn", "Box"}, {"Currency_txt", "Plate"}})
                  .movie("BuildUI", {{"TopBar", "Plate"}})
                  .build();
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI", lib);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        manager().init(layer);
        // Each call is appended, so a test can compare the whole sequence of hides and shows and
        // not just the last state.
        manager().setTownVisibilityHook([this](bool v) { town.push_back(v); });
    }

    static QLMPopupManager& manager() { return QLMPopupManager::instance(); }

    // Builds a new movie per popup and names it after the id, which is how children() can report
    // popups as "A" or "B". Without a background or top argument the popup asks for neither a
    // backdrop nor a strip.
    std::shared_ptr<QLMPopup> popup(const std::string& id,
                                    std::optional<std::string> background = std::nullopt,
                                    std::optional<std::string> top = std::nullopt) {
        auto movie = qlmtest::movieOf(lib, "Box");
        movie->setName(id);
        auto p = std::make_shared<QLMPopup>(movie);
        p->id = id;
        p->background = std::move(background);
        p->topbarId = std::move(top);
        return p;
    }

    // The layer's children by name, the backdrop and strip movies by their symbol.
    std::vector<std::string> children() const { return qlmtest::childNames(*layer); }
    std::string current() const { return manager().currentPopup() ? manager().currentPopup()->id : "-"; }
    // Steps the stage in frames of 0.01 s, so 0.4 becomes 40 frames. Adding 0.5 before the cast
    // rounds to the nearest frame; a product such as 0.29 * 100 lands just under 29 and would
    // otherwise lose one.
    void seconds(double s) {
        int frames = static_cast<int>(s * 100 + 0.5);
        for (int i = 0; i < frames; ++i) stage.advanceFrame(0.01, nullptr);
    }
    // No sound is loaded here, so an attempt to play one leaves a warning in the trace, and
    // counting the exact line counts the attempts. The count covers the trace since the last
    // clearTrace().
    int played(const std::string& key) const {
        std::string line = "[SoundManager : Warning] Sound not loaded: " + key;
        return static_cast<int>(std::count(traced().begin(), traced().end(), line));
    }

    rt::Stage stage{800, 600};
    std::shared_ptr<rt::anim::Library> lib;
    std::shared_ptr<rt::Sprite> layer;
    std::vector<bool> town;
};

using Ids = std::vector<std::string>;

}  // namespace

TEST_F(QLMPopupManagerTest, SecondManagerIsRefused) {
    // Makes sure the one instance exists, so that the constructor below is the second.
    manager();
    try {
        QLMPopupManager second;
        FAIL() << "a second manager was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[QLMPopupManager] Can not instantiate singleton QLMPopupManager.");
    }
}

TEST_F(QLMPopupManagerTest, SharedBackdropIsKeptAndAChangedOneSwapsAtTheRightMoments) {
    auto a = popup("A", "Background", "MapUI");
    manager().showPopup(a);
    // B has to wait while A is open: the layer lists A alone, and the town was hidden once, not
    // twice.
    manager().showPopup(popup("B", "Background", "MapUI"));
    EXPECT_EQ(children(), (Ids{"modalLayer", "Background", "A", "MapUI"}));
    EXPECT_EQ(town, std::vector<bool>{false});
    auto backdrop = manager().currentBackground();
    auto* strip = manager().currentTopBar();
    ASSERT_NE(strip, nullptr);
    // The backdrop's texture is just 200 wide, so it has been stretched to the stage. From x = -4
    // a width of 805 reaches 801, past both edges of the 800 wide stage.
    EXPECT_FLOAT_EQ(backdrop->width(), 805);
    EXPECT_FLOAT_EQ(backdrop->x(), -4);
    EXPECT_FLOAT_EQ(a->asset()->alpha(), 0) << "the entry effect starts transparent";
    seconds(0.4);
    EXPECT_FLOAT_EQ(a->asset()->alpha(), 1);

    a->close();
    EXPECT_EQ(current(), "A") << "the closing popup stays current during its effect";
    // Looks halfway and then at the end: the exit effect lasts longer than 0.2 s and is over by
    // 0.4 s, when B takes A's place.
    seconds(0.2);
    EXPECT_EQ(current(), "A");
    seconds(0.2);
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(manager().currentBackground(), backdrop) << "one backdrop for both, without a gap";
    EXPECT_EQ(manager().currentTopBar(), strip);
    EXPECT_EQ(children(), (Ids{"modalLayer", "Background", "B", "MapUI"}));

    // A popup with another backdrop: the old one goes when B starts closing, the new one comes with C.
    manager().showPopup(popup("C", "TintBackground"));
    // B and C differ in backdrop and C has no strip, so nothing can be handed over and both
    // disappear as soon as the close begins.
    manager().currentPopup()->close();
    EXPECT_EQ(manager().currentBackground(), nullptr);
    EXPECT_EQ(manager().currentTopBar(), nullptr);
    EXPECT_EQ(children(), (Ids{"modalLayer", "B"}));
    seconds(0.4);
    EXPECT_EQ(children(), (Ids{"modalLayer", "TintBackground", "C"}));
    EXPECT_FLOAT_EQ(manager().currentBackground()->width(), 885);
    EXPECT_FLOAT_EQ(manager().currentBackground()->height(), 660);
    // C is already open here and has added no entry, so its TintBackground leaves the town
    // visible.
    EXPECT_EQ(town, (std::vector<bool>{false, true, false, true})) << "A and B each hide and show the town";
}

TEST_F(QLMPopupManagerTest, WithoutBackdropTheShowSoundPlaysTwice) {
    manager().showPopup(popup("A"));
    EXPECT_EQ(played("POPUP_SHOW_SFX"), 2);
    manager().currentPopup()->close();
    EXPECT_EQ(played("POPUP_CLOSE_SFX"), 1);
    seconds(0.4);
    // Without this the two plays from A would still count, and B's single play would read as 3.
    clearTrace();
    auto b = popup("B");
    // Replacing showSfx swaps one of the two plays, so the other does not depend on that field.
    b->showSfx = "SCREEN_OPEN_SFX";
    manager().showPopup(b);
    EXPECT_EQ(played("POPUP_SHOW_SFX"), 1);
    EXPECT_EQ(played("SCREEN_OPEN_SFX"), 1);
    clearTrace();
    b->close();
    seconds(0.4);
    manager().showPopup(popup("C", "Background"));
    // With "Background" behind it the popup plays the wood sound, and the default one is not heard
    // at all.
    EXPECT_EQ(played("POPUP_WOOD_SHOW_SFX"), 1);
    EXPECT_EQ(played("POPUP_SHOW_SFX"), 0);
}

TEST_F(QLMPopupManagerTest, NoTransitionGoesOnTheNextFrameAndItsSuccessorFadesIn) {
    auto a = popup("A");
    a->dontTransition = true;
    manager().showPopup(a);
    manager().showPopup(popup("B"));
    seconds(0.4);
    a->close();
    EXPECT_EQ(current(), "A");
    // A single frame of 0.01 s is enough to remove A, far less than a normal exit effect takes. B
    // becomes current in that same frame and still starts its own entry at alpha 0.
    stage.advanceFrame(0.01, nullptr);
    EXPECT_EQ(current(), "B");
    EXPECT_FLOAT_EQ(manager().currentPopup()->alpha(), 0);
}

TEST_F(QLMPopupManagerTest, CloseAllThenShowWaitsForTheExitEffect) {
    manager().showPopup(popup("A"));
    manager().showPopup(popup("B"));
    manager().closeAllPopups();
    auto p = popup("P");
    manager().showPopup(p);
    EXPECT_EQ(current(), "A");
    // A is still fading and P waits for it. B has left the queue, otherwise the count would be
    // higher and B would come before P.
    EXPECT_EQ(manager().numPopups(), 1);
    seconds(0.4);
    EXPECT_EQ(current(), "P");
}

TEST_F(QLMPopupManagerTest, OverlaysComeAndGoAndAParkedOneReturnsWithItsKeptPopup) {
    std::vector<std::string> events;
    auto o = manager().addEventListener(AnimPopupEvent::POPUP_OPENED, [&](rt::Event& e) {
        events.push_back("open " + AnimPopupEvent::popupOf(e)->id);
    });
    auto c = manager().addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event& e) {
        events.push_back("close " + AnimPopupEvent::popupOf(e)->id);
    });
    auto a = popup("A");
    // Keeps the popup from being disposed when it is removed, so the same object can be shown
    // again below.
    a->dontDispose = true;
    manager().showPopup(a);
    seconds(0.4);
    auto x = popup("X");
    a->addOverlay(x);
    EXPECT_EQ(children(), (Ids{"modalLayer", "A", "X"}));
    // While an overlay is open, the popup under it takes no touches. They return as soon as the
    // overlay starts to close, before its fade has ended.
    EXPECT_FALSE(a->asset()->touchable());
    seconds(0.4);

    // Closing the kept popup parks its open overlay.
    a->close();
    // The overlay leaves the layer at once, without a fade, while A stays for its own exit effect.
    EXPECT_EQ(children(), (Ids{"modalLayer", "A"}));
    EXPECT_FALSE(x->isDisposed());
    seconds(0.4);
    EXPECT_EQ(current(), "-");
    EXPECT_FALSE(a->isDisposed()) << "a kept popup survives its removal";
    a->setClosed(false);  // re-armed by its opener, as the currency lists do
    manager().showPopup(a);
    EXPECT_EQ(children(), (Ids{"modalLayer", "A", "X"})) << "the parked overlay is back on top";
    EXPECT_EQ(a->overlay(), x);
    // The overlay's event comes before its popup's, both on closing and on reopening.
    EXPECT_EQ(events, (Ids{"open A", "open X", "close X", "close A", "open X", "open A"}));

    // The overlay closing by itself fades out and then leaves.
    events.clear();
    x->close();
    EXPECT_TRUE(a->asset()->touchable());
    seconds(0.4);
    EXPECT_EQ(children(), (Ids{"modalLayer", "A"}));
    EXPECT_EQ(a->overlay(), nullptr);
    EXPECT_EQ(events, (Ids{"close X"}));

    // A null overlay is accepted and changes nothing.
    a->addOverlay(nullptr);
    EXPECT_EQ(a->overlay(), nullptr);
}

// Walks down the chain of overlays: A becomes current, B goes on A and C on B. Once C is marked
// closed it no longer counts as a place to stack on, so D takes its place on B instead of going on
// top of C.
TEST_F(QLMPopupManagerTest, ShowAtDeepestStopsAboveTheFirstClosedOverlay) {
    auto a = popup("A");
    manager().showAtDeepest(a);
    EXPECT_EQ(current(), "A");
    auto b = popup("B");
    manager().showAtDeepest(b);
    EXPECT_EQ(a->overlay(), b);
    auto c = popup("C");
    manager().showAtDeepest(c);
    EXPECT_EQ(b->overlay(), c);
    c->setClosed(true);
    manager().showAtDeepest(popup("D"));
    ASSERT_NE(b->overlay(), nullptr);
    EXPECT_EQ(b->overlay()->id, "D");
}

TEST_F(QLMPopupManagerTest, ForcedPopupLetsTheCurrentOneFadeAndReturnUnchanged) {
    auto a = popup("A", "Background");
    manager().showPopup(a);
    seconds(0.4);
    manager().forcePopup(popup("F", "Background"));
    EXPECT_EQ(current(), "F");
    // The interrupted popup goes to the front of the queue, so it is the next one back.
    EXPECT_EQ(manager().popupQueue().front(), a);
    seconds(0.4);
    EXPECT_EQ(a->asset()->parent(), nullptr);
    // Read after A has faded out and compared after it has come back, which would reveal an effect
    // that leaves the scale changed. The 0.8 s below cover F's exit and A's entry.
    float scale = a->scaleX();
    manager().currentPopup()->close();
    seconds(0.8);
    EXPECT_EQ(current(), "A");
    EXPECT_FLOAT_EQ(a->scaleX(), scale);
}

TEST_F(QLMPopupManagerTest, ThePopupsStripOutlivesThePressOfItsCloseButtonThatClosesThePopup) {
    auto a = popup("A", "Background", "MapUI");
    manager().showPopup(a);
    seconds(0.4);
    auto* strip = manager().currentTopBar();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->closeBtn, nullptr);
    // The popup is closed from inside the click of a button that belongs to its own strip, so the
    // manager gives up the strip while that button is still handling the press.
    auto closing = strip->closeBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                                     [a](rt::Event&) { a->close(); });
    rt::Rect r = strip->closeBtn->asset()->getBounds(&stage);
    rt::test::TouchDriver touch{stage};
    touch.tap({r.x + r.width / 2, r.y + r.height / 2});
    // The manager has let go of the strip by now, so the raw pointer must not be used after the
    // tap.
    EXPECT_EQ(manager().currentTopBar(), nullptr);
    seconds(0.8);
    EXPECT_EQ(current(), "-");
    EXPECT_TRUE(children().empty()) << ::testing::PrintToString(children());
}

TEST_F(QLMPopupManagerTest, DisposeDropsEverythingAtOnce) {
    manager().showPopup(popup("A", "Background", "MapUI"));
    manager().showPopup(popup("B"));
    manager().dispose();
    EXPECT_EQ(current(), "-");
    EXPECT_EQ(manager().numPopups(), 0);
    EXPECT_EQ(manager().currentBackgroundId(), std::optional<std::string>(""));
    // The manager can be used again after dispose() without another init().
    manager().showPopup(popup("C", "TintBackground"));
    EXPECT_EQ(*manager().currentBackgroundId(), "TintBackground");
}

TEST_F(QLMPopupManagerTest, APopupForcedDuringACloseEffectLeavesTheManagerWorking) {
    auto a = popup("A", "Background");
    manager().showPopup(a);
    seconds(0.4);
    a->close();
    // Stops inside the exit effect, which is still running at 0.2 s in the other tests.
    seconds(0.1);
    ASSERT_EQ(current(), "A") << "the case needs A in its closing effect";
    manager().forcePopup(popup("D"));
    EXPECT_EQ(current(), "D");
    EXPECT_TRUE(a->isDisposed()) << "the closing popup leaves instead of waiting in the queue";
    EXPECT_TRUE(manager().popupQueue().empty());
    // Long enough for the rest of A's exit effect to have ended; its end must not take D away.
    seconds(0.5);
    EXPECT_EQ(current(), "D");

    manager().currentPopup()->close();
    seconds(0.5);
    EXPECT_EQ(current(), "-") << "the forced popup must be able to close";
    manager().showPopup(popup("E"));
    EXPECT_EQ(current(), "E") << "and popups must open again";
    EXPECT_EQ(children(), (Ids{"modalLayer", "E"}));
}

TEST_F(QLMPopupManagerTest, APopupDisposedDuringItsOverlayExitEffectTakesTheOverlayAlong) {
    auto a = popup("A");
    manager().showPopup(a);
    seconds(0.4);
    auto o = popup("O");
    a->addOverlay(o);
    seconds(0.4);
    o->close();  // the overlay's exit effect starts
    seconds(0.1);
    // Weak pointers watch both popups without owning them. The local references are dropped next,
    // so that the manager's dispose() really frees A while the overlay's effect is still pending.
    std::weak_ptr<QLMPopup> popupLeft = a, overlayLeft = o;
    a.reset();
    o.reset();
    manager().dispose();  // drops the last owner of A at once
    ASSERT_TRUE(popupLeft.expired()) << "the case needs A freed before the effect ends";
    seconds(0.5);  // the effect's end must not reach the freed popup
    EXPECT_EQ(children(), Ids{}) << "the overlay goes with its popup";
    EXPECT_TRUE(overlayLeft.expired());
}

TEST_F(QLMPopupManagerTest, ADisposedPopupIsNotShown) {
    auto p = popup("P", "Background", "MapUI");
    p->dispose();
    manager().showPopup(p);
    EXPECT_EQ(current(), "-");
    // Not even the modal layer is added for a popup that was refused.
    EXPECT_EQ(children(), Ids{});
}
