// Feeds an untrusted tutorial script from the content server to the tutorial controller and runs its
// events over a small stand-in of the game: a stage with the generic popup library (the sample
// content as the build compiles it), the real popup manager, buttons of any name, a scene HUD, town
// objects, and plain dispatchers for the other trigger sources.
//
// The first byte sets up the game: bits 0-1 the platform, bit 2 a town object placed last (bit 3:
// finished, else under construction), bit 4 the connection-lost screen, bit 5 an open scene. The rest
// is the script, then "\n--\n" and the player's actions, one a byte: raise one of the triggers'
// events, close the current popup, let half a second pass, or resize the stage (without actions, each
// trigger is raised in turn, three rounds).
//
// A malformed script is refused at load (runtime_error); an event whose command or trigger is
// malformed refuses with a runtime_error too, nothing else escapes. Once the tutorial is complete no
// event starts and nothing more is asked of the game; once the controller is disposed no trigger
// source holds a listener of it and nothing of it stays on the stage.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/tutorial/TutorialWorld.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"

namespace {

using qlm::tutorial::TriggerSource;
using qlm::tutorial::TutorialController;

// Aborts instead of throwing, because act and run catch std::runtime_error as a permitted refusal
// and a broken rule raised that way would be swallowed.
[[noreturn]] void fault() {
    std::abort();
}

// One event the tutorial may listen for. The type is a view that owns no text, so an entry has to
// name a string that lives as long as the table.
struct Trigger {
    TriggerSource source;
    std::string_view type;
};
// An entry's position is its action number, so reordering or inserting entries changes what an
// existing input does. The table also drives the search for leftover listeners in run, so an event
// added here is both raised and checked.
const Trigger TRIGGERS[] = {
    {TriggerSource::PopupManager, tarnwick::ui::AnimPopupEvent::POPUP_CLOSE},
    {TriggerSource::PopupManager, tarnwick::ui::AnimPopupEvent::POPUP_OPENED},
    {TriggerSource::PopupManager, qlm::ui::QLMPopupManager::POPUP_FX_COMPLETE},
    {TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND},
    {TriggerSource::SceneGame, tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE},
    {TriggerSource::SceneHud, qlm::hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS},
    {TriggerSource::LoadingScreen, qlm::ui::QLMLoadingScreen::LOAD_SCREEN_CLOSED},
    {TriggerSource::TownEngine, tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED},
    {TriggerSource::PlacementController, tarnwick::iso::IsoTileEvent::TILE_PLACED},
    {TriggerSource::BuildController, qlm::iso::engine::events::BuildEvent::BUILD_COMPLETE_CLICK},
};
// With ten triggers this is 13: actions 0 to 9 raise a trigger, 10 closes the popup, 11 waits and
// 12 resizes. The byte 'a' (97) gives 97 % 13 = 6, the loading screen's event.
constexpr size_t ACTIONS = std::size(TRIGGERS) + 3;

std::shared_ptr<qlm::iso::QLMIsoObjectTileView> townObject(bool building) {
    auto tile = std::make_shared<qlm::iso::QLMIsoObjectTile>(
        3, 4, std::make_shared<tarnwick::iso::IsoTileInfo>("object", "cottage"));
    // Set before the view is made, so the view is built over a tile already in its final state.
    tile->inBuildState = building;
    return std::make_shared<qlm::iso::QLMIsoObjectTileView>(tile);
}

// The game as the tutorial reaches it; counts what the tutorial asks of it.
class StandInWorld : public qlm::tutorial::TutorialWorld {
public:
    // Decodes the setup byte. For example 45 (binary 101101) gives platform 1 (IOS), a placed
    // object that is finished, no connection-lost screen and an open scene. Bit 3 has no effect
    // unless bit 2 is set.
    StandInWorld(rt::Stage& stage, uint8_t setup) : _stage(stage) {
        static const char* PLATFORMS[] = {"ANDROID", "IOS", "FACEBOOK", "AMAZON"};
        _platform = PLATFORMS[setup % 4];
        if (setup & 4) _placed = townObject((setup & 8) == 0);
        _scene = (setup & 32) != 0;
        _root = std::make_shared<rt::Sprite>();
        _hud = std::make_shared<rt::Sprite>();
        _town = std::make_shared<rt::Sprite>();
        _root->addChild(_hud);
        _root->addChild(_town);
        if (setup & 16) {
            _connectionLost = std::make_shared<rt::Sprite>();
            _root->addChild(_connectionLost);
        }
        stage.addChild(_root);
        // Separate from the placed object: this finished cottage answers the tile queries whatever
        // the setup byte says.
        _tile = townObject(false);
    }
    ~StandInWorld() override { _root->removeFromParent(); }

    rt::Stage* stage() override { return &_stage; }
    rt::DisplayObject* connectionLostScreen() override { return _connectionLost.get(); }
    rt::DisplayObject* townEngineContainer() override { return _town.get(); }
    rt::DisplayObject* townCanvas() override { return _town.get(); }
    bool shopIsCurrentPopup() override { return false; }
    rt::DisplayObject* shopPanelFor(const std::string&) override { return nullptr; }
    std::string platform() override { return _platform; }
    // Makes a button for whatever name the script uses, up to 32. The map entry is inserted before
    // the size is read, so the first button counts as 1 and lands at (40, 680). The 33rd name
    // finds the size at 33, keeps an empty entry and gets null, as it will on later calls, so a
    // script also meets missing buttons.
    rt::DisplayObject* getButton(const std::string& name) override {
        auto& button = _buttons[name];
        if (!button && _buttons.size() <= 32) {
            button = std::make_shared<rt::Sprite>();
            button->setPosition(float(40 * _buttons.size()), float(700 - 20 * (_buttons.size() % 3)));
            _root->addChild(button);
        }
        return button.get();
    }
    void setButtonEnabled(const std::string&, bool) override { ++asked; }
    void setAllButtonsEnabled(bool) override { ++asked; }
    // Popup events go through the real manager. Each other source gets a plain dispatcher on first
    // use; std::map does not move its elements, so the returned pointer stays good while the world
    // lives.
    rt::EventDispatcher* triggerSource(TriggerSource source) override {
        if (source == TriggerSource::PopupManager) return &qlm::ui::QLMPopupManager::instance();
        return &sources[source];
    }
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> placedTileView(const rt::Event&) override {
        return _tile;
    }
    bool isPopupOfConnectionLost(const rt::Event&) override { return false; }
    bool sceneOpen() override { return _scene; }
    void setScenePictureTouchable(bool) override { ++asked; }
    void setPowerupsEnabled(bool) override { ++asked; }
    void disableAllSlots() override { ++asked; }
    void enableActiveSlots() override { ++asked; }
    void enableSlot(int) override { ++asked; }
    void setAllObjectsTouchable(bool) override { ++asked; }
    void setObjectTouchable(const std::string&, bool) override { ++asked; }
    void dontFinishScene() override { ++asked; }
    void finishScene() override { ++asked; }
    void pointToMagnifyingGlass() override { ++asked; }
    std::shared_ptr<rt::DisplayObject> sparkleObject(const std::string&, const std::string&,
                                                     const std::string&) override {
        ++asked;
        return std::make_shared<rt::Sprite>();
    }
    void stopSparkle() override { ++asked; }
    std::shared_ptr<rt::DisplayObject> makeParticle(const std::string&, const std::string&) override {
        ++asked;
        return std::make_shared<rt::Sprite>();
    }
    void startParticle(rt::DisplayObject&) override { ++asked; }
    void stopParticle(rt::DisplayObject&) override { ++asked; }
    rt::DisplayObjectContainer* sceneHud() override { return _hud.get(); }
    // Derives a repeatable point from the name's length, wrapped to the initial stage size: a
    // three-letter name gives (21, 39). An empty name has no point, which exercises that answer
    // too.
    std::optional<rt::Point> objectArrowPoint(const std::string& object) override {
        if (object.empty()) return std::nullopt;
        return rt::Point{float(object.size() * 7 % 1024), float(object.size() * 13 % 768)};
    }
    void setTownScrolling(bool) override { ++asked; }
    // Even columns hold a tile and odd ones do not, so the script's coordinates choose between
    // both answers. A negative odd x leaves -1, which also counts as no tile.
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> tileAt(int x, int) override {
        return x % 2 == 0 ? _tile : nullptr;
    }
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> selectedTile() override { return _tile; }
    void centerOn(qlm::iso::QLMIsoObjectTileView&, bool) override { ++asked; }
    void showMouseOver(qlm::iso::QLMIsoObjectTileView&) override { ++asked; }
    void highlightShopObject(const std::string&, bool) override { ++asked; }
    void disableTopBar() override { ++asked; }
    void requireAssets(const std::string&) override { ++asked; }
    void showEnchantmentExplanation() override { ++asked; }
    void enableQuests() override { ++asked; }
    void completeTutorialQuest() override { ++asked; }
    void sendCompleteTutorial() override { ++asked; }
    void raiseFacebookLoginUpsell() override { ++asked; }
    // Counts as a request itself, so the counter is at least 1 once the flag is set; run relies on
    // that.
    void markTutorialComplete() override {
        ++asked;
        completed = true;
    }
    void track(const std::string&, const std::string&) override { ++asked; }
    void setUserProperty(const std::string&, const std::string&) override { ++asked; }

    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> placed() const { return _placed; }

    std::map<TriggerSource, rt::EventDispatcher> sources;
    // Counts commands to the game, not queries: looking up a button, a tile or a trigger source
    // leaves it unchanged. A new command method must raise it, or run cannot notice that it was
    // called after completion.
    size_t asked = 0;
    bool completed = false;

private:
    // Not owned; the stage must outlive the world, whose destructor detaches its root from it.
    rt::Stage& _stage;
    std::string _platform;
    std::shared_ptr<qlm::iso::QLMIsoObjectTileView> _placed, _tile;
    bool _scene = false;
    std::shared_ptr<rt::Sprite> _root, _hud, _town, _connectionLost;
    std::map<std::string, std::shared_ptr<rt::Sprite>> _buttons;
};

// Holds what is costly to load and is shared by successive inputs. The stage is shared as well, so
// a run has to take off it everything it put there.
struct Game {
    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::anim::Library> popups, linked;
    pugi::xml_document strings;

    Game() {
        if (!qlmtest::compiledContentExists()) {
            std::fprintf(stderr,
                         "tutorial_events: the sample content is not compiled (the content target)\n");
            std::exit(1);
        }
        popups = qlmtest::compiledLibrary("art/ui/GenericPopup_atf.zip");
        linked = qlmtest::compiledLibrary("art/ui/LinkedLibrary_atf.zip");
        strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
    }
    // Advances in frames of 0.05 s. The added 0.5 rounds to the nearest frame instead of cutting
    // down: 0.5 s gives 10 frames and 0.05 s gives 1.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5); ++i) stage.advanceFrame(0.05, nullptr);
    }
};

// Runs the actions; false once an event refused.
bool act(Game& game, StandInWorld& world, std::string_view actions) {
    // Read as unsigned so that bytes above 127 keep their value: 200 % 13 is 5, the HUD's hint
    // event. A negative char would become a huge size_t and could pick another action.
    for (unsigned char a : actions) {
        const size_t action = a % ACTIONS;
        try {
            if (action < std::size(TRIGGERS)) {
                const auto& t = TRIGGERS[action];
                world.triggerSource(t.source)->dispatchEventWith(t.type);
            } else if (action == std::size(TRIGGERS)) {
                if (auto popup = qlm::ui::QLMPopupManager::instance().currentPopup()) popup->close();
            } else if (action == std::size(TRIGGERS) + 1) {
                game.seconds(0.5);
            } else {
                // The same byte picks the size, from 800 x 600 up to 1184 x 792. Byte 25 is action
                // 12 and gives 800 + 4 * 64 = 1056 by 600.
                game.stage.setStageSize(800 + a % 7 * 64, 600 + a % 5 * 48);
            }
            // One more frame after each action, inside the try, because work that an event leaves
            // for the next frame may refuse there.
            game.seconds(0.05);
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    return true;
}

// Plays one input from set-up to teardown. A refused script or event only skips the remaining
// actions; disposal and the checks after it still run, so a refusal has to leave nothing behind
// either.
void run(Game& game, uint8_t setup, const std::string& script, std::string actions) {
    tarnwick::ui::StageContext::setStage(&game.stage);
    tarnwick::conf::PellSettings::uiScale = 1;
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP", game.popups);
    tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY", game.linked);
    tarnwick::utils::Localization::instance().loadXML(game.strings);
    auto layer = std::make_shared<rt::Sprite>();
    game.stage.addChild(layer);
    qlm::ui::QLMPopupManager::instance().init(layer);
    auto world = std::make_shared<StandInWorld>(game.stage, setup);
    // The slot is shared by the whole class, so it is assigned even when there is no placed
    // object, and emptied again at the end to let go of the view.
    TutorialController::lastTilePlaced() = world->placed();

    auto& tutorial = TutorialController::instance();
    tutorial.setWorld(world);
    bool loaded = true;
    try {
        tutorial.loadXml(script);
    } catch (const std::runtime_error&) {
        loaded = false;
    }
    if (loaded) {
        bool going = true;
        try {
            tutorial.start();
        } catch (const std::runtime_error&) {
            going = false;
        }
        // The default actions are the bytes 0 to 9 three times over, 30 in all, so they never
        // close a popup, wait half a second or resize.
        if (actions.empty())
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < std::size(TRIGGERS); ++i) actions += char(i);
        // Complete: nothing more is asked of the game and no event starts.
        size_t askedAtEnd = 0;
        std::string current;
        for (size_t at = 0; going && at < actions.size(); ++at) {
            // The count is taken before the action that follows completion, so requests made while
            // completing are allowed. Zero means not yet taken.
            if (world->completed && askedAtEnd == 0) {
                askedAtEnd = world->asked;
                current = tutorial.currentTutorial();
                if (tutorial.active()) fault();
            }
            // One action per call, so the check below follows each of them, including one that
            // refused.
            going = act(game, *world, std::string_view(actions).substr(at, 1));
            if (askedAtEnd && (world->asked != askedAtEnd || tutorial.currentTutorial() != current)) fault();
        }
    }
    // The world is still held here, which keeps its dispatchers alive for the listener check
    // below.
    tutorial.dispose();
    if (TutorialController::exists()) fault();
    // The popup manager is left out because it is not among the world's own dispatchers.
    for (const auto& t : TRIGGERS)
        if (t.source != TriggerSource::PopupManager && world->sources[t.source].hasEventListener(t.type))
            fault();
    qlm::ui::QLMPopupManager::instance().dispose();
    layer->removeFromParent();
    TutorialController::lastTilePlaced().reset();
    // Drops this function's hold on the world. Its root leaves the stage only when the last owner
    // lets go, so a controller still holding it would fail the count below.
    world.reset();
    // What the tutorial put on the stage (the arrow, particles) went with it.
    if (game.stage.numChildren() != 0) fault();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    if (size < 1) return 0;
    auto parts = qlmfuzz::splitParts(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    std::string actions;
    // Only the first separator divides script from actions; later ones are put back. Parts S, A
    // and B give the script S and the actions A, separator, B.
    for (size_t i = 1; i < parts.size(); ++i) actions += (i > 1 ? "\n--\n" : "") + parts[i];
    tarnwick::core::SingletonRegistry::resetAll();
    // The cut bounds the time one input can take: 256 actions of at most 11 frames each, 2816
    // frames.
    run(game, data[0], parts[0], actions.substr(0, 256));
    tarnwick::core::SingletonRegistry::resetAll();
    return 0;
}
