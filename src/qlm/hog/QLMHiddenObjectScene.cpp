/*
 * Chooses which objects a round asks the player to find, and offers debug aids for checking the
 * scene's pictures against its object list. A draw takes candidates one at a time from the pool,
 * passes over those already chosen or too hard for the player, and hands the rest to take. The
 * switches in QLMConfig change the order of the draw or put one object in front.
 */
#include "qlm/hog/QLMHiddenObjectScene.h"

#include <algorithm>
#include <cctype>

#include "com/tarnwick/debug/Console.h"
#include "qlm/QLMConfig.h"
#include "qlm/model/User.h"
#include "qlm/model/UserManager.h"

namespace qlm::hog {

using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;

// The base is built before the member, so internalID is read before the record is moved into
// _scene.
QLMHiddenObjectScene::QLMHiddenObjectScene(data::Scene scene, const pugi::xml_node& items,
                                           tarnwick::hog::IHiddenObjectSceneView* view,
                                           tarnwick::hog::RandomSource random)
    : HiddenObjectScene(scene.internalID, items, view, std::move(random)), _scene(std::move(scene)) {}

// Without a user the mastery points count as 0, so the limit is the level for 0 points plus 1.
int QLMHiddenObjectScene::difficultyLimit() const {
    double points = 0;
    if (auto* user = model::UserManager::instance().user())
        points = user->getSceneMastery(_scene.internalID).sumPoints;
    return _scene.getCurrentLevel(points) + 1;
}

namespace {

int compareIgnoringCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When the shared part is equal the shorter name comes first. Names that differ only in case
    // fall back to a plain comparison, so "Apple" comes before "apple" and only identical names
    // compare equal.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

bool QLMHiddenObjectScene::debugOrderLess(const std::string& a, const std::string& b,
                                          const std::string& start) {
    // The split by start is case-sensitive, unlike the order inside each part. With start "M", the
    // names Apple, Lamp, Nail and Zebra come out as Nail, Zebra, Apple, Lamp.
    bool aFirst = a.compare(start) >= 0;
    bool bFirst = b.compare(start) >= 0;
    if (aFirst != bFirst) return aFirst;
    return compareIgnoringCase(a, b) < 0;
}

std::vector<HiddenObjectGroup*> QLMHiddenObjectScene::chooseRandomObjects(int count) {
    auto pool = drawPool();
    warnForDraw(count, pool.size());
    if (QLMConfig::HO_ALPHA) {
        const std::string start = QLMConfig::HO_ALPHA_START;
        std::stable_sort(pool.begin(), pool.end(), [&](const HiddenObject* a, const HiddenObject* b) {
            return debugOrderLess(a->displayName(), b->displayName(), start);
        });
    }
    std::vector<HiddenObjectGroup*> taken;
    if (!QLMConfig::NEXT_HO.empty()) {
        auto it = std::find_if(pool.begin(), pool.end(), [](const HiddenObject* o) {
            return o->displayName() == QLMConfig::NEXT_HO || o->textureName() == QLMConfig::NEXT_HO;
        });
        if (it != pool.end()) {
            // A match is cleared from NEXT_HO even if it is refused here, while a name not in the
            // pool stays set for a later draw.
            if (!(*it)->chosen() && (*it)->difficulty() <= difficultyLimit()) take(*it, taken);
            QLMConfig::NEXT_HO.clear();
        }
    }
    while (static_cast<int>(taken.size()) < count && !pool.empty()) {
        std::size_t pos = QLMConfig::HO_ALPHA ? 0 : tarnwick::hog::pickPosition(random(), pool.size());
        HiddenObject* o = pool[pos];
        if (!o->chosen() && o->difficulty() <= difficultyLimit()) take(o, taken);
        // A candidate leaves the pool whether or not it was taken, so the loop ends and may return
        // fewer than count objects.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    return taken;
}

void QLMHiddenObjectScene::setGlowCheat() {
    if (!sceneView()) return;
    for (auto* o : chosenObjects()) sceneView()->setGlow(o->textureName());
}

void QLMHiddenObjectScene::verify() {
    auto& console = tarnwick::debug::Console::instance();
    std::vector<std::string> images =
        sceneView() ? sceneView()->hiddenObjectNames() : std::vector<std::string>{};
    auto objects = allObjects();
    for (auto* o : objects)
        if (std::find(images.begin(), images.end(), o->textureName()) == images.end())
            console.print("Could not find " + o->displayName() + "'s texture name:  " + o->textureName());
    for (const auto& name : images)
        if (!findHiddenObjectById(name))
            console.print("Could not find hidden object for ho texture:  " + name);
}

}  // namespace qlm::hog
