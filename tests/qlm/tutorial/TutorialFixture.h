// Fixture of the tutorial: the generic popup screens (compiled popup library, English strings, a
// popup layer on the stage) and a recording stand-in for the game the tutorial drives, whose
// trigger sources are plain dispatchers the test raises.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../popups/GenericPopupScreens.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/tutorial/TutorialWorld.h"
#include "support/Screenshots.h"

namespace qlmtest {

// Answers the controller's questions from public fields that a test sets beforehand, and turns
// most commands into a line of text in calls or tracked. Nothing here acts on a game: disabling a
// button, for example, only records the request, and the display object in buttons keeps its
// state. Expectations therefore compare strings, so changing a recorded word means changing the
// tests that look for it.
class RecordingWorld : public qlm::tutorial::TutorialWorld {
public:
    explicit RecordingWorld(rt::Stage& s) : stageRef(s) {}

    rt::Stage* stage() override { return &stageRef; }
    rt::DisplayObject* connectionLostScreen() override { return connectionLost; }
    rt::DisplayObject* townEngineContainer() override { return townContainer; }
    rt::DisplayObject* townCanvas() override { return canvas; }
    bool shopIsCurrentPopup() override { return shopOpen; }
    // The lookup uses find and not operator[], so asking for an unknown id gives null and leaves
    // no empty entry behind in the map.
    rt::DisplayObject* shopPanelFor(const std::string& id) override {
        auto found = shopPanels.find(id);
        return found == shopPanels.end() ? nullptr : found->second;
    }
    std::string platform() override { return platformName; }
    rt::DisplayObject* getButton(const std::string& name) override {
        auto found = buttons.find(name);
        return found == buttons.end() ? nullptr : found->second;
    }
    // The state comes first and the name after one space: ("shop", false) is recorded as
    // "disableButton shop". The name isn't checked against buttons.
    void setButtonEnabled(const std::string& name, bool on) override {
        log((on ? "enableButton " : "disableButton ") + name);
    }
    void setAllButtonsEnabled(bool on) override { log(on ? "enableButtons" : "disableButtons"); }
    // The order of the checks matters. A source listed in missingSources is null even when a real
    // popup manager is set. Otherwise operator[] makes the dispatcher on first request, and since
    // a std::map never moves its elements, the returned pointer stays valid while further sources
    // are added.
    rt::EventDispatcher* triggerSource(qlm::tutorial::TriggerSource s) override {
        if (missingSources.count(s)) return nullptr;
        if (s == qlm::tutorial::TriggerSource::PopupManager && popupManager) return popupManager;
        return &sources[s];
    }
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> placedTileView(const rt::Event&) override {
        return placed;
    }
    // Compares by identity with the popup's asset. The test on connectionLost has to come first:
    // without it, a popup whose asset is null would match a screen that was never set.
    bool isPopupOfConnectionLost(const rt::Event& e) override {
        return connectionLost && tarnwick::ui::AnimPopupEvent::popupOf(e) &&
               tarnwick::ui::AnimPopupEvent::popupOf(e)->asset().get() == connectionLost;
    }
    bool sceneOpen() override { return scene; }
    void setScenePictureTouchable(bool on) override { log(on ? "picture on" : "picture off"); }
    void setPowerupsEnabled(bool on) override { log(on ? "enablePowerups" : "disablePowerups"); }
    void disableAllSlots() override { log("disableAllSlots"); }
    void enableActiveSlots() override { log("enableActiveSlots"); }
    void enableSlot(int i) override { log("enableSlot " + std::to_string(i)); }
    void setAllObjectsTouchable(bool on) override { log(on ? "all objects on" : "all objects off"); }
    void setObjectTouchable(const std::string& n, bool) override { log("object on " + n); }
    // The words recorded here and in finishScene differ from the method names, so an expectation
    // has to look for "dontFinishHOG" and "finishHOG".
    void dontFinishScene() override { log("dontFinishHOG"); }
    void finishScene() override { log("finishHOG"); }
    void pointToMagnifyingGlass() override { log("pointToMagnifyingGlass"); }
    // Makes a new sprite on each call and keeps no reference to it, so its life depends on the
    // caller. Of the three strings only the last reaches the log.
    std::shared_ptr<rt::DisplayObject> sparkleObject(const std::string&, const std::string&,
                                                     const std::string& o) override {
        log("sparkle " + o);
        return std::make_shared<rt::Sprite>();
    }
    void stopSparkle() override { log("stopSparkle"); }
    std::shared_ptr<rt::DisplayObject> makeParticle(const std::string&, const std::string&) override {
        return std::make_shared<rt::Sprite>();
    }
    void startParticle(rt::DisplayObject&) override { log("particle started"); }
    void stopParticle(rt::DisplayObject&) override { log("particle stopped"); }
    rt::DisplayObjectContainer* sceneHud() override { return hud; }
    // An object without an entry gives nullopt, which the caller can tell apart from a real point
    // at 0,0.
    std::optional<rt::Point> objectArrowPoint(const std::string& o) override {
        auto found = objectPoints.find(o);
        if (found == objectPoints.end()) return std::nullopt;
        return found->second;
    }
    void setTownScrolling(bool on) override { log(on ? "scrolling on" : "scrolling off"); }
    // Hands out the same cellTile whatever the cell, so the log line, such as "tileAt 3,4", is the
    // only evidence of which cell was asked for.
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> tileAt(int x, int z) override {
        log("tileAt " + std::to_string(x) + "," + std::to_string(z));
        return cellTile;
    }
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> selectedTile() override { return selected; }
    // The view is not looked at, so the log tells that something was centred and on which variant,
    // but not what.
    void centerOn(qlm::iso::QLMIsoObjectTileView&, bool right) override {
        log(right ? "center right" : "center");
    }
    void showMouseOver(qlm::iso::QLMIsoObjectTileView&) override { log("mouseOver"); }
    void highlightShopObject(const std::string& id, bool on) override {
        log((on ? "highlight " : "unhighlight ") + id);
    }
    void disableTopBar() override { log("disableTopBar"); }
    void requireAssets(const std::string& g) override { log("requireAssets " + g); }
    void showEnchantmentExplanation() override { log("showEnchantmentExplanation"); }
    void enableQuests() override { log("enableQuests"); }
    void completeTutorialQuest() override { log("completeTutorialQuest"); }
    void sendCompleteTutorial() override { log("completeTutorial"); }
    void raiseFacebookLoginUpsell() override { log("FACEBOOK_LOGIN_UPSELL first"); }
    void markTutorialComplete() override { log("tutorialComplete"); }
    // Tracking goes to a list of its own, so a test can compare calls in sequence without these
    // entries in between. Category "a" with action "b" is stored as "a/b", and user properties
    // share the list with the prefix "property ".
    void track(const std::string& c, const std::string& a) override { tracked.push_back(c + "/" + a); }
    void setUserProperty(const std::string& n, const std::string& v) override {
        tracked.push_back("property " + n + "=" + v);
    }

    void log(std::string line) { calls.push_back(std::move(line)); }
    // Dispatches on the plain dispatcher in sources, creating it if nobody has asked for it yet.
    // It bypasses popupManager: once that is set, listeners attached through triggerSource sit on
    // the real manager and don't hear an event raised here.
    void raise(qlm::tutorial::TriggerSource s, std::string_view type) { sources[s].dispatchEventWith(type); }

    // A reference, so the stage has to outlive this object.
    rt::Stage& stageRef;
    // This and the other raw display pointers own nothing. The test keeps the objects alive for as
    // long as the controller may ask for them, and null stands for a part of the screen that isn't
    // there.
    rt::DisplayObject* connectionLost = nullptr;
    rt::DisplayObject* townContainer = nullptr;
    rt::DisplayObject* canvas = nullptr;
    bool shopOpen = false;
    std::map<std::string, rt::DisplayObject*> shopPanels;
    std::string platformName = "ANDROID";
    std::map<std::string, rt::DisplayObject*> buttons;
    std::map<qlm::tutorial::TriggerSource, rt::EventDispatcher> sources;
    std::set<qlm::tutorial::TriggerSource> missingSources;
    rt::EventDispatcher* popupManager = nullptr;  // the real one, when set
    // Empty until a test fills them, so by default each of the tile queries answers with a null
    // pointer.
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> placed, cellTile, selected;
    bool scene = true;
    rt::DisplayObjectContainer* hud = nullptr;
    std::map<std::string, rt::Point> objectPoints;
    // Lines stand in the order in which the commands arrived, so a test can check sequence as well
    // as presence.
    std::vector<std::string> calls;
    std::vector<std::string> tracked;
};

class TutorialFixture : public GenericPopupScreens {
protected:
    void SetUp() override {
        GenericPopupScreens::SetUp();
        // A skip raised in the base's SetUp returns only from that function, so without this check
        // the set-up would go on and load art for a test that won't run.
        if (IsSkipped()) return;
        tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                              compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
        // Kept under its concrete type, so that a test can reach the fields and the log that the
        // TutorialWorld interface doesn't offer.
        world = std::make_shared<RecordingWorld>(stage);
        controller().setWorld(world);
    }
    void TearDown() override {
        // TearDown also runs after a skipped set-up, so exists() is asked before controller() goes
        // through instance(). The controller is disposed while the world is still held here, and
        // the world is let go before the base class takes down what it refers to.
        if (qlm::tutorial::TutorialController::exists()) controller().dispose();
        // This is static state, so a tile left in it would carry over into the next test.
        qlm::tutorial::TutorialController::lastTilePlaced().reset();
        world.reset();
        GenericPopupScreens::TearDown();
    }
    static qlm::tutorial::TutorialController& controller() {
        return qlm::tutorial::TutorialController::instance();
    }

    // A town object view, under construction or finished.
    static std::shared_ptr<qlm::iso::QLMIsoObjectTileView> townObject(bool building) {
        auto tile = std::make_shared<qlm::iso::QLMIsoObjectTile>(
            3, 4, std::make_shared<tarnwick::iso::IsoTileInfo>("object", "cottage"));
        // Set before the view is constructed, so that the view finds the final state from its
        // first moment.
        tile->inBuildState = building;
        return std::make_shared<qlm::iso::QLMIsoObjectTileView>(tile);
    }
    void raise(qlm::tutorial::TriggerSource s, std::string_view type) { world->raise(s, type); }
    // Time moves on by half a second even when no popup is open. The popup tests allow the same
    // interval after a press before they expect a popup to be closed.
    void closeCurrentPopup() {
        if (auto p = qlm::ui::QLMPopupManager::instance().currentPopup()) p->close();
        seconds(0.5);
    }
    // Searches the whole trace for a substring, so a line from an earlier pass of a loop still
    // counts, and "RABBIT_1" would also be found in "RABBIT_10". Both iterators must belong to one
    // container, so traced() has to return a reference and not a copy.
    bool sawTrace(std::string_view part) const {
        return std::any_of(traced().begin(), traced().end(),
                           [part](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // The renderer outlives every stage that drew with it.
    void shoot(const std::string& name) {
        // Made by the first screenshot and kept until the process ends, so a run that takes none
        // never creates a renderer.
        static std::unique_ptr<rt::SdlRenderBackend> backend = rt::SdlRenderBackend::headless();
        writeScreenshot(stage, *backend, name);
    }

    std::shared_ptr<RecordingWorld> world;
};

}  // namespace qlmtest
