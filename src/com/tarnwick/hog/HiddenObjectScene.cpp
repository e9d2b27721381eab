/*
 * Builds the objects and groups of a scene from its items file, looks them up, and marks the ones
 * picked for a play. `_objects` and `_groups` own them; lookups and draws hand out plain pointers
 * that hold until dispose(). Draws set no more than the chosen flag, and chooseRandomObjects()
 * passes over objects chosen earlier until reset() clears them. Hits and misclicks come in from
 * the view and leave as events to the scene's listeners.
 */
#include "com/tarnwick/hog/HiddenObjectScene.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/debug/GlobalLogger.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/utils/Localization.h"

namespace tarnwick::hog {

int readWholeNumber(std::string_view text) {
    std::string s(text);
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    auto last = s.find_last_not_of(" \t\r\n");
    s = s.substr(first, last - first + 1);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The number must fill the whole trimmed text: " 12 " gives 12 and "3.9" gives 3, but "12px"
    // gives 0. The finite test is needed because strtod also accepts "inf" and "nan".
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return 0;
    // Limits come before the cast, since converting a double outside the range of int is
    // undefined: 3000000000 gives 2147483647.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::trunc(v));
}

HiddenObjectScene::HiddenObjectScene(std::string sceneName, const pugi::xml_node& items,
                                     IHiddenObjectSceneView* view, RandomSource random)
    : _sceneName(std::move(sceneName)), _view(view), _random(std::move(random)) {
    // A caller can pass an empty function; the draws hand `_random` on without testing it.
    if (!_random) _random = sharedRandomSource();
    read(items);
    if (_view) {
        _subs += _view->reports().addEventListener(HiddenObjectEvent::OBJECT_FOUND,
                                                   [this](rt::Event& e) { onHitReport(e); });
        _subs += _view->reports().addEventListener(HiddenObjectGameEvent::MISCLICK, [this](rt::Event& e) {
            auto copy = e.clone();
            dispatchEvent(*copy);
        });
    }
}

// Members are destroyed in reverse order of declaration, so `_subs` stops the listening before the
// groups and objects are freed.
HiddenObjectScene::~HiddenObjectScene() = default;

void HiddenObjectScene::log(std::string_view text) {
    debug::GlobalLogger::instance().log(text);
}

void HiddenObjectScene::read(const pugi::xml_node& items) {
    for (auto entry = items.first_child(); entry; entry = entry.next_sibling()) {
        // Text and comments between the elements are siblings too and are skipped.
        if (entry.type() != pugi::node_element) continue;
        std::string key = entry.attribute("name").value();
        std::string texture = entry.attribute("texture").value();
        int quantity = readWholeNumber(entry.attribute("quantity").value());
        if (quantity == 0) quantity = 1;
        if (quantity > MAX_COPIES) {
            log(std::string(WARN_TOO_MANY_COPIES) + texture);
            quantity = MAX_COPIES;
        }
        int difficulty = readWholeNumber(entry.attribute("difficulty").value());
        if (difficulty == 0) difficulty = 1;
        std::string shown = key.empty() ? std::string() : utils::Localization::instance().getString(key);
        for (int k = 1; k <= quantity; ++k) {
            // Texture "cup" with quantity 3 gives "cup", "cup2" and "cup3".
            std::string name = k == 1 ? texture : texture + std::to_string(k);
            _objects.push_back(std::make_unique<HiddenObject>(name, shown, difficulty));
            HiddenObject* object = _objects.back().get();
            HiddenObjectGroup* group = getGroupByName(shown);
            if (!group) {
                _groups.push_back(std::make_unique<HiddenObjectGroup>());
                group = _groups.back().get();
                _groupList.push_back(group);
            }
            // A group takes its name from its first object, so the object must be added before the
            // next getGroupByName(), or that search would miss the new group.
            group->objects.push_back(object);
        }
    }
}

void HiddenObjectScene::onHitReport(rt::Event& event) {
    // The pointer form of any_cast gives null for data of another type instead of throwing. A
    // report without a string under OBJECT_NAME is dropped silently.
    const auto* data = std::any_cast<core::Props>(&event.data());
    if (!data) return;
    auto it = data->find(std::string(HiddenObjectEvent::OBJECT_NAME));
    if (it == data->end()) return;
    const auto* name = std::get_if<std::string>(&it->second.base());
    if (!name) return;
    // Unlike getObjectById(), this lookup logs nothing for an unknown name. The object's state is
    // not changed here; listeners decide what the hit means.
    HiddenObject* object = findHiddenObjectById(*name);
    if (!object) return;
    HiddenObjectEvent found(HiddenObjectEvent::OBJECT_FOUND, object, true, false);
    dispatchEvent(found);
}

// Goes group by group, not in file order: entries shown as Key, Cup, Key come out as Key, Key,
// Cup.
std::vector<HiddenObject*> HiddenObjectScene::allObjects() const {
    std::vector<HiddenObject*> out;
    for (auto* g : _groupList) out.insert(out.end(), g->objects.begin(), g->objects.end());
    return out;
}

std::vector<HiddenObject*> HiddenObjectScene::activeObjects() const {
    std::vector<HiddenObject*> out;
    for (auto* o : allObjects())
        if (o->active()) out.push_back(o);
    return out;
}

std::vector<HiddenObject*> HiddenObjectScene::chosenObjects() const {
    std::vector<HiddenObject*> out;
    for (auto* o : allObjects())
        if (o->chosen()) out.push_back(o);
    return out;
}

std::vector<HiddenObject*> HiddenObjectScene::foundObjects() const {
    std::vector<HiddenObject*> out;
    for (auto* g : _groupList) {
        auto f = g->foundObjects();
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

HiddenObjectGroup* HiddenObjectScene::getGroupByName(std::string_view name) const {
    return getGroupByName(name, _groupList);
}

HiddenObjectGroup* HiddenObjectScene::getGroupByName(std::string_view name,
                                                     const std::vector<HiddenObjectGroup*>& groups) const {
    for (auto* g : groups)
        if (g->displayName() == name) return g;
    return nullptr;
}

// Matches by shown name, not by membership. That is enough because read() makes one group for each
// name.
HiddenObjectGroup* HiddenObjectScene::getGroupByObject(const HiddenObject* object) const {
    return object ? getGroupByName(object->displayName()) : nullptr;
}

// Each group appears once, in the order first met: two keys and a cup give two groups.
std::vector<HiddenObjectGroup*> HiddenObjectScene::getGroups(
    const std::vector<HiddenObject*>& objects) const {
    std::vector<HiddenObjectGroup*> out;
    for (auto* o : objects) {
        auto* g = getGroupByObject(o);
        if (g && std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
    }
    return out;
}

HiddenObject* HiddenObjectScene::findHiddenObjectById(std::string_view id) const {
    for (auto* o : allObjects())
        if (o->textureName() == id) return o;
    return nullptr;
}

HiddenObject* HiddenObjectScene::getObjectById(std::string_view id) const {
    HiddenObject* o = findHiddenObjectById(id);
    if (!o) log(std::string(WARN_NO_OBJECT) + std::string(id));
    return o;
}

std::shared_ptr<rt::Image> HiddenObjectScene::getHiddenObjectView(const HiddenObject& object) const {
    return _view ? _view->getHiddenObjectView(object) : nullptr;
}

int HiddenObjectScene::debug_GetNumInactiveAndUnfoundObjects() const {
    int n = 0;
    for (auto* o : allObjects())
        if (!o->active() && !o->chosen()) ++n;
    return n;
}

// Clears the same two flags as deactivateAllHiddenObjects(); `complete` and `multiplier` keep
// their values.
void HiddenObjectScene::reset() {
    for (auto* o : allObjects()) {
        o->setChosen(false);
        o->setActive(false);
    }
}

void HiddenObjectScene::deactivateAllHiddenObjects() {
    for (auto* o : allObjects()) {
        o->setActive(false);
        o->setChosen(false);
    }
}

void HiddenObjectScene::enableHiddenObject(const HiddenObject& object) {
    if (_view) _view->enableHiddenObject(object);
}

void HiddenObjectScene::enableHiddenObjectGroup(const HiddenObjectGroup& group) {
    for (auto* o : group.objects) enableHiddenObject(*o);
}

void HiddenObjectScene::disableHiddenObject(const HiddenObject& object) {
    if (!_view) return;
    _view->disableHiddenObject(object);
    _view->vanishHiddenObject(object);
}

void HiddenObjectScene::setMultiplierValueOnAllHiddenObjects(int multiplier) {
    for (auto* o : allObjects()) o->multiplier = multiplier;
}

// Listening ends first, then the plain pointers go before what they point to. Object and group
// pointers handed out earlier are invalid afterwards. A second call finds everything empty.
void HiddenObjectScene::dispose() {
    _subs.clear();
    _groupList.clear();
    _groups.clear();
    _objects.clear();
}

std::vector<HiddenObject*> HiddenObjectScene::drawPool() const {
    std::vector<HiddenObject*> pool;
    for (auto* o : allObjects())
        if (!o->active() && !o->chosen()) pool.push_back(o);
    return pool;
}

void HiddenObjectScene::warnForDraw(int count, std::size_t poolSize) {
    if (count <= 0 || poolSize == 0)
        log(WARN_NONE);
    else if (static_cast<std::size_t>(count) > poolSize)
        log(WARN_ALL);
}

bool HiddenObjectScene::take(HiddenObject* object, std::vector<HiddenObjectGroup*>& taken) const {
    if (object->chosen()) return false;
    object->setChosen(true);
    HiddenObjectGroup* group = getGroupByObject(object);
    if (!group) return false;
    taken.push_back(group);
    // Marks the rest of the group as well, so its other members still in the pool are refused when
    // drawn later and the group enters `taken` once.
    if (group->objects.size() > 1) group->setChosen(true);
    return true;
}

// `count` is a number of groups, while the pool holds objects. With Key, Key2 and Cup and a count
// of 2, drawing Key takes both keys, a later Key2 is refused, and Cup fills the second place. Each
// drawn object leaves the pool, taken or not, so the loop ends.
std::vector<HiddenObjectGroup*> HiddenObjectScene::chooseRandomObjects(int count) {
    auto pool = drawPool();
    warnForDraw(count, pool.size());
    std::vector<HiddenObjectGroup*> taken;
    while (static_cast<int>(taken.size()) < count && !pool.empty()) {
        std::size_t pos = pickPosition(_random, pool.size());
        take(pool[pos], taken);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    return taken;
}

// Chooses just the named objects, not the rest of their groups as take() does. Unknown names are
// logged and skipped.
std::vector<HiddenObjectGroup*> HiddenObjectScene::chooseObjects(
    const std::vector<std::string>& textureNames) {
    std::vector<HiddenObject*> collected;
    for (const auto& name : textureNames) {
        HiddenObject* o = getObjectById(name);
        if (!o) continue;
        o->setChosen(true);
        collected.push_back(o);
    }
    return getGroups(collected);
}

// The pool follows visibility alone, so objects already active or chosen can be drawn; without a
// view it is empty. `count` limits objects, so fewer groups may come back. Objects in `passOver`
// leave the pool without using up the count.
std::vector<HiddenObjectGroup*> HiddenObjectScene::chooseRandomVisibleObjects(
    int count, const std::optional<std::vector<HiddenObject*>>& passOver) {
    std::vector<HiddenObject*> pool;
    if (_view)
        for (auto* o : allObjects())
            if (_view->isHiddenObjectVisible(o->textureName())) pool.push_back(o);
    warnForDraw(count, pool.size());
    std::vector<HiddenObject*> collected;
    while (static_cast<int>(collected.size()) < count && !pool.empty()) {
        std::size_t pos = pickPosition(_random, pool.size());
        HiddenObject* o = pool[pos];
        if (!passOver || std::find(passOver->begin(), passOver->end(), o) == passOver->end()) {
            o->setChosen(true);
            collected.push_back(o);
        }
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    return getGroups(collected);
}

std::vector<HiddenObject*> HiddenObjectScene::chooseAllObjects() {
    for (auto* o : allObjects()) o->setChosen(true);
    return chosenObjects();
}

std::vector<HiddenObject*> HiddenObjectScene::chooseRandomDifferenceObjects(int count, const rt::Rect& area) {
    (void)area;
    std::vector<HiddenObject*> pool;
    for (auto* o : allObjects()) {
        if (o->active()) continue;
        const std::string& t = o->textureName();
        // Compares what follows the last underscore: "lamp_FFno" is left out and "lamp_2" stays. A
        // name without an underscore is compared whole.
        auto cut = t.rfind('_');
        std::string last = cut == std::string::npos ? t : t.substr(cut + 1);
        if (last == "FFno") continue;
        pool.push_back(o);
    }
    warnForDraw(count, pool.size());
    for (int i = 0; i < count && !pool.empty(); ++i)
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pickPosition(_random, pool.size())));
    return chosenObjects();
}

}  // namespace tarnwick::hog
