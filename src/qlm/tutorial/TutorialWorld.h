// What the tutorial reaches of the game: the stage and its fixed screens, the buttons by name, the
// sources of its triggers, and the scene, town, quest, server and analytics commands of its
// script. The game root answers it; a missing target (no scene, no town, no such button) answers
// none or does nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Point.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Stage;
}  // namespace rt

namespace qlm::iso {
class QLMIsoObjectTileView;
}

namespace qlm::tutorial {

// The dispatchers that the trigger types listen to.
enum class TriggerSource {
    PopupManager,         // popups opened and closed, the results screen's effects
    SceneMode,            // objects found
    SceneGame,            // the scene completed
    SceneHud,             // the magnifying glass used
    LoadingScreen,        // the loading screen closed
    TownEngine,           // a camera glide ended
    PlacementController,  // a new object placed
    BuildController,      // a finished construction clicked
};

class TutorialWorld {
public:
    virtual ~TutorialWorld() = default;

    // The display tree and the screens that the misclick lock never touches.
    virtual rt::Stage* stage() = 0;
    virtual rt::DisplayObject* connectionLostScreen() = 0;
    virtual rt::DisplayObject* townEngineContainer() = 0;
    virtual rt::DisplayObject* townCanvas() = 0;
    // The shop as the current popup: whether it is, and its panel of a town object (none when
    // it lists none).
    virtual bool shopIsCurrentPopup() = 0;
    virtual rt::DisplayObject* shopPanelFor(const std::string& objectId) = 0;

    // The build's platform name ("ANDROID", "IOS", "FACEBOOK", "AMAZON").
    virtual std::string platform() = 0;
    // The button of that name (the scene HUD, the town HUD, the current popup, the top bar).
    virtual rt::DisplayObject* getButton(const std::string& name) = 0;
    virtual void setButtonEnabled(const std::string& name, bool enabled) = 0;
    virtual void setAllButtonsEnabled(bool enabled) = 0;

    virtual rt::EventDispatcher* triggerSource(TriggerSource source) = 0;
    // The object view standing at the cell of a placement event, when one does.
    virtual std::shared_ptr<iso::QLMIsoObjectTileView> placedTileView(const rt::Event& placement) = 0;
    virtual bool isPopupOfConnectionLost(const rt::Event& popupEvent) = 0;

    // The scene.
    virtual bool sceneOpen() = 0;
    virtual void setScenePictureTouchable(bool touchable) = 0;
    virtual void setPowerupsEnabled(bool enabled) = 0;  // enabling opens the magnifying glass only
    virtual void disableAllSlots() = 0;
    virtual void enableActiveSlots() = 0;
    virtual void enableSlot(int index) = 0;
    virtual void setAllObjectsTouchable(bool touchable) = 0;
    virtual void setObjectTouchable(const std::string& name, bool touchable) = 0;
    virtual void dontFinishScene() = 0;
    virtual void finishScene() = 0;
    virtual void pointToMagnifyingGlass() = 0;
    // The scene HUD's circling particle at an object, and its end; the emitter's display object.
    virtual std::shared_ptr<rt::DisplayObject> sparkleObject(const std::string& texture,
                                                             const std::string& xml,
                                                             const std::string& object) = 0;
    virtual void stopSparkle() = 0;
    // A particle emitter from the loader's texture and description, not yet started.
    virtual std::shared_ptr<rt::DisplayObject> makeParticle(const std::string& texture,
                                                            const std::string& xml) = 0;
    virtual void startParticle(rt::DisplayObject& particle) = 0;
    virtual void stopParticle(rt::DisplayObject& particle) = 0;
    // The scene HUD (where the arrow on an object goes) and the arrow's point on an object
    // (TutorialController::arrowPointOnObject over the object's image and the scene view).
    virtual rt::DisplayObjectContainer* sceneHud() = 0;
    virtual std::optional<rt::Point> objectArrowPoint(const std::string& object) = 0;

    // The town.
    virtual void setTownScrolling(bool enabled) = 0;
    virtual std::shared_ptr<iso::QLMIsoObjectTileView> tileAt(int x, int z) = 0;
    virtual std::shared_ptr<iso::QLMIsoObjectTileView> selectedTile() = 0;
    virtual void centerOn(iso::QLMIsoObjectTileView& tile, bool alignRight) = 0;
    virtual void showMouseOver(iso::QLMIsoObjectTileView& tile) = 0;
    virtual void highlightShopObject(const std::string& objectId, bool on) = 0;

    // The rest of the game.
    virtual void disableTopBar() = 0;
    virtual void requireAssets(const std::string& group) = 0;
    virtual void showEnchantmentExplanation() = 0;
    virtual void enableQuests() = 0;
    virtual void completeTutorialQuest() = 0;  // the enabling pass, then "c1_tutorial_1" forced
    virtual void sendCompleteTutorial() = 0;   // "completeTutorial" to the game server
    virtual void raiseFacebookLoginUpsell() = 0;
    virtual void markTutorialComplete() = 0;  // the player's tutorialComplete
    virtual void track(const std::string& category, const std::string& action) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace qlm::tutorial
