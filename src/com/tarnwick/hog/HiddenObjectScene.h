// The findable objects of one hidden-object scene as its items file lists them, grouped by shown
// name, with the draws that pick the objects of a play.
//
// Items file: root "HiddenObjectScene"; every child element is one entry with "name" (string key
// of the shown name), "texture" (base image name), "quantity" and "difficulty" (whole numbers, 1
// when absent, empty, not a number or 0; fractions cut; a quantity above MAX_COPIES is read as
// MAX_COPIES, with a warning in the log). Copy k > 1 of an entry is named texture + k. Objects join
// the first group of equal shown name.
//
// The scene listens on the view for its hit report (sent on as HiddenObjectEvent::OBJECT_FOUND for
// the first object of that texture name) and its misclicks (sent on unchanged). Object order, used
// by every lookup and draw: groups in order, each group's objects in order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/IDisposable.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/hog/IHiddenObjectSceneView.h"
#include "com/tarnwick/hog/RandomSource.h"
#include "runtime/display/Rect.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Subscription.h"

namespace pugi {
class xml_node;
}

namespace tarnwick::hog {

class HiddenObjectScene : public rt::EventDispatcher, public core::IDisposable {
public:
    static constexpr std::string_view WARN_NONE = "[HOGScene : Warning] Activating 0 objects";
    static constexpr std::string_view WARN_ALL = "[HOGScene : Warning] Activating all objects";
    static constexpr std::string_view WARN_TOO_MANY_COPIES =
        "[HiddenObjectScene : Warning] Too many copies, reading the most a scene holds, of: ";
    // The most copies one entry of an items file gives.
    static constexpr int MAX_COPIES = 64;
    static constexpr std::string_view WARN_NO_OBJECT =
        "[HiddenObjectScene : Warning] Unable to retrieve HiddenObject for id: ";

    // `items` is the items file's root element; the view is not owned and must outlive the scene.
    HiddenObjectScene(std::string sceneName, const pugi::xml_node& items, IHiddenObjectSceneView* view,
                      RandomSource random = sharedRandomSource());
    ~HiddenObjectScene() override;

    const std::string& sceneName() const { return _sceneName; }
    IHiddenObjectSceneView* sceneView() const { return _view; }
    const RandomSource& random() const { return _random; }
    const std::vector<HiddenObjectGroup*>& hiddenObjectGroups() const { return _groupList; }

    // --- lookups (built afresh on each call)
    std::vector<HiddenObject*> hiddenObjects() const { return allObjects(); }
    std::vector<HiddenObject*> allObjects() const;
    std::vector<HiddenObject*> activeObjects() const;
    std::vector<HiddenObject*> chosenObjects() const;
    std::vector<HiddenObject*> foundObjects() const;
    HiddenObjectGroup* getGroupByName(std::string_view name) const;
    HiddenObjectGroup* getGroupByName(std::string_view name,
                                      const std::vector<HiddenObjectGroup*>& groups) const;
    HiddenObjectGroup* getGroupByObject(const HiddenObject* object) const;
    std::vector<HiddenObjectGroup*> getGroups(const std::vector<HiddenObject*>& objects) const;
    HiddenObject* findHiddenObjectById(std::string_view id) const;
    HiddenObject* getObjectById(std::string_view id) const;
    std::shared_ptr<rt::Image> getHiddenObjectView(const HiddenObject& object) const;
    int debug_GetNumInactiveAndUnfoundObjects() const;

    // --- state changes
    void reset();
    void deactivateAllHiddenObjects();
    void enableHiddenObject(const HiddenObject& object);
    void enableHiddenObjectGroup(const HiddenObjectGroup& group);
    void disableHiddenObject(const HiddenObject& object);
    void setMultiplierValueOnAllHiddenObjects(int multiplier);
    void removeMultiplierValueFromAllHiddenObjects() { setMultiplierValueOnAllHiddenObjects(1); }
    void dispose() override;

    // --- draws (none activates anything or touches the view)
    virtual std::vector<HiddenObjectGroup*> chooseRandomObjects(int count);
    std::vector<HiddenObjectGroup*> chooseObjects(const std::vector<std::string>& textureNames);
    std::vector<HiddenObjectGroup*> chooseRandomVisibleObjects(
        int count, const std::optional<std::vector<HiddenObject*>>& passOver = std::nullopt);
    std::vector<HiddenObject*> chooseAllObjects();
    std::vector<HiddenObject*> chooseRandomDifferenceObjects(int count, const rt::Rect& area);
    int numDifferenceHiddenObjects(const rt::Rect& area) const {
        (void)area;
        return 0;
    }

protected:
    // Objects neither active nor chosen, in object order.
    std::vector<HiddenObject*> drawPool() const;
    // The two warnings of a draw, counted on the pool before any limit.
    static void warnForDraw(int count, std::size_t poolSize);
    // Takes the object when it is not chosen: chosen, its whole group with it. True when taken.
    bool take(HiddenObject* object, std::vector<HiddenObjectGroup*>& taken) const;
    static void log(std::string_view text);

private:
    void read(const pugi::xml_node& items);
    void onHitReport(rt::Event& event);

    std::string _sceneName;
    IHiddenObjectSceneView* _view;
    RandomSource _random;
    std::vector<std::unique_ptr<HiddenObject>> _objects;
    std::vector<std::unique_ptr<HiddenObjectGroup>> _groups;
    std::vector<HiddenObjectGroup*> _groupList;
    rt::SubscriptionBag _subs;
};

// Reads a whole number of an items file: the integer part of a number, 0 for text that is none.
int readWholeNumber(std::string_view text);

}  // namespace tarnwick::hog
