/*
 * Carries a play from asset loading to results. loadScene queues the assets and subscribes to the
 * loader, whose completion event runs startScene; that makes the HUD, has buildPlay make the view,
 * model and mode, and hands the mode to the game. From then on game events drive the scoring, the
 * penalty and handleGameComplete, which reports the result and opens the results screen. Leaving
 * or replaying is only announced by an event, and onDispose does the teardown. releaseAssets,
 * initializeAssets and resumeScene form a separate cycle that swaps the textures under a live
 * play.
 */
#include "qlm/hog/QLMHOGCanvasController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundObject.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/quest/QuestBusEvents.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "runtime/tween/Tween.h"

namespace qlm::hog {

using tarnwick::hog::HiddenObjectEvent;
using tarnwick::hog::HiddenObjectGameEvent;
using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;

namespace {

constexpr int ASSET_PRIORITY = 100;
constexpr const char* HOG_GROUP = "hog";
constexpr const char* WIN_COMMAND = "win";
constexpr const char* HINT_COMMAND = "hint";

void trace(std::string_view text) {
    QLMConfig::traceString(text);
}

}  // namespace

QLMHOGCanvasController::QLMHOGCanvasController(IScenePlayRoot& root, HudFactory makeHud,
                                               tarnwick::core::FrameTicker* ticker,
                                               std::optional<tarnwick::hog::RandomSource> random)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()),
      _root(root),
      _makeHud(std::move(makeHud)),
      _ticker(ticker ? ticker : &tarnwick::core::FrameTicker::current()),
      _random(std::move(random)),
      _sceneContainer(std::make_shared<rt::Sprite>()),
      _hudContainer(std::make_shared<rt::Sprite>()) {
    // The cast holds because the base was constructed just above with a Sprite. The scene is added
    // first, so the HUD draws over it.
    auto& holder = static_cast<rt::Sprite&>(*_asset);
    holder.addChild(_sceneContainer);
    holder.addChild(_hudContainer);
}

QLMHOGCanvasController::~QLMHOGCanvasController() {
    // Disposing here covers an owner that drops the controller without calling dispose; after an
    // earlier dispose, onDispose returns at once.
    dispose();
}

QLMHiddenObjectScene* QLMHOGCanvasController::scene() const {
    return _scene;
}

std::string QLMHOGCanvasController::sceneId() const {
    return _selection.scene.internalID;
}

std::string QLMHOGCanvasController::findSound(int comboCount) {
    // Counts outside 1 to 12 use the nearest sound: 0 gives HOG_FIND_1_SFX and 15 gives
    // HOG_FIND_12_SFX.
    int n = std::clamp(comboCount, 1, 12);
    return "HOG_FIND_" + std::to_string(n) + "_SFX";
}

void QLMHOGCanvasController::loadScene(const SceneSelection& selection,
                                       std::optional<std::vector<std::string>> hiddenObjects) {
    if (isDisposed()) return;
    _hiddenObjects = std::move(hiddenObjects);
    try {
        auto& loader = GlobalLoader::instance();
        loader.releaseAssets("iso");
        _selection = selection;
        std::string key = assetKey();
        if (!_selection.scene.musicKey.empty()) loader.add(_selection.scene.musicKey);
        GlobalLoader::LoadOptions options;
        options.priority = ASSET_PRIORITY;
        // A required asset missing from the manifest throws here, and the catch below turns that
        // into a close instead of starting a load that lacks it.
        auto queue = [&](const std::string& id) {
            if (!loader.isAssetInManifest(id))
                throw std::runtime_error("[QLMHOGCanvasController : Error] no asset " + id +
                                         " in the manifest");
            auto o = options;
            o.id = id;
            loader.add(id, o);
        };
        queue(key);
        queue(key + "_XML");
        if (loader.isAssetInManifest(key + "_ANIM")) {
            queue(key + "_ANIM");
            queue(key + "_ANIM_XML");
        }
        queue(key + "_ITEMS_XML");
        loader.requireAssets(HOG_GROUP);
        _loaderSub = loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE,
                                             [this](rt::Event&) { startScene(); });
        loader.resumeLoad();
        loader.start();
        _bonusManager = std::make_unique<HOGBonusManager>();
        _loading = true;
        _root.setLoadingProgress(0);
        _root.startLoadingScreen("hog", sceneId());
    } catch (const std::exception& e) {
        trace(std::string("[QLMHOGCanvasController] loading the scene failed: ") + e.what());
        // Without this, a completion event from assets already queued could still run startScene
        // on a play that is about to close.
        _loaderSub = {};
        closeOnNextFrame();
    }
}

// Serves failures before play begins: HOG_CLOSED goes out from a frame callback rather than from
// inside the failing call, so a listener that disposes the controller does not do so in the middle
// of it.
void QLMHOGCanvasController::closeOnNextFrame() {
    // The root waits behind its loading screen; send it back to the town on the next frame.
    _deferredClose = _ticker->onFrame([this] {
        _deferredClose = {};
        close();
    });
}

void QLMHOGCanvasController::startScene() {
    // An existing game means the play has begun; a second completion event must not build another
    // over it.
    if (isDisposed() || _hog) return;
    _loaderSub = {};
    _loading = false;
    _sceneScore = 0;
    _baseScore = 0;
    // buildPlay passes the HUD to the mode as a raw pointer, so the HUD has to exist first.
    _hud = _makeHud ? _makeHud(*this, _selection.gameMode)
                    : std::make_unique<HiddenObjectHUD>(*this, _selection.gameMode, _ticker);
    if (!_hud) {
        trace("[QLMHOGCanvasController] no HUD for the play");
        closeOnNextFrame();
        return;
    }
    if (auto d = _hud->displayObject()) _hudContainer->addChild(d);
    _playSubs += _hud->events().addEventListener(IScenePlayHUD::CLOSE, [this](rt::Event&) { onClose(); });
    // Sets _scene and _pendingMode, which the title lookup and the game below depend on.
    buildPlay();
    if (const auto* record = data::SceneLibrary::instance().getSceneByName(_scene->sceneName()))
        _hud->setTitle(record->display);

    auto& loader = GlobalLoader::instance();
    const std::string& musicKey = _selection.scene.musicKey;
    if (!musicKey.empty()) {
        auto& sounds = tarnwick::sound::SoundManager::instance();
        if (auto sound = loader.getSound(musicKey, true)) sounds.registerSound(sound, musicKey);
        // A sound the loader took as data is registered with the manager when its batch ends, and the
        // loader keeps no copy of it.
        if (sounds.isSoundRegistered(musicKey)) _music = sounds.playMusic(musicKey, 0, 9999);
    }

    _hog = std::make_unique<QLMHiddenObjectGame>(std::move(_pendingMode), _hud.get());
    _playSubs += _hog->addEventListener(HiddenObjectEvent::OBJECT_FOUND, [this](rt::Event& e) {
        onObjectFound(static_cast<HiddenObjectEvent&>(e));
    });
    // Kept apart from _playSubs so that stopHearingCompletion can drop this one listener while
    // finds and misclicks are still heard.
    _completeSub = _hog->addEventListener(HiddenObjectGameEvent::GAME_COMPLETE,
                                          [this](rt::Event&) { handleGameComplete(); });
    _playSubs += _hog->addEventListener(HiddenObjectGameEvent::MISCLICKS_EXCEEDED,
                                        [this](rt::Event&) { onMisclicksExceeded(); });
    // The listeners above are in place before start, so events raised while starting reach them.
    // The requested object list serves this one start.
    _hog->start(_hiddenObjects);
    _hiddenObjects.reset();

    // The quests hear the play in their own event, which carries the scene's name.
    quest::HiddenObjectGameEvent started(quest::HiddenObjectGameEvent::GAME_STARTED, sceneId(),
                                         _selection.gameMode);
    model::GameNeighbours::instance().questDispatch(started);

    auto& console = tarnwick::debug::Console::instance();
    console.registerCommand(
        WIN_COMMAND,
        [this](const std::string& score) {
            char* end = nullptr;
            double v = std::strtod(score.c_str(), &end);
            // Text with no leading number, infinity and NaN all count as 0, so cheatWin gets a
            // finite value.
            if (end == score.c_str() || !std::isfinite(v)) v = 0;
            cheatWin(v);
        },
        "Instantly win a HOG scene");
    console.registerCommand(
        HINT_COMMAND, [] { tarnwick::debug::Console::instance().print("TODO: implement cheatHint()"); },
        "Active hint");
    // onDispose checks this flag: the win command holds a raw this and must be removed before the
    // controller goes.
    _commandsRegistered = true;
}

void QLMHOGCanvasController::buildPlay() {
    auto& loader = GlobalLoader::instance();
    std::string key = assetKey();
    auto items = loader.getXml(key + "_ITEMS_XML", true);
    auto pixels = loader.getBitmap(key);
    auto atlas = loader.getTextureAtlas(key, true);
    std::shared_ptr<rt::TextureAtlas> animation;
    if (loader.isLoaded(key + "_ANIM")) animation = loader.getTextureAtlas(key + "_ANIM", true);
    _sceneView = std::make_unique<tarnwick::hog::StageHOGView>(atlas, animation, pixels);
    _sceneView->zoomToFit = true;
    _sceneView->sizeObject = rt::Rect{0, 25, 0, 100};
    _sceneContainer->addChild(_sceneView->asset());

    pugi::xml_node itemsRoot = items ? items->document_element() : pugi::xml_node();
    auto model =
        _random
            ? std::make_unique<QLMHiddenObjectScene>(_selection.scene, itemsRoot, _sceneView.get(), *_random)
            : std::make_unique<QLMHiddenObjectScene>(_selection.scene, itemsRoot, _sceneView.get());
    // Ownership moves to the mode here and to the game in startScene, so _scene only borrows the
    // model and is cleared when the game goes.
    _scene = model.get();
    int findCount = _selection.scene.findCount;
    _pendingMode = std::make_unique<QLMFindMode>(std::move(model), findCount, _hud.get(), _ticker);
}

void QLMHOGCanvasController::onObjectFound(HiddenObjectEvent& event) {
    if (!_hog || !event.hiddenObject()) return;
    int combo = _hog->comboCount();
    int points = event.hiddenObject()->pointValue();
    // Only the scene score is multiplied by the combo: a 100-point find at combo 3 adds 300 here
    // and 100 to the base score, leaving 200 that the results carry as bonus.
    _sceneScore += points * combo;
    _baseScore += points;
    tarnwick::sound::SoundManager::instance().playSfx(findSound(combo));
}

void QLMHOGCanvasController::onMisclicksExceeded() {
    if (_root.tutorialActive()) return;
    _root.showMisclickPenalty();
    tarnwick::sound::SoundManager::instance().playSfx("PENALTY_CLICK");
}

void QLMHOGCanvasController::handleGameComplete() {
    // Both the game's completion event and cheatWin lead here; _ended lets the rewards, the server
    // call and the results screen happen once per play.
    if (isDisposed() || !_scene || _ended) return;
    _ended = true;
    trace("starting end sequence");
    if (_music) _music->fade();
    tarnwick::sound::SoundManager::instance().playSfx("HOG_COMPLETE_SFX");

    std::string id = sceneId();
    const data::Scene* record = data::SceneLibrary::instance().getSceneByName(_scene->sceneName());
    const data::Scene& scene = record ? *record : _selection.scene;
    auto* user = model::UserManager::instance().user();
    // The mastery points are read before completeScene is sent, because its answer books the play
    // with the UserManager. With 900 points before and 300 scored, p0 is 900 and p1 is 1200.
    double p0 = user ? user->getSceneMastery(scene.internalID).sumPoints : 0;
    double p1 = p0 + _sceneScore;
    int l0 = scene.getCurrentLevel(p0);
    int l1 = scene.getCurrentLevel(p1);
    // With a total mastery of 12 and levels going from 1 to 3 this gives 300 + 12 + 2 = 314 gold,
    // and half of it, 157, as experience; an odd amount rounds down.
    int gold = completionGold(user ? user->getTotalMastery() : 0, l0, l1);
    int xp = gold / 2;

    quest::HiddenObjectGameEvent complete(quest::HiddenObjectGameEvent::GAME_COMPLETE, id, "FIND");
    model::GameNeighbours::instance().questDispatch(complete);
    services::FacebookService::instance().openGraphRequest("play", "fable", "og/" + id + ".html");

    // The handler captures nothing and takes its values from the operation's arguments, so it can
    // book the play even after this controller is gone.
    services::DatabaseService::instance().call(
        "completeScene",
        [](const rt::Value& result, const services::DatabaseOperation& op) {
            if (services::DatabaseService::errorCodeOf(result) != "NONE") {
                std::string message;
                if (result.isObject()) message = result.get("error").get("message").toString();
                trace("Error on backend scene completion call: " + message);
                return;
            }
            // The indices follow the order passed at the end of this call: scene id, experience,
            // gold, score. Changing that order means changing the reads here.
            if (op.arguments.size() < 4) return;
            auto& users = model::UserManager::instance();
            users.onSceneComplete(op.arg(0).toString(), static_cast<int>(op.arg(1).toNumber()),
                                  static_cast<int>(op.arg(2).toNumber()), op.arg(3).toNumber(), 0);
            if (auto* u = users.user())
                tarnwick::analytics::Analytics::instance().setUserProperty(
                    {{"Number of Crowns", std::to_string(u->getTotalMastery())}});
        },
        id, xp, gold, _sceneScore);

    // The bottom strip fades out sinking by half its height; the picture dims to half.
    auto& juggler = tarnwick::ui::StageContext::juggler();
    if (auto bottom = _hud ? _hud->bottomStrip() : nullptr) {
        auto* b = bottom.get();
        auto sink = std::make_shared<rt::Tween>(bottom, 1.0);
        sink->animate(b, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.f);
        sink->animate(b, &rt::DisplayObject::y, &rt::DisplayObject::setY, b->y() + b->height() / 2);
        juggler.add(sink);
    }
    if (_sceneView) {
        const auto& view = _sceneView->asset();
        auto dim = std::make_shared<rt::Tween>(view, 0.25);
        dim->animate(view.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.5f);
        juggler.add(dim);
    }

    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Game"}, {"action", "Hog Complete"}, {"label", id}});
    if (p0 < scene.level5 && p1 > scene.level5)
        analytics.track({{"category", "Game"}, {"action", "Complete Mastery"}, {"label", scene.display}});

    SceneResults results;
    results.selection = _selection;
    results.gameMode = _selection.gameMode;
    results.baseScore = _baseScore;
    results.experience = xp;
    results.gold = gold;
    results.bonusScore = _sceneScore - _baseScore;
    results.pointsBefore = p0;
    results.levelRose = l1 > l0;
    results.pointsBeforeAgain = p0;
    results.pointsAfter = p1;
    // This is a borrowed pointer: the controller keeps the view, so the results screen may use it
    // only until the controller is disposed.
    results.sceneView = _sceneView.get();
    results.topStrip = _hud ? _hud->topStrip() : nullptr;
    auto weak = _life.weak(this);
    _root.showResults(
        results,
        [weak] {
            if (auto self = weak.get()) self->dispatchEventWith(ON_REPLAY);
        },
        [weak] {
            if (auto self = weak.get()) self->close();
        });
}

void QLMHOGCanvasController::onClose() {
    if (isDisposed()) return;
    // Leaving early reports zero experience, gold and score, and with no handler nothing is booked
    // locally.
    services::DatabaseService::instance().call("completeScene", nullptr, sceneId(), 0, 0, 0);
    close();
}

// Only announces the end; disposing the controller is left to whoever hears HOG_CLOSED.
void QLMHOGCanvasController::close() {
    if (isDisposed()) return;
    dispatchEventWith(HOG_CLOSED);
}

void QLMHOGCanvasController::hideScene() {
    if (_sceneView) _sceneView->asset()->setVisible(false);
    if (_hud) _hud->setSlotTextsVisible(false);
}

void QLMHOGCanvasController::showScene() {
    if (_sceneView) _sceneView->asset()->setVisible(true);
    if (_hud) _hud->setSlotTextsVisible(true);
}

// Gives back only the picture and animation graphics; the view, the model and the score stay, so
// the play can go on once initializeAssets and resumeScene have supplied new textures.
void QLMHOGCanvasController::releaseAssets() {
    if (!_sceneView) return;
    auto& loader = GlobalLoader::instance();
    loader.releaseGraphicAsset(assetKey());
    loader.releaseGraphicAsset(assetKey() + "_ANIM");
}

void QLMHOGCanvasController::initializeAssets() {
    if (!_sceneView) return;
    auto& loader = GlobalLoader::instance();
    // The XML files are not queued again, since the model built from them is still alive.
    GlobalLoader::LoadOptions options;
    options.priority = ASSET_PRIORITY;
    options.id = assetKey();
    loader.add(assetKey(), options);
    if (loader.isAssetInManifest(assetKey() + "_ANIM")) {
        options.id = assetKey() + "_ANIM";
        loader.add(assetKey() + "_ANIM", options);
    }
    _loaderSub = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { resumeScene(); });
    loader.start();
}

void QLMHOGCanvasController::resumeScene() {
    // The loader may complete again for other loads, and that must not run this a second time.
    _loaderSub = {};
    if (!_sceneView) return;
    auto& loader = GlobalLoader::instance();
    std::shared_ptr<rt::Texture> animation;
    if (loader.isLoaded(assetKey() + "_ANIM")) animation = loader.getTexture(assetKey() + "_ANIM");
    _sceneView->reapplyTextures(loader.getTexture(assetKey()), animation);
    _root.endLoadingScreen();
    _root.showPopupLayer();
    // The HUD counts its pauses: the picture shows again only once no popup of the play holds it.
    if (_hud)
        _hud->resumeAllTimers();
    else
        showScene();
}

void QLMHOGCanvasController::cheatWin(double score) {
    if (!_hog) return;
    // A score of 12345678 is cut to 9999999 and -5 becomes 0, so the value fits an int. The base
    // is the rounded-down half: 1001 gives base 500 and bonus 501.
    double s = std::clamp(std::floor(score), 0.0, MAX_CHEAT_SCORE);
    _sceneScore = static_cast<int>(s);
    _baseScore = _sceneScore / 2;
    handleGameComplete();
}

void QLMHOGCanvasController::onDispose() {
    if (isDisposed()) return;
    // The token ends and the subscriptions go before the play is torn down, so their callbacks
    // cannot reach a half-disposed play.
    _life.end();
    _deferredClose = {};
    _loaderSub = {};
    _completeSub = {};
    _playSubs.clear();
    if (_music) tarnwick::sound::SoundManager::instance().stopSound(_selection.scene.musicKey);
    _music.reset();
    removeEventListeners();
    // The game owns the mode and the model, which were given raw pointers to the HUD and the view,
    // so it must go before both of them.
    if (_hog) _hog->dispose();
    _hog.reset();
    // Holds a mode only when buildPlay ran and no game took it over.
    _pendingMode.reset();
    _scene = nullptr;
    trace("DISPOSING CANVAS CONTROLLER");
    if (_sceneView) _sceneView->dispose();
    _sceneView.reset();
    if (_hud) _hud->dispose();
    _hud.reset();
    if (_bonusManager) _bonusManager->dispose();
    // The id is empty until loadScene stores a selection, so a controller disposed before loading
    // has no keys to release.
    if (!_selection.scene.internalID.empty()) {
        auto& loader = GlobalLoader::instance();
        if (!_selection.scene.musicKey.empty()) loader.releaseSoundAsset(_selection.scene.musicKey);
        loader.releaseGraphicAsset(assetKey());
        loader.releaseGraphicAsset(assetKey() + "_ANIM");
        loader.releaseAssets(HOG_GROUP);
    }
    if (_commandsRegistered) {
        auto& console = tarnwick::debug::Console::instance();
        console.unregisterCommand(WIN_COMMAND);
        console.unregisterCommand(HINT_COMMAND);
        _commandsRegistered = false;
    }
    if (auto* parent = _asset->parent()) parent->removeChild(_asset);
}

}  // namespace qlm::hog
