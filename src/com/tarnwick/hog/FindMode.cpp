/*
 * Runs a play in which completed groups are replaced by new ones until enough are complete.
 * _numLeft counts the groups still to be completed, _numToFind those still to be brought in after
 * the first listing. start() activates the first groups and fills the display, and
 * handleObjectClick() then updates both counts and decides between a refill, a plain find and the
 * end. The end is delayed: finish() reports the last find, and endGame() waits for the display's
 * animations before it sends GAME_COMPLETE.
 */
#include "com/tarnwick/hog/FindMode.h"

#include <algorithm>

#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameModes.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "runtime/events/EventDispatcher.h"

namespace tarnwick::hog {

FindMode::FindMode(std::unique_ptr<HiddenObjectScene> scene, int findCount, IHiddenObjectDisplay* display,
                   core::FrameTicker* ticker)
    : AbstractHOGMode(std::move(scene), std::string(HiddenObjectGameModes::FIND), display, ticker),
      _numToFind(findCount),
      _numLeft(findCount) {}

// The base destructor disposes again afterwards and finds its pointers already null.
FindMode::~FindMode() {
    FindMode::dispose();
}

// Objects already complete are passed over, so they do not become clickable again. _scene must be
// set, which the callers check first.
void FindMode::activate(HiddenObjectGroup& group) {
    for (auto* o : group.objects) {
        if (o->complete) continue;
        o->setActive(true);
        _scene->enableHiddenObject(*o);
    }
}

void FindMode::start(const std::optional<std::vector<std::string>>& names) {
    AbstractHOGMode::start(names);
    if (!_scene) return;
    _scene->removeMultiplierValueFromAllHiddenObjects();
    std::vector<HiddenObjectGroup*> groups;
    if (names) {
        groups = _scene->chooseObjects(*names);
        // Eight names give _numToFind 2 and _numLeft 8; four names give 0 and 4.
        _numToFind = std::max(static_cast<int>(names->size()) - NUM_LISTED, 0);
        _numLeft = static_cast<int>(names->size());
    } else {
        groups = _scene->chooseRandomObjects(NUM_LISTED);
        _numToFind -= NUM_LISTED;
    }
    _hiddenObjectGroups.assign(groups.begin(), groups.end());
    std::size_t listed = std::min<std::size_t>(groups.size(), NUM_LISTED);
    // Activation must come before initializeDisplay(), which is given the groups of the scene's
    // active objects.
    for (std::size_t i = 0; i < listed; ++i) activate(*groups[i]);
    if (_objectDisplay)
        _objectDisplay->initializeDisplay(_scene->getGroups(_scene->activeObjects()), _numToFind);
    _hiddenObjectGroups.erase(_hiddenObjectGroups.begin(),
                              _hiddenObjectGroups.begin() + static_cast<std::ptrdiff_t>(listed));
}

void FindMode::finish(HiddenObject* object) {
    // The display hears of the find before endGame() subscribes, so the play ends on an
    // ANIMATIONS_COMPLETE sent after handleObjectFound() has returned.
    if (_objectDisplay) {
        object->setFound(false);
        _objectDisplay->handleObjectFound(object);
    }
    endGame();
}

// With a find count of 8, start() leaves _numToFind 2 and _numLeft 8. The first two completed
// groups bring the counts to 0 and 6, the next five bring nothing in, and the eighth takes
// _numLeft to 0 and finishes the play.
void FindMode::handleObjectClick(HiddenObjectEvent& event) {
    if (!_scene) return;
    HiddenObject* object = event.hiddenObject();
    HiddenObjectGroup* group = _scene->getGroupByObject(object);
    if (!object || !group) return;
    // Marked before the event is passed on, so listeners see the group with this find included.
    group->setFound(object, true);
    dispatchEvent(event);
    if (!_scene) return;  // a listener ended the play
    bool completed = group->complete();
    if (completed) --_numLeft;
    if (_numLeft <= 0) {
        finish(object);
        return;
    }
    if (_numToFind > 0) {
        // Stays null when the group still has objects to find; the display then hears of the find
        // without a replacement.
        HiddenObjectGroup* next = nullptr;
        if (completed) {
            --_numToFind;
            auto drawn = _scene->chooseRandomObjects(1);
            if (!drawn.empty()) {
                activate(*drawn.front());
                _hiddenObjectGroups.push_back(drawn.front());
            }
            if (!_hiddenObjectGroups.empty()) {
                next = _hiddenObjectGroups.front();
                _hiddenObjectGroups.pop_front();
            } else {
                // Nothing left to bring in: the listed groups still open are the rest of the play.
                _numToFind = 0;
                // The find count can ask for more groups than the scene can supply. With 10 wanted
                // and 7 available, the second completed group draws nothing while _numLeft is 8;
                // the recount sets it to the 5 groups still open, so the play can end.
                auto listed = _scene->getGroups(_scene->activeObjects());
                _numLeft = static_cast<int>(
                    std::count_if(listed.begin(), listed.end(), [](auto* g) { return !g->complete(); }));
                // Zero means that this find completed the last open group, so the play ends at
                // once.
                if (_numLeft == 0) {
                    finish(object);
                    return;
                }
            }
        }
        if (_objectDisplay) _objectDisplay->handleObjectFound(object, next);
        return;
    }
    if (_objectDisplay) _objectDisplay->handleObjectFound(object);
}

void FindMode::endGame() {
    if (!_objectDisplay) return;
    _displaySub = _objectDisplay->events().addEventListener(
        IHiddenObjectDisplay::ANIMATIONS_COMPLETE, [this](rt::Event&) {
            // The play clock runs until here, so the time of the closing animations is included.
            // The call names the base class because a plain endGame() would only subscribe again.
            AbstractHOGMode::endGame();
            _displaySub = {};
            HiddenObjectGameEvent done(HiddenObjectGameEvent::GAME_COMPLETE, _modeType,
                                       _scene ? _scene->sceneName() : "");
            dispatchEvent(done);
        });
}

void FindMode::reset() {
    AbstractHOGMode::reset();
    start();
}

HiddenObject* FindMode::getRandomHintObject() {
    if (!_scene) return nullptr;
    auto active = _scene->activeObjects();
    // An empty list is answered here, so pickPosition() is never asked to choose among none.
    if (active.empty()) return nullptr;
    return active[pickPosition(_scene->random(), active.size())];
}

std::vector<HiddenObject*> FindMode::activeObjects() const {
    return _scene ? _scene->activeObjects() : std::vector<HiddenObject*>{};
}

long long FindMode::getMinScore(int points) const {
    return static_cast<long long>(_numToFind) * points;
}

long long FindMode::getMaxScore(int points) const {
    long long sum = 0;
    // Adds points times 1, 2 and so on up to _numToFind: 100 points and a count of 3 give 100 +
    // 200 + 300 = 600, where getMinScore() gives 300.
    for (int k = 1; k <= _numToFind; ++k) sum += static_cast<long long>(points) * k;
    return sum;
}

// Changes which groups are listed, not how many must still be completed: _numLeft and _numToFind
// stay as they are.
void FindMode::swapUnfoundItems(const GroupSet& keep) {
    if (!_scene) return;
    for (auto* o : _scene->allObjects()) {
        // Found objects keep their state, and so do the objects of groups in keep.
        if (o->found()) continue;
        if (keep.count(_scene->getGroupByObject(o))) continue;
        o->setActive(false);
        o->setChosen(false);
        if (auto* view = _scene->sceneView()) view->disableHiddenObject(*o);
    }
    int kept = static_cast<int>(keep.size()) / 2;
    int want = std::min(_numLeft, NUM_LISTED - kept);
    auto drawn = _scene->chooseRandomObjects(want);
    for (auto* g : drawn) activate(*g);
    if (_objectDisplay) _objectDisplay->updateDisplay(drawn, NUM_LISTED, keep);
    _hiddenObjectGroups.clear();
}

void FindMode::disableItems() {
    if (!_scene || !_scene->sceneView()) return;
    // Only the view is told. The objects stay active, which is how enableItems() finds the same
    // ones again.
    for (auto* o : _scene->activeObjects()) _scene->sceneView()->disableHiddenObject(*o);
}

void FindMode::enableItems() {
    if (!_scene) return;
    for (auto* o : _scene->activeObjects()) _scene->enableHiddenObject(*o);
}

void FindMode::enableItem(const std::string& textureName) {
    if (!_scene) return;
    // Several active objects may share a texture name, and each of them is enabled.
    for (auto* o : _scene->activeObjects())
        if (o->textureName() == textureName) _scene->enableHiddenObject(*o);
}

void FindMode::setHiddenObjectScoreMultiplier(int multiplier) {
    if (_scene) _scene->setMultiplierValueOnAllHiddenObjects(multiplier);
}

void FindMode::removeHiddenObjectScoreMultiplier() {
    if (_scene) _scene->removeMultiplierValueFromAllHiddenObjects();
}

void FindMode::dispose() {
    // Dropped first, so that animations ending after disposal no longer send GAME_COMPLETE. The
    // queue is emptied before the base releases the scene that its group pointers came from.
    _displaySub = {};
    _hiddenObjectGroups.clear();
    AbstractHOGMode::dispose();
}

}  // namespace tarnwick::hog
