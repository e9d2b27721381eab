/*
 * Tests the tutorial lock that keeps the player to the allowed controls and reminds them after a
 * stray tap. The handler is built from an onMisclick element; enable() locks objects that listen
 * for touches, and a tap that then lands elsewhere is caught as a misclick. The lock ends when the
 * element's trigger is raised or the handler is disposed. The tests tap at fixed stage positions,
 * so the layout in SetUp and the taps must be changed together.
 */
#include "qlm/tutorial/MisClickHandler.h"

#include "TutorialFixture.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/tutorial/TutorialPopup.h"
#include "runtime/display/Quad.h"
#include "runtime/events/TouchEvent.h"

using qlm::tutorial::MisClickHandler;
using qlm::tutorial::TriggerSource;
using qlm::tutorial::TutorialPopup;
using qlm::ui::QLMPopupManager;

using namespace qlmtest;

namespace {

// A touch-listening box on the stage with a counter of the touches it saw begin.
struct Control {
    std::shared_ptr<rt::Sprite> sprite = std::make_shared<rt::Sprite>();
    rt::Subscription sub;
    int began = 0;
};

// The hintUsed trigger with magnifyingGlass is what ends this lock, and showPopup asks for the
// reminder.
const char* PLAIN = R"(<onMisclick><allowed protected="Powerup3"><trigger><type>hintUsed</type>
    <hintType>magnifyingGlass</hintType></trigger></allowed>
    <showPopup><expression>3</expression></showPopup></onMisclick>)";

class MisClickHandlerTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        if (IsSkipped()) return;
        // hud (listens) > Powerup3 (listens); other (listens); still (does not listen) > inner
        // (listens); the town engine's container and the connection-lost screen (both listen).
        hud = listening("hud", 0, 0, 200, 100, stage);
        powerup = listening("Powerup3", 20, 20, 60, 60, *hud.sprite);
        // Takes the place of the empty listener that listening() put in sub. It raises the trigger
        // from inside the touch, so the lock is lifted while that touch is still being dispatched.
        powerup.sub = powerup.sprite->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) {
            auto& t = static_cast<rt::TouchEvent&>(e);
            if (!t.getTouch(powerup.sprite.get(), rt::TouchPhase::Began)) return;
            ++powerup.began;
            // The power-up raises its use while the touch begins.
            raise(TriggerSource::SceneHud, qlm::hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS);
        });
        other = listening("other", 300, 0, 100, 100, stage);
        still = std::make_shared<rt::Sprite>();
        still->setName("still");
        stage.addChild(still);
        inner = listening("inner", 300, 300, 50, 50, *still);
        town = listening("town", 500, 300, 100, 100, stage);
        lost = listening("lost", 700, 300, 100, 100, stage);
        lostChild = listening("lostChild", 0, 0, 50, 50, *lost.sprite);
        world->townContainer = town.sprite.get();
        world->connectionLost = lost.sprite.get();
        world->popupManager = &QLMPopupManager::instance();
        // The popup layer goes on top so that popups catch their own touches.
        stage.addChild(layer);
    }
    Control listening(const std::string& name, float x, float y, float w, float h,
                      rt::DisplayObjectContainer& parent) {
        Control c;
        c.sprite->setName(name);
        c.sprite->setPosition(x, y);
        c.sprite->addChild(std::make_shared<rt::Quad>(w, h, 0x445566));
        // The listener does nothing, but having one is what makes the handler lock the object:
        // still has none and stays touchable, while inner inside it is locked.
        c.sub = c.sprite->addEventListener(rt::TouchEvent::TOUCH, [](rt::Event&) {});
        parent.addChild(c.sprite);
        return c;
    }
    std::unique_ptr<MisClickHandler> handler(const char* xml) {
        // The document is a member so that the node given to the handler outlives this call.
        // Loading replaces the whole tree, so nodes from an earlier call are no longer valid.
        doc.load_string(xml);
        return std::make_unique<MisClickHandler>(doc.first_child(), controller());
    }
    bool misclickPopupUp() const {
        return dynamic_cast<TutorialPopup*>(QLMPopupManager::instance().currentPopup().get()) != nullptr;
    }

    pugi::xml_document doc;
    Control hud, powerup, other, inner, town, lost, lostChild;
    std::shared_ptr<rt::Sprite> still;
};

TEST_F(MisClickHandlerTest, PlainModeLocksListenersButTheProtectedChainAndTheFixedScreens) {
    other.sprite->setTouchable(false);  // untouchable before the lock: restored as touchable
    auto h = handler(PLAIN);
    h->enable();
    struct Row {
        const char* name;
        rt::DisplayObject* object;
        bool touchable;
    };
    // hud stays open although the element doesn't name it: an untouchable parent would keep
    // touches from Powerup3.
    const Row rows[] = {{"hud, ancestor of the protected control", hud.sprite.get(), true},
                        {"Powerup3", powerup.sprite.get(), true},
                        {"other", other.sprite.get(), false},
                        {"still, listens for nothing", still.get(), true},
                        {"inner", inner.sprite.get(), false},
                        {"the town engine's container", town.sprite.get(), true},
                        {"the connection-lost screen", lost.sprite.get(), true},
                        {"inside the connection-lost screen", lostChild.sprite.get(), true},
                        {"the stage", &stage, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.object->touchable(), r.touchable);
    }
    h->dispose();
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("restored: ") + r.name);
        EXPECT_TRUE(r.object->touchable());
    }
}

TEST_F(MisClickHandlerTest, AStrayTapRemindsOnceUntilAPopupCloses) {
    auto h = handler(PLAIN);
    h->enable();
    touch.tap({320, 20});  // on the locked control: lands on the stage
    seconds(0.5);
    EXPECT_TRUE(misclickPopupUp());
    EXPECT_TRUE(controller().misclickPopupActive());
    auto first = QLMPopupManager::instance().currentPopup();
    // While the reminder is up, another stray tap neither replaces it nor queues a second one.
    touch.tap({900, 700});
    seconds(0.5);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), first);
    EXPECT_TRUE(QLMPopupManager::instance().popupQueue().empty());
    // Closing the popup starts the watch again, so the next stray tap reminds once more.
    closeCurrentPopup();
    EXPECT_FALSE(controller().misclickPopupActive());
    EXPECT_FALSE(misclickPopupUp());
    touch.tap({900, 700});
    seconds(0.5);
    EXPECT_TRUE(misclickPopupUp());
}

TEST_F(MisClickHandlerTest, ADragOfFifteenPixelsIsNoMisclick) {
    const struct {
        float distance;
        bool misclick;
    } rows[] = {{15, false}, {40, false}, {14, true}};
    // The limit itself already counts as a drag: moving from 500 to 515 is no misclick, moving to
    // 514 is one.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.distance);
        // Each row needs a fresh stage and popup state, so the fixture is rebuilt by hand. The
        // handler of the row before is already destroyed by then, and the framework's own TearDown
        // ends the last row.
        TearDown();
        SetUp();
        auto h = handler(PLAIN);
        h->enable();
        touch.drag({500, 600}, {500 + r.distance, 600}, 3);
        seconds(0.5);
        EXPECT_EQ(misclickPopupUp(), r.misclick);
    }
}

TEST_F(MisClickHandlerTest, TheAllowedControlLiftsTheLockWithinItsTouch) {
    auto h = handler(PLAIN);
    h->enable();
    // Powerup3 covers 20 to 80 both ways, so this tap hits it. Its listener raises the trigger as
    // the touch begins, and the end of the same tap must not count as a misclick.
    touch.tap({40, 40});
    seconds(0.5);
    EXPECT_EQ(powerup.began, 1);
    EXPECT_FALSE(misclickPopupUp());
    EXPECT_TRUE(other.sprite->touchable());
    touch.tap({900, 700});
    seconds(0.5);
    EXPECT_FALSE(misclickPopupUp());
}

TEST_F(MisClickHandlerTest, WithoutAReminderACaughtTapOnlyStopsTheWatch) {
    auto h = handler(R"(<onMisclick><allowed protected="Powerup3"><trigger><type>hintUsed</type>
        <hintType>magnifyingGlass</hintType></trigger></allowed></onMisclick>)");
    h->enable();
    touch.tap({900, 700});
    seconds(0.5);
    EXPECT_FALSE(misclickPopupUp());
    // Lock and watch are separate: with no showPopup the tap ends the watch, but other stays
    // locked.
    EXPECT_FALSE(h->watching());
    EXPECT_FALSE(other.sprite->touchable());
}

TEST_F(MisClickHandlerTest, TownAndShopModesKeepTheirSubtree) {
    // hud serves both modes, as the canvas kept in town mode and as the cottage panel kept in shop
    // mode. In shop mode protected names a panel; in town mode it names a further control, which
    // is why other is touchable in the town row alone. That row also shows TRUE accepted in
    // capitals.
    world->canvas = hud.sprite.get();
    world->shopPanels["cottage"] = hud.sprite.get();
    const struct {
        const char* name;
        const char* xml;
        bool shopOpen;
    } rows[] = {
        {"town", R"(<onMisclick><allowed exceptIsoScreen="TRUE" protected="other"/></onMisclick>)", false},
        {"shop", R"(<onMisclick><allowed protectedIsStoreIso="true" protected="cottage"/></onMisclick>)",
         true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        world->shopOpen = r.shopOpen;
        auto h = handler(r.xml);
        h->enable();
        EXPECT_TRUE(hud.sprite->touchable());
        EXPECT_TRUE(powerup.sprite->touchable());
        EXPECT_TRUE(town.sprite->touchable());
        EXPECT_TRUE(lostChild.sprite->touchable());
        EXPECT_FALSE(inner.sprite->touchable());
        EXPECT_EQ(other.sprite->touchable(), std::string(r.name) == "town");
        h->dispose();
        EXPECT_TRUE(inner.sprite->touchable());
    }
}

// What is kept inside a listening container stays reachable: the container takes touches again.
TEST_F(MisClickHandlerTest, TownAndShopModesReachWhatTheyKeepThroughListeningAncestors) {
    // Powerup3 lies inside hud, which listens and would otherwise be locked. The rows keep it by
    // three routes: as the canvas, by its name while the canvas is elsewhere, and as the shop
    // panel.
    world->shopPanels["cottage"] = powerup.sprite.get();
    const struct {
        const char* name;
        const char* xml;
        bool shopOpen;
        rt::DisplayObject* canvas;
    } rows[] = {
        {"town", R"(<onMisclick><allowed exceptIsoScreen="true" protected="nothing"/></onMisclick>)", false,
         powerup.sprite.get()},
        {"town, by name",
         R"(<onMisclick><allowed exceptIsoScreen="true" protected="Powerup3"/></onMisclick>)", false,
         still.get()},
        {"shop", R"(<onMisclick><allowed protectedIsStoreIso="true" protected="cottage"/></onMisclick>)",
         true, still.get()}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        world->shopOpen = r.shopOpen;
        world->canvas = r.canvas;
        // The fixture isn't rebuilt between rows, so the count of the row before has to be
        // cleared.
        powerup.began = 0;
        auto h = handler(r.xml);
        h->enable();
        EXPECT_TRUE(hud.sprite->touchable()) << "the kept control's parent stays locked";
        EXPECT_FALSE(other.sprite->touchable());
        touch.tap({40, 40});
        seconds(0.5);
        EXPECT_EQ(powerup.began, 1) << "the kept control cannot be touched";
        h->dispose();
        EXPECT_TRUE(other.sprite->touchable());
    }
}

TEST_F(MisClickHandlerTest, BadElementsAndAClosedShopAreErrors) {
    // An element without allowed is refused while the handler is being built, before enable().
    EXPECT_THROW(handler("<onMisclick/>"), std::runtime_error);
    auto h = handler(R"(<onMisclick><allowed protectedIsStoreIso="true" protected="cottage"/></onMisclick>)");
    try {
        h->enable();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Misclick with a shop item was called but the pop up isn't visible!");
    }
    // With the shop open, enable() gets past the first error but still throws, as no panel is
    // registered under cottage.
    world->shopOpen = true;
    auto h2 =
        handler(R"(<onMisclick><allowed protectedIsStoreIso="true" protected="cottage"/></onMisclick>)");
    EXPECT_THROW(h2->enable(), std::runtime_error);
}

}  // namespace
