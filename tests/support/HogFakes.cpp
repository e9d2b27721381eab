/*
 * Lets a test drive the hidden-object play step by step: the fakes log calls as text, and the test
 * decides when a hit, a misclick or a landing happens. A reported find only waits in a queue until
 * landOne marks its object found and passes its slot on.
 */
#include "support/HogFakes.h"

#include <sstream>

#include <pugixml.hpp>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/utils/Localization.h"

namespace qlmtest {

using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;

// Enabling also makes the image visible again, while disabling only stops taps and leaves
// visibility as it was.
void FakeSceneView::enableHiddenObject(const HiddenObject& object) {
    calls.push_back("enable " + object.textureName());
    hidden.erase(object.textureName());
    touchable.insert(object.textureName());
}

void FakeSceneView::disableHiddenObject(const HiddenObject& object) {
    calls.push_back("disable " + object.textureName());
    touchable.erase(object.textureName());
}

// Only logged: neither hidden nor touchable changes.
void FakeSceneView::vanishHiddenObject(const HiddenObject& object) {
    calls.push_back("vanish " + object.textureName());
}

// A name missing from names counts as not visible, even when hidden lacks it too.
bool FakeSceneView::isHiddenObjectVisible(std::string_view name) const {
    std::string n(name);
    for (const auto& x : names)
        if (x == n) return !hidden.count(n);
    return false;
}

void FakeSceneView::hit(const std::string& name) {
    tarnwick::core::Props data{{std::string(tarnwick::hog::HiddenObjectEvent::OBJECT_NAME), name}};
    rt::Event report(std::string(tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND), false, data);
    _reports.dispatchEvent(report);
}

void FakeSceneView::misclick(rt::Point at) {
    tarnwick::hog::HiddenObjectGameEvent e(tarnwick::hog::HiddenObjectGameEvent::MISCLICK, std::nullopt, "",
                                           at);
    _reports.dispatchEvent(e);
}

void FakeObjectDisplay::initializeDisplay(const std::vector<HiddenObjectGroup*>& groups, int numToFind) {
    shown = groups;
    calls.push_back("init " + std::to_string(groups.size()) + " " + std::to_string(numToFind));
}

void FakeObjectDisplay::updateDisplay(const std::vector<HiddenObjectGroup*>& groups, int count,
                                      const tarnwick::hog::GroupSet& keep) {
    (void)count;
    // Kept and empty slots are skipped, the others take the new groups in order. With shown A, B,
    // C, keep B and groups D, the result is D, B, null.
    std::size_t next = 0;
    for (auto& slot : shown) {
        if (!slot || keep.count(slot)) continue;
        slot = next < groups.size() ? groups[next++] : nullptr;
    }
    calls.push_back("update " + std::to_string(groups.size()));
}

void FakeObjectDisplay::handleObjectFound(HiddenObject* object, HiddenObjectGroup* next) {
    // The "unfound" mark shows that the object was not yet set found when the call came.
    std::string line = "found " + object->textureName() + (object->found() ? "" : " unfound");
    if (next) line += " next " + next->displayName();
    calls.push_back(line);
    inFlight.push_back({object, next});
}

bool FakeObjectDisplay::landOne() {
    if (inFlight.empty()) return false;
    Find f = inFlight.front();
    inFlight.pop_front();
    // Set before the slots are checked, so that complete() is asked with this find counted. A null
    // next empties the slot.
    if (!f.object->found()) f.object->setFound(true);
    for (auto& slot : shown)
        if (slot && slot->contains(f.object) && slot->complete()) slot = f.next;
    // Raised after the slots have changed, so listeners see the final shown list.
    if (inFlight.empty()) {
        rt::Event done{std::string(ANIMATIONS_COMPLETE)};
        _events.dispatchEvent(done);
    }
    return true;
}

tarnwick::hog::RandomSource ScriptedRandom::source() const {
    // The lambda shares the state, so it outlives the ScriptedRandom and sees numbers pushed
    // later.
    auto state = _state;
    return [state] {
        // Counted before the empty check: three draws from two numbers give taken 3.
        ++state->taken;
        if (state->numbers.empty()) return 0.0;
        double r = state->numbers.front();
        state->numbers.pop_front();
        return r;
    };
}

void useKeysAsNames() {
    pugi::xml_document strings;
    strings.load_string("<Strings context='en-us'><String id='UNUSED'>unused</String></Strings>");
    tarnwick::utils::Localization::instance().loadXML(strings);
}

std::string itemsXml(const std::vector<std::string>& entries) {
    std::ostringstream out;
    out << "<HiddenObjectScene>";
    for (const auto& e : entries) {
        std::vector<std::string> parts;
        std::stringstream ss(e);
        std::string part;
        while (std::getline(ss, part, '|')) parts.push_back(part);
        // Short entries are padded and parts past the fourth dropped. The literal <empty> writes
        // an attribute with no text: "k||<empty>" gives name k, no texture and an empty quantity.
        parts.resize(4);
        out << "<HO";
        const char* names[] = {"name", "texture", "quantity", "difficulty"};
        for (int i = 0; i < 4; ++i)
            if (!parts[i].empty())
                out << " " << names[i] << "=\"" << (parts[i] == "<empty>" ? "" : parts[i]) << "\"";
        out << "/>";
    }
    out << "</HiddenObjectScene>";
    return out.str();
}

}  // namespace qlmtest
