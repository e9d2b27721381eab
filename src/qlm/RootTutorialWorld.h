// What the tutorial reaches of the game through the game root: the root's layers, HUDs, popups,
// scene and town as they stand at each call. It holds no display object and no part of a scene or
// a town: every answer is looked up again through the live root, so nothing it gives out outlives
// what it names.
//
// The trigger sources that come and go with a scene or a town (the scene's game mode, its game,
// its HUD, the town engine, its placement and build controllers) are answered by relays that this
// object owns and that last as long as it does; each relay follows the source of the moment and is
// re-pointed on every frame and on every lookup, so that a trigger armed on one scene's HUD hears
// the next scene's HUD and never a disposed one.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "qlm/tutorial/TutorialWorld.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace qlm::ui {
class QLMButton;
}

namespace qlm {

class QLMStage;

class RootTutorialWorld : public tutorial::TutorialWorld {
public:
    explicit RootTutorialWorld(rt::Stage& stage);
    ~RootTutorialWorld() override;
    RootTutorialWorld(const RootTutorialWorld&) = delete;
    RootTutorialWorld& operator=(const RootTutorialWorld&) = delete;

    // Follows the sources of the moment (also done on every frame).
    void repoint();
    // The button wrapper of that name, where getButton finds the button.
    ui::QLMButton* buttonWrapper(const std::string& name) const;

    rt::Stage* stage() override { return _stage; }
    rt::DisplayObject* connectionLostScreen() override;
    rt::DisplayObject* townEngineContainer() override;
    rt::DisplayObject* townCanvas() override;
    bool shopIsCurrentPopup() override;
    rt::DisplayObject* shopPanelFor(const std::string& objectId) override;

    std::string platform() override;
    rt::DisplayObject* getButton(const std::string& name) override;
    void setButtonEnabled(const std::string& name, bool enabled) override;
    void setAllButtonsEnabled(bool enabled) override;

    rt::EventDispatcher* triggerSource(tutorial::TriggerSource source) override;
    std::shared_ptr<iso::QLMIsoObjectTileView> placedTileView(const rt::Event& placement) override;
    bool isPopupOfConnectionLost(const rt::Event& popupEvent) override;

    bool sceneOpen() override;
    void setScenePictureTouchable(bool touchable) override;
    void setPowerupsEnabled(bool enabled) override;
    void disableAllSlots() override;
    void enableActiveSlots() override;
    void enableSlot(int index) override;
    void setAllObjectsTouchable(bool touchable) override;
    void setObjectTouchable(const std::string& name, bool touchable) override;
    void dontFinishScene() override;
    void finishScene() override;
    void pointToMagnifyingGlass() override;
    std::shared_ptr<rt::DisplayObject> sparkleObject(const std::string& texture, const std::string& xml,
                                                     const std::string& object) override;
    void stopSparkle() override;
    std::shared_ptr<rt::DisplayObject> makeParticle(const std::string& texture,
                                                    const std::string& xml) override;
    void startParticle(rt::DisplayObject& particle) override;
    void stopParticle(rt::DisplayObject& particle) override;
    rt::DisplayObjectContainer* sceneHud() override;
    std::optional<rt::Point> objectArrowPoint(const std::string& object) override;

    void setTownScrolling(bool enabled) override;
    std::shared_ptr<iso::QLMIsoObjectTileView> tileAt(int x, int z) override;
    std::shared_ptr<iso::QLMIsoObjectTileView> selectedTile() override;
    void centerOn(iso::QLMIsoObjectTileView& tile, bool alignRight) override;
    void showMouseOver(iso::QLMIsoObjectTileView& tile) override;
    void highlightShopObject(const std::string& objectId, bool on) override;

    void disableTopBar() override;
    void requireAssets(const std::string& group) override;
    void showEnchantmentExplanation() override;
    void enableQuests() override;
    void completeTutorialQuest() override;
    void sendCompleteTutorial() override;
    void raiseFacebookLoginUpsell() override;
    void markTutorialComplete() override;
    void track(const std::string& category, const std::string& action) override;
    void setUserProperty(const std::string& name, const std::string& value) override;

private:
    // One relay: the dispatcher the tutorial listens to, and the source it follows now.
    struct Relay {
        rt::EventDispatcher out;
        const rt::EventDispatcher* followed = nullptr;
        rt::Subscription in;
    };
    static QLMStage* root();
    rt::EventDispatcher* liveSource(tutorial::TriggerSource source) const;
    void follow(tutorial::TriggerSource source);

    rt::Stage* _stage;
    std::map<tutorial::TriggerSource, Relay> _relays;
    rt::Subscription _frameSub;
};

}  // namespace qlm
