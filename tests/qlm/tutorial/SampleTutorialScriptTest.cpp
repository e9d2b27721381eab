// The sample script played through the controller: each event's successor is started by raising
// its trigger, from the first scene to the completion.
#include <algorithm>
#include <map>

#include "TutorialFixture.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/ui/QLMLoadingScreen.h"

using qlm::tutorial::TriggerSource;
using qlm::tutorial::TutorialController;
using tarnwick::ui::AnimPopupEvent;

using namespace qlmtest;

namespace {

class SampleTutorialScriptTest : public TutorialFixture {};

// The script is parsed a second time here, apart from the controller. From that copy the loop
// works out which event should follow, raises that event's trigger and expects the controller to
// land on it, so a broken link in the script fails at the event where it occurs.
TEST_F(SampleTutorialScriptTest, EveryEventLeadsToTheNextUntilTheTutorialCompletes) {
    // Maps the trigger type names used in the script to the dispatcher and event that fire them. A
    // type new to the script needs a row here, or the lookup in the loop fails.
    const std::map<std::string, std::pair<TriggerSource, std::string_view>> triggers = {
        {"popupClosed", {TriggerSource::PopupManager, AnimPopupEvent::POPUP_CLOSE}},
        {"popupLaunched", {TriggerSource::PopupManager, AnimPopupEvent::POPUP_OPENED}},
        {"itemFound", {TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND}},
        {"sceneComplete", {TriggerSource::SceneGame, tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE}},
        {"hintUsed", {TriggerSource::SceneHud, qlm::hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS}},
        {"loadScreenComplete", {TriggerSource::LoadingScreen, qlm::ui::QLMLoadingScreen::LOAD_SCREEN_CLOSED}},
        {"resultsAnimsOver", {TriggerSource::PopupManager, qlm::ui::QLMPopupManager::POPUP_FX_COMPLETE}},
        {"centerTileComplete", {TriggerSource::TownEngine, tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED}},
        {"tilePlaced", {TriggerSource::PlacementController, tarnwick::iso::IsoTileEvent::TILE_PLACED}},
        {"lastTileComplete",
         {TriggerSource::BuildController, qlm::iso::engine::events::BuildEvent::BUILD_COMPLETE_CLICK}},
    };
    // The world takes a raw pointer, so this owner has to stay in scope for the whole run.
    auto shopPanel = std::make_shared<rt::Sprite>();
    world->shopOpen = true;
    world->shopPanels["cottage"] = shopPanel.get();
    // The tilePlaced trigger records this object as the last placed tile. With true it counts as
    // unfinished, so lastTileComplete waits for its event; a finished one would fire while being
    // armed and put the controller a step ahead of the loop.
    world->placed = townObject(true);
    pugi::xml_document script;
    ASSERT_TRUE(script.load_string(compiledFile("xml/tutorial.xml").c_str()));
    controller().loadXml(compiledFile("xml/tutorial.xml"));
    controller().start();
    std::vector<std::string> visited{controller().currentTutorial()};
    // The cap of 100 ends the run if the script loops back on itself.
    while (controller().active() && visited.size() < 100) {
        pugi::xml_node current, next;
        for (auto e : script.child("tutorial").children("event"))
            if (controller().currentTutorial() == e.child_value("id")) current = e;
        // Asking the controller applies its own platform rule, so the loop needs no second copy of
        // it.
        const std::string nextId = controller().findNextEventForPlatform(current);
        for (auto e : script.child("tutorial").children("event"))
            if (nextId == e.child_value("id")) next = e;
        ASSERT_TRUE(next) << "after " << visited.back();
        // A successor with no trigger gives an empty type, which is not in the table and stops the
        // test.
        const auto found = triggers.find(next.child("trigger").child_value("type"));
        ASSERT_NE(found, triggers.end()) << nextId;
        raise(found->second.first, found->second.second);
        // One raise must move exactly one event on. Staying put or running ahead would both fail
        // here.
        ASSERT_EQ(controller().currentTutorial(), nextId);
        visited.push_back(nextId);
    }
    EXPECT_EQ(visited.front(), "start");
    EXPECT_EQ(visited.back(), "done");
    // Only the visit is checked, not the order; the loop above has already tied each event to its
    // predecessor.
    for (const char* id : {"endHogScreen", "closeEnterTownPopup", "gotoMap", "chooseRealm", "endSecondScene",
                           "gotoBuild", "centerOnCottage", "displayCottageWaitingMessage", "clickOnComplete",
                           "proceedThroughFableUnlockPopup"})
        EXPECT_NE(std::find(visited.begin(), visited.end(), id), visited.end()) << id;
    EXPECT_FALSE(controller().active());
    // Counted rather than searched for, since a second completion would be as wrong as none.
    EXPECT_EQ(std::count(world->calls.begin(), world->calls.end(), "completeTutorial"), 1);
    for (const char* action :
         {"Found High Heel", "Found Second Hidden Object", "Used Hint", "Found Last Hidden Object",
          "HOG Results Found Home Button", "Found Quest Manager", "Found Fable Button", "2nd HOG Loaded",
          "ISO World Loaded #2", "Found Build Button", "Thatched Cottage Placed",
          "Thatched Cottage Build Complete", "Pool of Tears Unlocked", "Tutorial Complete"})
        EXPECT_NE(std::find(world->tracked.begin(), world->tracked.end(), std::string("Tutorial/") + action),
                  world->tracked.end())
            << action;
    // Nothing starts once the tutorial is complete.
    for (const auto& [name, trigger] : triggers) raise(trigger.first, trigger.second);
    EXPECT_EQ(controller().currentTutorial(), "done");
    EXPECT_FALSE(controller().active());
}

}  // namespace
