// Stand-ins for the hidden-object play's neighbours: a scene view that records what the model asks
// of it and raises hit reports and misclicks on demand, an object display that records its calls
// and lands finds when told, and a scripted random source.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "com/tarnwick/hog/IHiddenObjectDisplay.h"
#include "com/tarnwick/hog/IHiddenObjectSceneView.h"
#include "com/tarnwick/hog/RandomSource.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace qlmtest {

class FakeSceneView : public tarnwick::hog::IHiddenObjectSceneView {
public:
    std::vector<std::string> names;   // object image names
    std::set<std::string> hidden;     // images not visible
    std::set<std::string> touchable;  // images that take taps
    std::vector<std::string> calls;   // "enable ho_x", "disable ho_x", "vanish ho_x", "glow ho_x"
    std::shared_ptr<rt::Sprite> container = std::make_shared<rt::Sprite>();

    rt::EventDispatcher& reports() override { return _reports; }
    void enableHiddenObject(const tarnwick::hog::HiddenObject& object) override;
    void disableHiddenObject(const tarnwick::hog::HiddenObject& object) override;
    void vanishHiddenObject(const tarnwick::hog::HiddenObject& object) override;
    std::shared_ptr<rt::Image> getHiddenObjectView(const tarnwick::hog::HiddenObject&) const override {
        return {};
    }
    bool isHiddenObjectVisible(std::string_view name) const override;
    std::vector<std::string> hiddenObjectNames() const override { return names; }
    void setGlow(std::string_view name) override { calls.push_back("glow " + std::string(name)); }
    std::shared_ptr<rt::DisplayObjectContainer> pictureContainer() const override { return container; }

    // Raises the hit report for an image name, or a misclick at a picture point.
    void hit(const std::string& name);
    void misclick(rt::Point at = {10, 20});

private:
    rt::EventDispatcher _reports;
};

class FakeObjectDisplay : public tarnwick::hog::IHiddenObjectDisplay {
public:
    struct Find {
        tarnwick::hog::HiddenObject* object;
        tarnwick::hog::HiddenObjectGroup* next;
    };
    std::vector<std::string>
        calls;  // "init <n groups> <numToFind>", "found <texture> [next <name>]", "update <n>"
    std::vector<tarnwick::hog::HiddenObjectGroup*> shown;
    std::deque<Find> inFlight;
    std::vector<std::pair<double, int>> combo;
    std::size_t reportedAnimations = 0;
    bool disposed = false;

    void initializeDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups,
                           int numToFind) override;
    void updateDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups, int count,
                       const tarnwick::hog::GroupSet& keep) override;
    void handleObjectFound(tarnwick::hog::HiddenObject* object,
                           tarnwick::hog::HiddenObjectGroup* next) override;
    void updateComboStatus(double ratio, int comboCount) override { combo.emplace_back(ratio, comboCount); }
    void reset() override {}
    rt::EventDispatcher& events() override { return _events; }
    std::size_t numAnimations() const override { return reportedAnimations; }
    void dispose() override { disposed = true; }

    // Lands the oldest find: sets it found, passes its slot on, raises ANIMATIONS_COMPLETE when
    // none is left. False when nothing is in flight.
    bool landOne();
    void landAll() {
        while (landOne()) {
        }
    }

private:
    rt::EventDispatcher _events;
};

// Numbers given in order; when they run out the source answers 0 and counts the overrun.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<double> numbers = {}) : _state(std::make_shared<State>()) {
        _state->numbers.assign(numbers.begin(), numbers.end());
    }
    tarnwick::hog::RandomSource source() const;
    void push(double r) { _state->numbers.push_back(r); }
    int taken() const { return _state->taken; }
    std::size_t left() const { return _state->numbers.size(); }

private:
    struct State {
        std::deque<double> numbers;
        int taken = 0;
    };
    std::shared_ptr<State> _state;
};

// Loads a string table without entries, so every shown name is its key.
void useKeysAsNames();

// An items file from entries "key|texture|quantity|difficulty" (empty parts leave the attribute out).
std::string itemsXml(const std::vector<std::string>& entries);

}  // namespace qlmtest
