/*
 * Runs a tutorial script as a chain of events on one shared controller. startEvent applies what an
 * event's element asks of the world, then arms the trigger that belongs to the following event;
 * when it fires, onTrigger reports the finished event, endEvent takes back its temporary effects
 * and moveOn starts the next one. The _currentTutorial id ties these steps together, since the
 * later ones look up the element by it. The world must be set before an event starts, and the
 * script must stay loaded while events run, because the event table and the resize listeners hold
 * nodes of it.
 */
#include "qlm/tutorial/TutorialController.h"

#include <algorithm>
#include <cctype>
#include <numbers>
#include <stdexcept>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/tutorial/MisClickHandler.h"
#include "qlm/tutorial/TutorialWorld.h"
#include "qlm/tutorial/WaitOnCompleteTutorialPopup.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Tween.h"

namespace qlm::tutorial {

namespace {

// Holds the one controller. The registered cleanup and dispose empty it, after which instance()
// builds a new controller on demand.
std::unique_ptr<TutorialController>& slot() {
    static std::unique_ptr<TutorialController> p;
    return p;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

void trace(const std::string& line) {
    QLMConfig::traceString("[TutorialController] " + line);
}

struct TriggerKind {
    const char* name;
    TriggerSource source;
    std::string_view eventType;
};

// Maps a script's trigger type, matched exactly and with case, to the object that raises it and
// the event to listen for. A new trigger type needs a row here; types with extra conditions are
// handled in addTrigger.
const TriggerKind TRIGGERS[] = {
    {"popupClosed", TriggerSource::PopupManager, tarnwick::ui::AnimPopupEvent::POPUP_CLOSE},
    {"itemFound", TriggerSource::SceneMode, tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND},
    {"sceneComplete", TriggerSource::SceneGame, tarnwick::hog::HiddenObjectGameEvent::GAME_COMPLETE},
    {"popupLaunched", TriggerSource::PopupManager, tarnwick::ui::AnimPopupEvent::POPUP_OPENED},
    {"hintUsed", TriggerSource::SceneHud, hog::HiddenObjectHUD::HINT_USED_MAGNIFYING_GLASS},
    {"loadScreenComplete", TriggerSource::LoadingScreen, ui::QLMLoadingScreen::LOAD_SCREEN_CLOSED},
    {"resultsAnimsOver", TriggerSource::PopupManager, ui::QLMPopupManager::POPUP_FX_COMPLETE},
    {"centerTileComplete", TriggerSource::TownEngine, tarnwick::iso::IsoEngine::CAMERA_CENTER_ENDED},
    {"tilePlaced", TriggerSource::PlacementController, tarnwick::iso::IsoTileEvent::TILE_PLACED},
    {"lastTileComplete", TriggerSource::BuildController,
     iso::engine::events::BuildEvent::BUILD_COMPLETE_CLICK},
};

// A view without a tile counts as finished, so a lastTileComplete trigger on it fires at once.
bool underConstruction(const iso::QLMIsoObjectTileView& view) {
    auto tile = view.objectTile();
    return tile && tile->inBuildState;
}

}  // namespace

TutorialController& TutorialController::instance() {
    if (!slot()) {
        tarnwick::core::SingletonRegistry::add("qlm::tutorial::TutorialController", [] { slot().reset(); });
        slot() = std::make_unique<TutorialController>();
    }
    return *slot();
}

bool TutorialController::exists() {
    return slot() != nullptr;
}

TutorialController& TutorialController::startTutorial(const std::string& script,
                                                      std::shared_ptr<TutorialWorld> world) {
    auto& c = instance();
    // The world goes in before the start because the first event already acts on it. An existing
    // controller is reused, with its script and event table replaced.
    c.setWorld(std::move(world));
    c.loadXml(script);
    c.start();
    return c;
}

TutorialController::TutorialController() {
    if (slot()) throw std::logic_error("[TutorialController] use TutorialController::instance()");
}

TutorialController::~TutorialController() {
    // The handler goes first and explicitly, because its cleanup reaches the stage through this
    // controller's world, which must still be there. The arrow and the particle sit in display
    // containers that belong to others and would stay visible unless detached.
    _misclickHandler.reset();
    if (_pointerArrow) _pointerArrow->removeFromParent();
    if (_curParticle) _curParticle->removeFromParent();
}

// The value is static, so it survives the controller and is shared with the next one. It stays
// empty until a tilePlaced trigger supplies a view or a caller sets it.
std::shared_ptr<iso::QLMIsoObjectTileView>& TutorialController::lastTilePlaced() {
    static std::shared_ptr<iso::QLMIsoObjectTileView> tile;
    return tile;
}

rt::Point TutorialController::arrowPointOnObject(const SceneObjectPlacement& p) {
    // The zoom scales the frame offset and the size but not the viewport and view offsets. With
    // frameX 10, zoomX 2, width 0.5, clipWidth 40, viewportX 100 and viewX 5, x is -20 + 40 + 100
    // + 5 = 125. y is built the same way and moved 15 further down.
    return {-p.frameX * p.zoomX + p.width * p.clipWidth * p.zoomX + p.viewportX + p.viewX,
            -p.frameY * p.zoomY + p.height * p.clipHeight * p.zoomY + p.viewportY + p.viewY + 15};
}

TutorialWorld& TutorialController::world() const {
    if (!_world) throw std::logic_error("[TutorialController] no game was handed over");
    return *_world;
}

void TutorialController::loadXml(const std::string& script) {
    auto result = _script.load_string(script.c_str(), pugi::parse_default & ~pugi::parse_doctype);
    // Loading discards the nodes of the previous script, so the table that points at them is
    // emptied even when the new script is malformed and the call throws.
    _events.clear();
    if (!result)
        throw std::runtime_error("[TutorialController] the tutorial script is malformed: " +
                                 std::string(result.description()));
    // When two events share an id, the later one in the script wins.
    for (auto e : _script.child("tutorial").children("event")) _events[e.child_value("id")] = e;
}

void TutorialController::start() {
    startEvent(START_EVENT);
}

void TutorialController::startEvent(const std::string& id) {
    // Starts nest when a trigger fires while it is being armed, as lastTileComplete does for an
    // object that is already built. Events that lead to one another that way would recurse until
    // the stack ran out, so a start beyond the limit is refused and the current event stays as it
    // is.
    if (_chainedStarts >= MAX_CHAINED_STARTS) {
        trace("the events up to \"" + id + "\" start one another without end: the tutorial stops there");
        return;
    }
    ++_chainedStarts;
    // Lowers the depth on each way out, including the early returns and a thrown error.
    struct Unchain {
        unsigned& starts;
        ~Unchain() { --starts; }
    } unchain{_chainedStarts};
    _active = true;
    _currentTutorial = id;
    // Numbers this run. If arming the next trigger starts another event, _starts moves on, say
    // from 4 to 5, and the comparisons below show that this event is no longer the current one.
    // Without them the outer call would overwrite the trigger and the misclick handler that the
    // nested event has set up.
    const unsigned started = ++_starts;
    auto found = _events.find(id);
    // An unknown id has already become the current event by now, but it changes nothing in the
    // world and arms no trigger.
    if (found == _events.end()) {
        trace("no event \"" + id + "\"");
        return;
    }
    const auto el = found->second;
    auto& w = world();
    if (auto popup = el.child("showPopup")) {
        showPopup(popup, false, false);
        if (w.sceneOpen()) w.setScenePictureTouchable(false);
    }
    if (el.child("showEnchantmentExplanation")) w.showEnchantmentExplanation();
    if (el.child("disablePowerups")) w.setPowerupsEnabled(false);
    // The blanket step runs before the named ones, so disableButtons with one enableButton leaves
    // just that button usable; enableButtons comes last and overrides them all. endEvent leaves
    // button states alone, so they carry over into later events until one of them or skip changes
    // them.
    if (el.child("disableButtons")) w.setAllButtonsEnabled(false);
    for (auto b : el.children("disableButton")) w.setButtonEnabled(b.child_value("id"), false);
    for (auto b : el.children("enableButton")) w.setButtonEnabled(b.child_value("id"), true);
    if (el.child("enableButtons")) w.setAllButtonsEnabled(true);
    // The same order for scene objects: all are closed here and the targets of enableHOs are
    // opened below. Unlike the buttons, all objects become touchable again in endEvent.
    if (el.child("disableHOs")) w.setAllObjectsTouchable(false);
    if (el.child("dontFinishHOG")) w.dontFinishScene();
    if (el.child("finishHOG")) w.finishScene();
    for (auto t : el.child("enableHOs").children("target")) w.setObjectTouchable(t.text().as_string(), true);
    if (el.child("disableTopBar")) w.disableTopBar();
    if (auto a = el.child("requireAssets")) w.requireAssets(a.text().as_string());
    if (auto p = el.child("showParticle")) showParticle(p);
    if (auto a = el.child("showArrow")) showArrow(a);
    if (el.child("pointToMagnifyingGlass")) w.pointToMagnifyingGlass();
    if (el.child("enableQuests")) w.enableQuests();
    if (el.child("disableAllSlots")) w.disableAllSlots();
    if (el.child("enableActiveSlots")) w.enableActiveSlots();
    if (el.child("disableIsoScrolling")) w.setTownScrolling(false);
    for (auto i : el.child("enableSlot").children("index")) w.enableSlot(i.text().as_int());
    if (el.child("enablePowerups")) w.setPowerupsEnabled(true);
    if (auto c = el.child("centerTile")) {
        doCenterAction(c);
        if (auto* stage = w.stage())
            _centerResize =
                stage->addEventListener(rt::Event::RESIZE, [this, c](rt::Event&) { doCenterAction(c); });
    }
    if (auto m = el.child("showMouseOverTile"); m && lower(m.attribute("type").as_string()) == "lastplaced") {
        if (auto& tile = lastTilePlaced())
            w.showMouseOver(*tile);
        else
            trace("no placed object to label");
    }
    if (el.child("nextEvent")) {
        const auto next = findNextEventForPlatform(el);
        // The trigger awaited is the one written in the next event's element, not in this one: if
        // A names B as its nextEvent, A ends when B's trigger fires. A name without an event arms
        // nothing.
        if (auto n = _events.find(next); n != _events.end()) {
            auto armed = addTrigger(n->second, [this](rt::Event* e) { onTrigger(e); });
            // A trigger that fired while being armed has started the next event already.
            if (_starts == started) _nextTrigger = std::move(armed);
        }
    }
    // Comes after the steps above, so that the lock walks the stage as they left it, with the
    // arrow and particle in place.
    if (auto m = el.child("onMisclick"); m && _starts == started) {
        _misclickHandler = std::make_unique<MisClickHandler>(m, *this);
        _misclickHandler->enable();
    }
    // Comes last because skip cancels the trigger armed above.
    if (el.child("setTutorialComplete")) skip();
}

std::string TutorialController::findNextEventForPlatform(pugi::xml_node element) const {
    const auto platform = _world ? _world->platform() : std::string();
    // The first fitting entry in script order wins, and an entry without a platform fits
    // everywhere. With an "ios" entry followed by a plain one, "ios" takes the first and other
    // platforms the second; in the reverse order the plain entry would hide the other. The result
    // is empty when none fits.
    for (auto n : element.children("nextEvent")) {
        auto attr = n.attribute("platform");
        if (!attr || platform == attr.as_string()) return n.text().as_string();
    }
    return {};
}

rt::Subscription TutorialController::addTrigger(pugi::xml_node element, TriggerListener listener) {
    // A missing trigger element reads as an empty type, which matches no row and gives an inactive
    // subscription instead of an error.
    auto trigger = element.child("trigger");
    const std::string type = trigger.child_value("type");
    const auto* kind = std::find_if(std::begin(TRIGGERS), std::end(TRIGGERS),
                                    [&](const TriggerKind& k) { return type == k.name; });
    if (kind == std::end(TRIGGERS)) return {};
    if (type == "hintUsed" && std::string(trigger.child_value("hintType")) != "magnifyingGlass") return {};
    auto& w = world();
    if (type == "lastTileComplete") {
        auto& tile = lastTilePlaced();
        if (!tile) throw std::runtime_error("lastTileCompleteTrigger requires that there exist a last tile!");
        // An object that is already built will raise no completion click to wait for, so the
        // listener runs at once, with a null event. Callers must therefore be ready for their
        // listener to run before this call returns.
        if (!underConstruction(*tile)) {
            listener(nullptr);
            return {};
        }
    }
    // The source is looked up once, at arming time; if it does not exist then, the trigger is not
    // armed later.
    auto* source = w.triggerSource(kind->source);
    if (!source) {
        trace("nothing raises \"" + type + "\" now");
        return {};
    }
    auto* worldPtr = _world.get();
    const bool popupEvent = kind->source == TriggerSource::PopupManager;
    const bool placement = type == "tilePlaced";
    return source->addEventListener(
        kind->eventType, [worldPtr, popupEvent, placement, listener = std::move(listener)](rt::Event& e) {
            // The connection-lost popup opens and closes for reasons of its own, so its events
            // must not move the tutorial on.
            if (popupEvent && worldPtr->isPopupOfConnectionLost(e)) return;
            if (placement)
                if (auto view = worldPtr->placedTileView(e)) lastTilePlaced() = view;
            listener(&e);
        });
}

void TutorialController::onTrigger(rt::Event* /*event*/) {
    const auto next = [&] {
        auto found = _events.find(_currentTutorial);
        return found == _events.end() ? std::string() : findNextEventForPlatform(found->second);
    }();
    // Closing a misclick reminder raises the same popup events a script may wait for; the event
    // and its trigger stay in force until the reminder is gone.
    if (_misclickPopupActive) return;
    sendAnalytics(_currentTutorial);
    endEvent();
    // With no next event the chain ends here, after the current event has been reported and
    // undone.
    if (next.empty()) return;
    auto& w = world();
    // The next event is held back while the connection-lost screen is up and starts when a popup
    // closes. The waiting-message event is exempt and starts immediately.
    if (w.connectionLostScreen() && next != WAITING_MESSAGE_EVENT) {
        if (auto* popups = w.triggerSource(TriggerSource::PopupManager))
            _waitForClose = popups->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                                     [this](rt::Event&) { moveOn(); });
        return;
    }
    moveOn();
}

void TutorialController::moveOn() {
    _waitForClose.cancel();
    // The next id is looked up again because this may run long after onTrigger, from the popup
    // listener. endEvent leaves _currentTutorial unchanged, so the lookup still starts from the
    // event that ended.
    auto found = _events.find(_currentTutorial);
    const auto next = found == _events.end() ? std::string() : findNextEventForPlatform(found->second);
    _misclickPopupActive = false;
    startEvent(next);
}

// Undoes the parts of the current event that its element names, so each temporary effect added to
// startEvent needs its counterpart here. Without a known current event or a world it does nothing.
void TutorialController::endEvent() {
    auto found = _events.find(_currentTutorial);
    if (_currentTutorial.empty() || found == _events.end() || !_world) return;
    const auto el = found->second;
    auto& w = *_world;
    if (el.child("showPopup") && w.sceneOpen()) w.setScenePictureTouchable(true);
    if (el.child("nextEvent")) _nextTrigger.cancel();
    if (auto p = el.child("showParticle")) {
        const std::string type = p.child_value("type");
        // Scene and button particles are held in _curParticle. A shop highlight has no particle
        // object, so it is recognised by its type when _curParticle is empty.
        if (_curParticle) {
            if (type == "hogItem") w.stopSparkle();
            w.stopParticle(*_curParticle);
            _curParticle->removeFromParent();
            _curParticle.reset();
        } else if (type == "shopIso") {
            w.highlightShopObject(p.child_value("target"), false);
        }
    }
    if (el.child("showArrow") && _pointerArrow) {
        if (_arrowTween) {
            // The tween and the movie leave the juggler before the arrow leaves the display,
            // otherwise they would go on animating a detached arrow. The arrow object itself is
            // kept, with its scale back at 1, for the next showArrow.
            _arrowTween->rewind();
            if (auto* stage = w.stage()) stage->juggler().remove(_arrowTween.get());
            _arrowTween.reset();
        }
        _pointerArrow->setAlpha(0);
        if (auto* stage = w.stage())
            if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_pointerArrow))
                stage->juggler().remove(movie.get());
        _pointerArrow->removeFromParent();
        _pointerArrow->setScale(1);
        _arrowResize.cancel();
    }
    if (el.child("disableHOs")) w.setAllObjectsTouchable(true);
    if (_misclickHandler) {
        // Switching the handler off lifts its touch locks before it is destroyed.
        _misclickHandler->enable(false);
        _misclickHandler.reset();
    }
    if (el.child("centerTile")) _centerResize.cancel();
    if (el.child("disableIsoScrolling")) w.setTownScrolling(true);
}

void TutorialController::skip() {
    auto& w = world();
    w.completeTutorialQuest();
    w.track("Tutorial", "Tutorial HOG Finished");
    _active = false;
    w.sendCompleteTutorial();
    // Events may have left buttons disabled, and endEvent does not restore those.
    w.setAllButtonsEnabled(true);
    // Nothing may start another event once the tutorial is complete.
    _nextTrigger.cancel();
    _waitForClose.cancel();
    w.raiseFacebookLoginUpsell();
    w.track("Tutorial", "Tutorial Complete");
    w.markTutorialComplete();
}

// endEvent needs the event table and the world, so it runs before the table is cleared. It undoes
// just what the current element names; the lines after it remove whatever is still left.
void TutorialController::dispose() {
    endEvent();
    _nextTrigger.cancel();
    _waitForClose.cancel();
    _events.clear();
    if (_curParticle && _world) _world->stopParticle(*_curParticle);
    if (_curParticle) _curParticle->removeFromParent();
    _curParticle.reset();
    _misclickHandler.reset();
    if (_arrowTween) _arrowTween->jumpToEnd();
    if (_pointerArrow) _pointerArrow->removeFromParent();
    _pointerArrow.reset();
    _arrowTween.reset();
    // No member may be touched after this line, and references obtained from instance() are no
    // longer valid.
    slot().reset();  // destroys this
}

// Reports what the player achieved by leaving the given event. Ids outside the table report
// nothing, and an id with two actions, such as endHogScreen, sends both in order. endSecondScene
// is handled apart because it also sets a user property.
void TutorialController::sendAnalytics(const std::string& id) {
    static const std::map<std::string, std::vector<std::string>> ACTIONS = {
        {"findItem", {"Found High Heel"}},
        {"firstItemFoundPopupClosed", {"Found Second Hidden Object"}},
        {"secondItemFoundClosed", {"Used Hint"}},
        {"magnifyingGlassClicked", {"Found Last Hidden Object"}},
        {"endHogScreen", {"HOG Results Screen: Clicked Home Button", "HOG Results Found Home Button"}},
        {"closeEnterTownPopup", {"Found Quest Manager"}},
        {"gotoMap", {"Found Fable Button"}},
        {"chooseRealm", {"Found Rabbit Hole", "2nd HOG Loaded"}},
        {"centerOnCottage", {"Thatched Cottage Placed"}},
        {"clickOnComplete", {"Thatched Cottage Build Complete"}},
        {"proceedThroughFableUnlockPopup", {"Pool of Tears Unlocked"}},
        {"gotoBuild", {"Found Build Button"}},
    };
    auto& w = world();
    if (id == "endSecondScene") {
        w.track("Tutorial", "Tutorial HOG Pool of Tears Finished");
        w.setUserProperty("Last Event", "Completed Second HOG");
        w.track("Tutorial", "ISO World Loaded #2");
        return;
    }
    if (auto found = ACTIONS.find(id); found != ACTIONS.end())
        for (const auto& action : found->second) w.track("Tutorial", action);
}

std::shared_ptr<TutorialPopup> TutorialController::showPopup(pugi::xml_node popup, bool atDeepest,
                                                             bool misclick) {
    auto& loc = tarnwick::utils::Localization::instance();
    // The texts are found by key, not in the script: event findItem uses TUTORIAL_FINDITEM_TEXT,
    // and its reminder TUTORIAL_FINDITEM_MISCLICK_TEXT. Renaming an event therefore means renaming
    // its localization keys.
    const std::string stem = "TUTORIAL_" + upper(_currentTutorial) + (misclick ? "_MISCLICK" : "");
    // An absent or empty expression falls back to 1.
    const int expression = popup.child("expression").text().as_int(1);
    const auto text = loc.getString(stem + "_TEXT");
    const auto button = loc.getString(stem + "_BUTTON");
    const auto header = loc.getString(stem + "_HEADER");
    std::shared_ptr<TutorialPopup> made;
    if (auto wait = popup.child("waitOnBuildTimer")) {
        made = std::make_shared<WaitOnCompleteTutorialPopup>(
            expression, text, button, header, lastTilePlaced(), wait.child("expression").text().as_int(1),
            loc.getString(stem + "_TIMERCOMPLETE_HEADER"), loc.getString(stem + "_TIMERCOMPLETE_TEXT"));
    } else {
        made = std::make_shared<TutorialPopup>(expression, text, button, header);
    }
    auto& manager = ui::QLMPopupManager::instance();
    auto* current = dynamic_cast<ui::QLMPopup*>(manager.currentPopup().get());
    // atDeepest outranks the script's addAsOverlay. An overlay also needs a current popup of the
    // game's own kind; without one the popup is shown through the manager as usual.
    if (atDeepest)
        manager.showAtDeepest(made);
    else if (current && popup.child("addAsOverlay"))
        current->addOverlay(made);
    else
        manager.showPopup(made);
    return made;
}

void TutorialController::showParticle(pugi::xml_node element) {
    auto& w = world();
    const std::string type = element.child_value("type"), img = element.child_value("particleImg"),
                      xml = element.child_value("particleXml"), target = element.child_value("target");
    if (type == "hogItem") {
        _curParticle = w.sceneOpen() ? w.sparkleObject(img, xml, target) : nullptr;
    } else if (type == "button") {
        auto* button = w.getButton(target);
        if (!button || !button->parent()) {
            trace("no button \"" + target + "\" for a particle");
            return;
        }
        auto particle = w.makeParticle(img, xml);
        if (!particle) return;
        // The bounds are taken in the parent's coordinates because the particle becomes a child of
        // that parent. A button at 100, 50 sized 40 by 20 gives the centre 120, 60; if its name
        // contains "quest" in whatever case, the particle goes to 117, 66.
        const auto b = button->getBounds(button->parent());
        float x = b.x + b.width / 2, y = b.y + b.height / 2;
        if (lower(target).find("quest") != std::string::npos) {
            x -= 3;
            y += 6;
        }
        particle->setPosition(x, y);
        button->parent()->addChild(particle);
        w.startParticle(*particle);
        _curParticle = particle;
    } else if (type == "shopIso") {
        w.highlightShopObject(target, true);
    }
}

void TutorialController::showArrow(pugi::xml_node element) {
    auto& w = world();
    // The arrow is created once and reused by later events. It takes no touches, so it cannot
    // block the control it points at. If the art cannot be created, the event simply runs without
    // an arrow.
    if (!_pointerArrow) {
        _pointerArrow = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "TutorialArrow");
        if (!_pointerArrow) return;
        _pointerArrow->setAlpha(0);
        _pointerArrow->setTouchable(false);
    }
    // Kept so that placeArrow can run again on a resize without its arguments. Despite its name,
    // _arrowHogTarget holds a button's name when the arrow points at a button.
    _arrowElement = element;
    _arrowHogTarget = element.child_value("target");
    _pointerArrow->setAlpha(0);
    placeArrow();
    // endEvent detached the arrow after its last use, so having no parent here means that
    // placeArrow found no target.
    if (!_pointerArrow->parent()) return;
    auto* stage = w.stage();
    if (!stage) return;
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_pointerArrow)) {
        movie->setLoop(true);
        movie->gotoAndPlay(0);
        stage->juggler().add(movie);
    }
    // Fades the arrow from 0 to full alpha once the script's delay has passed; without a delay
    // element the fade begins directly.
    _arrowTween = std::make_shared<rt::Tween>(_pointerArrow, 1.0);
    _arrowTween->animate(_pointerArrow.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1.f);
    _arrowTween->setDelay(element.child("delay").text().as_double(0));
    stage->juggler().add(_arrowTween);
    // An arrow on a scene object is placed again when the stage is resized, since its point has to
    // be computed anew. A button's arrow shares the button's parent and is not placed again.
    if (std::string(element.child_value("type")) == "hogItem")
        _arrowResize = stage->addEventListener(rt::Event::RESIZE, [this](rt::Event&) { placeArrow(); });
}

void TutorialController::placeArrow() {
    auto& w = world();
    auto& arrow = *_pointerArrow;
    const auto el = _arrowElement;
    if (std::string(el.child_value("type")) == "hogItem") {
        auto* hud = w.sceneHud();
        auto point = w.objectArrowPoint(_arrowHogTarget);
        if (!hud || !point) {
            trace("no scene object \"" + _arrowHogTarget + "\" for the arrow");
            return;
        }
        arrow.setScale(0.75f);
        arrow.setRotation(0);
        arrow.setPosition(point->x, point->y);
        if (arrow.parent() != hud) hud->addChild(_pointerArrow);
        return;
    }
    auto* button = w.getButton(_arrowHogTarget);
    auto* stage = w.stage();
    if (!button || !button->parent() || !stage) {
        trace("no button \"" + _arrowHogTarget + "\" for the arrow");
        return;
    }
    const float xOffset = el.child("xOffset").text().as_float(0),
                yOffset = el.child("yOffset").text().as_float(0);
    const auto b = button->getBounds(button->parent());
    // Scale and rotation go back to neutral before the height is read, so that an earlier
    // placement, such as the 0.75 used for scene objects, does not distort the measurement.
    arrow.setScale(1);
    arrow.setRotation(0);
    const float arrowHeight = arrow.height();
    const auto origin = button->localToGlobal({0, 0});
    arrow.setX(b.x + b.width / 2 + xOffset);
    // The test for room uses stage coordinates, while the position is set in the parent's. On a
    // stage 600 high, with a button 40 high and an arrow 80 high, an origin at 500 gives 500 + 10
    // + 80 = 590 and the arrow goes below the button; an origin at 560 gives 650, so it goes to
    // the top edge, turned by half a circle.
    if (origin.y + b.height / 4 + arrowHeight < stage->stageHeight()) {
        arrow.setY(b.y + b.height + yOffset);
    } else {
        arrow.setY(b.y + yOffset);
        arrow.setRotation(static_cast<float>(std::numbers::pi));
    }
    button->parent()->addChild(_pointerArrow);
}

// Runs at the event's start and again on each stage resize. The object is looked up anew each
// time, so "selected" and "lastplaced" follow whatever is selected or placed by then.
void TutorialController::doCenterAction(pugi::xml_node element) {
    auto& w = world();
    auto typeAttr = element.attribute("type");
    if (!typeAttr) throw std::runtime_error("centerTile specified but no type was givem");
    const auto type = lower(typeAttr.as_string());
    std::shared_ptr<iso::QLMIsoObjectTileView> tile;
    if (type == "coordinates") {
        // The cell is read from an element spelled centerTle, and scripts must use that spelling;
        // missing coordinates read as 0.
        auto cell = element.child("centerTle");
        tile = w.tileAt(cell.child("x").text().as_int(), cell.child("z").text().as_int());
    } else if (type == "selected") {
        tile = w.selectedTile();
    } else if (type == "lastplaced") {
        tile = lastTilePlaced();
    }
    // Reached for an unknown type as well as for an empty cell or no selection; the camera then
    // stays where it is.
    if (!tile) {
        trace("no town object to centre on (" + type + ")");
        return;
    }
    // "right", in whatever case, is the one alignment that changes the result; other values centre
    // the object.
    w.centerOn(*tile, lower(element.attribute("alignment").as_string("center")) == "right");
}

}  // namespace qlm::tutorial
