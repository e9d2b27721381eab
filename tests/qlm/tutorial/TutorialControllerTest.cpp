/*
 * Drives the tutorial controller with small scripts built in memory and checks what it does to a
 * recording world. Typically a test loads a script, starts it, raises events on the world's
 * dispatchers and then reads the current event, the call log or the tracked analytics. An event
 * begins when its own trigger fires, and that trigger is armed while its predecessor is running,
 * so most scripts here are a pair of events. The controller is reached through a shared instance
 * and the last placed tile is static, so tests that loop over cases clear or replace what the
 * previous case left behind.
 */
#include "qlm/tutorial/TutorialController.h"

#include <numbers>

#include "TutorialFixture.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/tutorial/MisClickHandler.h"
#include "qlm/tutorial/TutorialPopup.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "runtime/display/Quad.h"

using qlm::tutorial::SceneObjectPlacement;
using qlm::tutorial::TriggerSource;
using qlm::tutorial::TutorialController;
using qlm::tutorial::TutorialPopup;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

using namespace qlmtest;

namespace {

// A script of events "a" -> "b" -> ..., each given as (id, trigger xml, commands xml, next xml).
struct Ev {
    // The trigger and commands are raw XML. The next field is either a plain id or complete
    // nextEvent elements.
    std::string id, trigger, commands, next;
};

// Joins the pieces without escaping, so they must already be valid XML. An empty trigger or next
// leaves its element out: {"a", "", "", "b"} becomes an event holding just the id a and a
// nextEvent of b.
std::string script(const std::vector<Ev>& events) {
    std::string s = "<tutorial>";
    for (const auto& e : events) {
        s += "<event><id>" + e.id + "</id>";
        if (!e.trigger.empty()) s += "<trigger>" + e.trigger + "</trigger>";
        s += e.commands;
        // A leading '<' marks ready-made elements, which lets a test give several nextEvents or a
        // platform attribute; other text is wrapped as a single id.
        if (!e.next.empty()) s += e.next.front() == '<' ? e.next : "<nextEvent>" + e.next + "</nextEvent>";
        s += "</event>";
    }
    return s + "</tutorial>";
}

std::string type(const std::string& t) {
    return "<type>" + t + "</type>";
}

class TutorialControllerTest : public TutorialFixture {
protected:
    void load(const std::vector<Ev>& events) { controller().loadXml(script(events)); }
    // Sends a close event that names no popup, unlike the connection lost test, which passes the
    // popup that closed.
    void popupClosed() {
        AnimPopupEvent e(AnimPopupEvent::POPUP_CLOSE);
        world->sources[TriggerSource::PopupManager].dispatchEvent(e);
    }
    // Compares whole log entries, so "center" does not match "center right".
    bool contains(const std::string& call) const {
        return std::count(world->calls.begin(), world->calls.end(), call) > 0;
    }
};

// The script lists the enabling commands ahead of the disabling ones. Run in that order, the
// blanket disables would wipe out the single button, objects and slots just enabled.
TEST_F(TutorialControllerTest, CommandsRunInTheirFixedOrderWhateverTheDocumentSays) {
    load({{"start", "",
           "<enablePowerups/><enableSlot><index>0</index><index>2</index></enableSlot>"
           "<enableHOs><target>ho_a</target><target>ho_b</target></enableHOs><enableButton><id>x</id></"
           "enableButton>"
           "<disableHOs/><disableAllSlots/><disableButtons/><disablePowerups/><requireAssets>iso</"
           "requireAssets>",
           ""}});
    controller().start();
    // The whole log is compared, so an extra call fails as well as a misplaced one. Each repeated
    // index or target gives a call of its own, in document order.
    EXPECT_EQ(world->calls, (std::vector<std::string>{"disablePowerups", "disableButtons", "enableButton x",
                                                      "all objects off", "object on ho_a", "object on ho_b",
                                                      "requireAssets iso", "disableAllSlots", "enableSlot 0",
                                                      "enableSlot 2", "enablePowerups"}));
    // With no successor to wait for, the event simply stays current; only an explicit completion
    // ends the tutorial.
    EXPECT_TRUE(controller().active());
    EXPECT_EQ(controller().currentTutorial(), "start");
}

// The first nextEvent in document order that names the current platform, or names none, wins. In
// the third row the general entry comes first and so beats the IOS one even on IOS; in the last
// row nothing fits and the result is empty.
TEST_F(TutorialControllerTest, TheNextEventIsChosenByPlatform) {
    const struct {
        const char* platform;
        const char* next;
        const char* expected;
    } rows[] = {
        {"ANDROID", R"(<nextEvent platform="IOS">ios</nextEvent><nextEvent>any</nextEvent>)", "any"},
        {"IOS", R"(<nextEvent platform="IOS">ios</nextEvent><nextEvent>any</nextEvent>)", "ios"},
        {"IOS", R"(<nextEvent>any</nextEvent><nextEvent platform="IOS">ios</nextEvent>)", "any"},
        {"ANDROID", R"(<nextEvent platform="IOS">ios</nextEvent>)", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.platform) + " " + r.next);
        world->platformName = r.platform;
        pugi::xml_document doc;
        doc.load_string((std::string("<event>") + r.next + "</event>").c_str());
        EXPECT_EQ(controller().findNextEventForPlatform(doc.first_child()), r.expected);
    }
}

TEST_F(TutorialControllerTest, EachTriggerTypeIsArmedOnItsSourceAndDisarmedWhenItFires) {
    const struct {
        const char* trigger;
        TriggerSource source;
        std::string_view event;
    } rows[] = {
        {"popupClosed", TriggerSource::PopupManager, AnimPopupEvent::POPUP_CLOSE},
        {"itemFound", TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND},
        {"sceneComplete", TriggerSource::SceneGame, tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE},
        {"popupLaunched", TriggerSource::PopupManager, AnimPopupEvent::POPUP_OPENED},
        {"hintUsed", TriggerSource::SceneHud, qlm::hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS},
        {"loadScreenComplete", TriggerSource::LoadingScreen, qlm::ui::QLMLoadingScreen::LOAD_SCREEN_CLOSED},
        {"resultsAnimsOver", TriggerSource::PopupManager, QLMPopupManager::POPUP_FX_COMPLETE},
        {"centerTileComplete", TriggerSource::TownEngine, tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED},
        {"tilePlaced", TriggerSource::PlacementController, tarnwick::iso::IsoTileEvent::TILE_PLACED},
        {"lastTileComplete", TriggerSource::BuildController,
         qlm::iso::engine::events::BuildEvent::BUILD_COMPLETE_CLICK},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.trigger);
        // Rebuilds the fixture by hand for each row, so a listener left by one trigger type cannot
        // be mistaken for the next one's.
        TearDown();
        SetUp();
        // lastTileComplete throws if there is no last tile and fires at once over a finished one,
        // so an unfinished tile is needed for it to wait. The object in placed is a different one,
        // which makes a new recording visible.
        TutorialController::lastTilePlaced() = townObject(true);
        world->placed = townObject(false);
        // hintUsed also needs a hint type; without the matching one it arms nothing.
        std::string trigger =
            type(r.trigger) +
            (std::string(r.trigger) == "hintUsed" ? "<hintType>magnifyingGlass</hintType>" : "");
        load({{"start", "", "", "next"}, {"next", trigger, "", ""}});
        controller().start();
        auto& source = world->sources[r.source];
        // The listener belongs to "next" but exists while "start" is still current.
        EXPECT_TRUE(source.hasEventListener(r.event));
        const auto before = TutorialController::lastTilePlaced();
        source.dispatchEventWith(r.event);
        EXPECT_EQ(controller().currentTutorial(), "next");
        // "next" has no successor, so nothing re-arms the same event and a listener found here
        // would be a leftover.
        EXPECT_FALSE(source.hasEventListener(r.event));
        // A placement records the object standing at its cell.
        EXPECT_EQ(TutorialController::lastTilePlaced(),
                  std::string(r.trigger) == "tilePlaced" ? world->placed : before);
    }
}

// A trigger that cannot be armed is passed over without an error, and the tutorial stays on the
// current event. The hint case uses a known trigger type with a hint other than the magnifying
// glass.
TEST_F(TutorialControllerTest, UnknownTriggersAndOtherHintsArmNothing) {
    for (const char* trigger :
         {"<type>nothing</type>", "<type>hintUsed</type><hintType>swapper</hintType>", ""}) {
        SCOPED_TRACE(trigger);
        TearDown();
        SetUp();
        load({{"start", "", "", "next"}, {"next", trigger, "", ""}});
        controller().start();
        for (auto& [source, dispatcher] : world->sources) {
            EXPECT_FALSE(dispatcher.hasEventListener(qlm::hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS));
            EXPECT_FALSE(dispatcher.hasEventListener(AnimPopupEvent::POPUP_CLOSE));
        }
        EXPECT_EQ(controller().currentTutorial(), "start");
    }
}

// Covers the three states of the last tile: none is an error, an unfinished one waits, and a
// finished one starts the event immediately. The throw comes out of start(), because that is where
// the successor's trigger is armed.
TEST_F(TutorialControllerTest, LastTileCompleteNeedsATileAndFiresAtOnceOverAFinishedOne) {
    load({{"start", "", "<onMisclick><allowed protected=\"x\"/></onMisclick>", "next"},
          {"next", type("lastTileComplete"), "", "after"},
          {"after", type("popupClosed"), "", ""}});
    // Caught by hand because the message is checked too; FAIL covers the case where nothing is
    // thrown.
    try {
        controller().start();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lastTileCompleteTrigger requires that there exist a last tile!");
    }
    // With a finished tile, arming the trigger of "next" starts it inside the call that is still
    // starting "start". The single start() therefore ends on "next", with the trigger of "after"
    // armed.
    TutorialController::lastTilePlaced() = townObject(false);
    controller().start();
    EXPECT_EQ(controller().currentTutorial(), "next");
    // The nested start armed its own trigger, and the first event's lock was not put up after it.
    EXPECT_TRUE(world->sources[TriggerSource::PopupManager].hasEventListener(AnimPopupEvent::POPUP_CLOSE));
    // When the nested start returns, the outer one is dealing with an event that is already over.
    // Putting up its misclick lock then would block the player during "next".
    EXPECT_EQ(controller().misclickHandler(), nullptr);
    popupClosed();
    EXPECT_EQ(controller().currentTutorial(), "after");
}

// Triggers that fire while being armed over a finished object, in a cycle, would start one another
// without end (the stack overflowed): the chain stops, traced, and the game goes on.
TEST_F(TutorialControllerTest, EventsThatStartOneAnotherAtOnceStopWhereTheyCycle) {
    const std::string finished = type("lastTileComplete");
    // The first script is an event that follows itself. The second enters a cycle of two from
    // outside: start, a, b, then a again.
    const std::vector<std::vector<Ev>> scripts = {
        {{"start", finished, "", "start"}},
        {{"start", "", "", "a"}, {"a", finished, "<disableButtons/>", "b"}, {"b", finished, "", "a"}},
    };
    for (const auto& events : scripts) {
        SCOPED_TRACE(script(events));
        TutorialController::lastTilePlaced() = townObject(false);
        load(events);
        controller().start();
        EXPECT_TRUE(sawTrace("start one another without end"));
        EXPECT_TRUE(controller().active()) << "the tutorial stays where it stopped";
        // Each start of "a" can log disableButtons once, so the count shows the chain stayed
        // within its limit.
        EXPECT_LE(std::count(world->calls.begin(), world->calls.end(), "disableButtons"),
                  static_cast<long>(TutorialController::MAX_CHAINED_STARTS));
        // A disposed controller is replaced by a new one, which has to be given the world again.
        // The trace is cleared so that the first script's message cannot satisfy the check for the
        // second.
        controller().dispose();
        controller().setWorld(world);
        clearTrace();
    }
}

// A trigger that fires while the misclick popup is open is ignored, not queued, but its listener
// stays armed. Closing the popup starts nothing by itself; the event has to be raised again.
TEST_F(TutorialControllerTest, ATriggerWhileTheMisclickPopupIsOpenWaitsForItsNextFiring) {
    load({{"start", "", "", "next"}, {"next", type("itemFound"), "", ""}});
    controller().start();
    controller().setMisclickPopupActive(true);
    raise(TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND);
    EXPECT_EQ(controller().currentTutorial(), "start");
    controller().setMisclickPopupActive(false);
    raise(TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND);
    EXPECT_EQ(controller().currentTutorial(), "next");
}

// Two rules meet here. A close event from the connection lost screen never counts as a trigger,
// and while that screen is known to the world one ordinary close is held back as well, except when
// the successor is the waiting message event.
TEST_F(TutorialControllerTest, TheConnectionLostScreenNeverTriggersAndHoldsTheNextEventBack) {
    auto lost = std::make_shared<TutorialPopup>(1, "", "");
    world->connectionLost = lost->asset().get();
    const struct {
        const char* next;
        bool waits;
    } rows[] = {{"next", true}, {TutorialController::WAITING_MESSAGE_EVENT, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.next);
        // Each row gets a new controller, so a close held back in one row has no effect on the
        // other.
        if (TutorialController::exists()) controller().dispose();
        controller().setWorld(world);
        load({{"start", "", "", r.next},
              {r.next, type("popupClosed"), "", "last"},
              {"last", type("itemFound"), "", ""}});
        controller().start();
        // The third argument names the popup that closed, which is how this event differs from the
        // plain one sent by popupClosed().
        AnimPopupEvent fromLost(AnimPopupEvent::POPUP_CLOSE, false, lost.get());
        world->sources[TriggerSource::PopupManager].dispatchEvent(fromLost);
        EXPECT_EQ(controller().currentTutorial(), "start");
        popupClosed();
        // For "next" the first ordinary close leaves the tutorial on "start" and the second moves
        // it on, although connectionLost is still set. The waiting message starts on the first.
        EXPECT_EQ(controller().currentTutorial(), r.waits ? "start" : r.next);
        if (r.waits) {
            popupClosed();
            EXPECT_EQ(controller().currentTutorial(), r.next);
        }
    }
}

// "more" follows the completing event, so its trigger would normally be armed. Completion must
// remove it, or the next popup to close would bring the finished tutorial back.
TEST_F(TutorialControllerTest, CompletingDisarmsTheNextTriggerSoNothingStartsAfterwards) {
    load({{"start", "", "<setTutorialComplete/>", "more"}, {"more", type("popupClosed"), "", ""}});
    controller().start();
    EXPECT_FALSE(controller().active());
    EXPECT_EQ(std::count(world->calls.begin(), world->calls.end(), "completeTutorial"), 1);
    EXPECT_TRUE(contains("FACEBOOK_LOGIN_UPSELL first"));
    EXPECT_TRUE(contains("tutorialComplete"));
    EXPECT_TRUE(contains("completeTutorialQuest"));
    EXPECT_EQ(world->tracked,
              (std::vector<std::string>{"Tutorial/Tutorial HOG Finished", "Tutorial/Tutorial Complete"}));
    popupClosed();
    EXPECT_EQ(controller().currentTutorial(), "start");
    EXPECT_FALSE(controller().active());
    // Only the trigger is gone, not the event: starting it by name still works and makes the
    // tutorial active again.
    controller().startEvent("more");
    EXPECT_TRUE(controller().active());
}

// The analytics depend on the id of the event that is ending, not on the one starting. An id with
// no entry sends nothing, and one event may send several entries, whose order is checked.
TEST_F(TutorialControllerTest, EachEventSendsItsAnalyticsWhenItsSuccessorTriggers) {
    const struct {
        const char* id;
        std::vector<std::string> sent;
    } rows[] = {
        {"findItem", {"Tutorial/Found High Heel"}},
        {"endHogScreen",
         {"Tutorial/HOG Results Screen: Clicked Home Button", "Tutorial/HOG Results Found Home Button"}},
        {"chooseRealm", {"Tutorial/Found Rabbit Hole", "Tutorial/2nd HOG Loaded"}},
        {"endSecondScene",
         {"Tutorial/Tutorial HOG Pool of Tears Finished", "property Last Event=Completed Second HOG",
          "Tutorial/ISO World Loaded #2"}},
        {"gotoBuild", {"Tutorial/Found Build Button"}},
        {"somethingElse", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        world->tracked.clear();
        load({{r.id, "", "", "next"}, {"next", type("itemFound"), "", ""}});
        // Started by name, because start() begins at the event called "start" and these rows use
        // other ids.
        controller().startEvent(r.id);
        raise(TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND);
        EXPECT_EQ(world->tracked, r.sent);
    }
}

// What an event locks or shows lasts only as long as the event. Raising the successor's trigger
// has to give back the objects and the scrolling and remove the particle and the arrow.
TEST_F(TutorialControllerTest, EndingAnEventUndoesItsLocksParticleAndArrow) {
    auto hud = std::make_shared<rt::Sprite>();
    stage.addChild(hud);
    world->hud = hud.get();
    world->objectPoints["ho_shoe"] = {100, 200};
    load({{"start", "",
           "<disableHOs/><disableIsoScrolling/><showArrow><type>hogItem</type><target>ho_shoe</target></"
           "showArrow>"
           "<showParticle><type>hogItem</type><particleImg>I</particleImg><particleXml>X</particleXml>"
           "<target>ho_shoe</target></showParticle>",
           "next"},
          {"next", type("itemFound"), "", ""}});
    controller().start();
    auto* arrow = controller().pointerArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->parent(), hud.get());
    EXPECT_FLOAT_EQ(arrow->scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(arrow->x(), 100);
    // The arrow is attached at once but invisible, and fades in as time advances.
    EXPECT_FLOAT_EQ(arrow->alpha(), 0);
    seconds(1.5);
    EXPECT_FLOAT_EQ(arrow->alpha(), 1);
    EXPECT_TRUE(contains("sparkle ho_shoe"));
    // Cleared so that the comparison below sees only the calls made while the event ends.
    world->calls.clear();
    raise(TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND);
    EXPECT_EQ(world->calls, (std::vector<std::string>{"stopSparkle", "particle stopped", "all objects on",
                                                      "scrolling on"}));
    // The pointer taken earlier is read again here, so the controller must detach the arrow
    // without destroying it.
    EXPECT_EQ(arrow->parent(), nullptr);
    EXPECT_FLOAT_EQ(arrow->alpha(), 0);
    EXPECT_EQ(controller().currentParticle(), nullptr);
}

// The point is the clipped size times the zoom, less the trimmed frame offset times the zoom, plus
// the viewport and view positions. For x that is 200 * 0.25 * 2 = 100, less 10 * 2 = 20, plus 30
// and 5, giving 115. For y it is 75 - 6 + 40 + 6 and a fixed 15, giving 130.
TEST_F(TutorialControllerTest, TheArrowOnAnObjectFollowsItsTrimmedZoomedImage) {
    SceneObjectPlacement p;
    p.width = 200;
    p.height = 100;
    p.clipWidth = 0.25f;
    p.clipHeight = 0.5f;
    p.frameX = 10;
    p.frameY = 4;
    p.zoomX = 2;
    p.zoomY = 1.5f;
    p.viewportX = 30;
    p.viewportY = 40;
    p.viewX = 5;
    p.viewY = 6;
    auto point = TutorialController::arrowPointOnObject(p);
    EXPECT_FLOAT_EQ(point.x, -20 + 100 + 30 + 5);
    EXPECT_FLOAT_EQ(point.y, -6 + 75 + 40 + 6 + 15);
}

// The arrow shares the button's parent, so both use the same coordinates. It is centred across the
// button: 300 + 80 / 2 + 4 = 344.
TEST_F(TutorialControllerTest, AButtonArrowSitsBelowItsButtonOrAboveItNearTheBottom) {
    auto holder = std::make_shared<rt::Sprite>();
    stage.addChild(holder);
    auto button = std::make_shared<rt::Quad>(80, 40, 0x336699);
    holder->addChild(button);
    world->buttons["btn"] = button.get();
    const struct {
        const char* name;
        float y;
        bool below;
    } rows[] = {{"near the top", 10, true}, {"near the bottom", 740, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        button->setPosition(300, r.y);
        load({{"start", "",
               "<showArrow><type>button</type><target>btn</target><xOffset>4</xOffset>"
               "<yOffset>2</yOffset></showArrow>",
               "next"},
              {"next", type("itemFound"), "", ""}});
        controller().start();
        auto* arrow = controller().pointerArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->parent(), holder.get());
        EXPECT_FLOAT_EQ(arrow->x(), 300 + 40 + 4);
        // Below, the arrow starts from the button's lower edge: 10 + 40 + 2 = 52. Above, it starts
        // from the top edge and is turned by half a circle: 740 + 2 = 742. The y offset is added
        // downwards in both cases.
        EXPECT_FLOAT_EQ(arrow->y(), r.below ? r.y + 40 + 2 : r.y + 2);
        EXPECT_NEAR(arrow->rotation(), r.below ? 0 : std::numbers::pi, 1e-5);
        // Ends the event so that its arrow is taken down before the next row loads its script.
        raise(TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND);
    }
}

// The centre of the 80 by 40 button at (100, 100) is (140, 120). For questBtn the particle is
// shifted by -3 and +6, to (137, 126).
TEST_F(TutorialControllerTest, AButtonParticleStandsAtItsCentreAndAQuestButtonsIsNudged) {
    auto holder = std::make_shared<rt::Sprite>();
    stage.addChild(holder);
    auto button = std::make_shared<rt::Quad>(80, 40, 0x336699);
    button->setPosition(100, 100);
    holder->addChild(button);
    for (const char* name : {"mapBtn", "questBtn"}) {
        SCOPED_TRACE(name);
        world->buttons = {{name, button.get()}};
        load({{"start", "",
               std::string("<showParticle><type>button</type><particleImg>I</particleImg>"
                           "<particleXml>X</particleXml><target>") +
                   name + "</target></showParticle>",
               "next"},
              {"next", type("itemFound"), "", ""}});
        controller().start();
        auto* particle = controller().currentParticle();
        ASSERT_NE(particle, nullptr);
        const bool quest = std::string(name) == "questBtn";
        EXPECT_FLOAT_EQ(particle->x(), quest ? 137 : 140);
        EXPECT_FLOAT_EQ(particle->y(), quest ? 126 : 120);
        EXPECT_EQ(particle->parent(), holder.get());
        raise(TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND);
        EXPECT_EQ(controller().currentParticle(), nullptr);
    }
    // A target that is not on screen gives no particle and no error, so the event still starts.
    world->buttons.clear();
    load({{"start", "", "<showParticle><type>button</type><target>gone</target></showParticle>", ""}});
    controller().start();
    EXPECT_EQ(controller().currentParticle(), nullptr);
}

// The type is matched whatever its case, as the mixed spellings in the rows show. Only the object
// at a cell is set up here, so the selected and last placed rows find nothing and must leave the
// camera alone.
TEST_F(TutorialControllerTest, CameraCentringFindsItsObjectOrTracesItsAbsence) {
    world->cellTile = townObject(false);
    const struct {
        const char* element;
        const char* expected;
    } rows[] = {
        {R"(<centerTile type="Coordinates"><centerTle><x>2</x><z>5</z></centerTle></centerTile>)", "center"},
        {R"(<centerTile type="coordinates" alignment="right"><centerTle><x>2</x><z>5</z></centerTle></centerTile>)",
         "center right"},
        {R"(<centerTile type="selected"/>)", nullptr},
        {R"(<centerTile type="LASTPLACED"/>)", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        world->calls.clear();
        load({{"start", "", r.element, ""}});
        controller().start();
        // Both entries are looked for because contains() matches exactly and an aligned call is
        // logged differently.
        EXPECT_EQ(contains("center") || contains("center right"), r.expected != nullptr);
        if (r.expected) {
            EXPECT_TRUE(contains(r.expected));
        }
    }
    // Unlike an absent object, a missing type is an error in the script itself and throws.
    load({{"start", "", "<centerTile/>", ""}});
    EXPECT_THROW(controller().start(), std::runtime_error);
}

// The popup's text key is built from the event id in capitals: firstItemFound gives
// TUTORIAL_FIRSTITEMFOUND_TEXT. The three events run in turn over the same open popup, so each
// placement depends on the one before.
TEST_F(TutorialControllerTest, EventPopupsAreKeyedByTheEventAndPlacedAsAsked) {
    load({{"firstItemFound", "", "<showPopup><expression>3</expression></showPopup>", ""},
          {"overlay", "", "<showPopup><expression>2</expression><addAsOverlay/></showPopup>", ""},
          {"queued", "", "<showPopup><expression>2</expression></showPopup>", ""}});
    controller().startEvent("firstItemFound");
    seconds(0.5);
    auto first = std::dynamic_pointer_cast<TutorialPopup>(QLMPopupManager::instance().currentPopup());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->contentTxt()->text(),
              tarnwick::utils::Localization::instance().getString("TUTORIAL_FIRSTITEMFOUND_TEXT"));
    EXPECT_TRUE(contains("picture off"));
    controller().startEvent("overlay");
    seconds(0.5);
    // The overlay is attached to the popup already showing and does not replace it.
    EXPECT_NE(first->overlay(), nullptr);
    controller().startEvent("queued");
    // Without the overlay flag the new popup waits in the queue while the first remains current.
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), first);
    EXPECT_EQ(QLMPopupManager::instance().popupQueue().size(), 1u);
}

TEST_F(TutorialControllerTest, DisposingLeavesAFreshControllerAndKeepsTheLastPlacedTile) {
    auto tile = townObject(false);
    TutorialController::lastTilePlaced() = tile;
    load({{"start", "", "", "next"}, {"next", type("itemFound"), "", ""}});
    controller().start();
    EXPECT_TRUE(TutorialController::isActive());
    controller().dispose();
    EXPECT_FALSE(TutorialController::isActive());
    // Must be checked before controller() is called again, since that call creates a new instance.
    EXPECT_FALSE(TutorialController::exists());
    // The world's dispatchers outlive the controller, so a listener left on them would call into a
    // disposed object.
    EXPECT_FALSE(world->sources[TriggerSource::SceneMode].hasEventListener(
        tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND));
    EXPECT_FALSE(controller().active());
    EXPECT_FALSE(controller().hasEvent("start"));
    // The tile is static, not part of the instance, so later lastTileComplete triggers can still
    // use it.
    EXPECT_EQ(TutorialController::lastTilePlaced(), tile);
}

// A successor id that matches no event leaves nothing to arm, and start() does not throw.
// Malformed XML is treated more strictly: the unclosed elements make loadXml throw.
TEST_F(TutorialControllerTest, AMissingEventLeavesTheTutorialWhereItIs) {
    load({{"start", "", "", "nowhere"}});
    controller().start();
    EXPECT_TRUE(controller().active());
    EXPECT_EQ(controller().currentTutorial(), "start");
    EXPECT_THROW(controller().loadXml("<tutorial><event>"), std::runtime_error);
}

}  // namespace
