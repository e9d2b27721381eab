/*
 * Works out what the HUD should show and hands it back as plain values, without touching display
 * objects. A slot's group and its text are stored apart: a refresh or a landing changes the group
 * at once, while the stored text follows through finishSwap(). Flights are tracked separately by
 * id, and their locked() set has the form refresh() takes for the groups to keep. The score and
 * combo classes carry their own state from tick to tick.
 */
#include "qlm/hog/HUDState.h"

#include <algorithm>
#include <cmath>

#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "com/tarnwick/utils/StringUtils.h"

namespace qlm::hog {

using tarnwick::hog::HiddenObject;
using tarnwick::hog::HiddenObjectGroup;

std::string HUDSlots::getGroupText(const HiddenObjectGroup* group) {
    if (!group) return {};
    int n = group->numLeft();
    return n > 1 ? group->displayName() + " x " + std::to_string(n) : group->displayName();
}

void HUDSlots::initialize(const std::vector<HiddenObjectGroup*>& groups) {
    for (int i = 0; i < COUNT; ++i) updateSlot(i, i < static_cast<int>(groups.size()) ? groups[i] : nullptr);
}

void HUDSlots::updateSlot(int index, HiddenObjectGroup* group) {
    if (index < 0 || index >= COUNT) return;
    _items[index] = group;
    _texts[index] = getGroupText(group);
}

std::vector<HUDSlots::Swap> HUDSlots::refresh(const std::vector<HiddenObjectGroup*>& groups, int count,
                                              const tarnwick::hog::GroupSet& keep) {
    std::vector<Swap> out;
    std::size_t k = 0;
    int last = std::clamp(count, 0, COUNT);
    for (int i = 0; i < last && k < groups.size(); ++i) {
        // A skipped slot uses up no new group: with slot 0 kept and slot 1 free, slot 1 takes
        // groups[0].
        if (!_items[i] || keep.count(_items[i])) continue;
        HiddenObjectGroup* next = groups[k++];
        _items[i] = next;
        out.push_back({i, next, getGroupText(next)});
    }
    return out;
}

void HUDSlots::finishSwap(int slot) {
    if (slot < 0 || slot >= COUNT) return;
    _texts[slot] = getGroupText(_items[slot]);
}

int HUDSlots::slotOf(const HiddenObjectGroup* group) const {
    // Empty slots hold null, so without this check a null group would match the first empty one.
    if (!group) return -1;
    for (int i = 0; i < COUNT; ++i)
        if (_items[i] == group) return i;
    return -1;
}

HUDSlots::Landing HUDSlots::land(HiddenObjectGroup* group, HiddenObjectGroup* next, bool otherFlightOfGroup) {
    Landing out;
    out.slot = slotOf(group);
    // A null group leaves here too, as slotOf gives -1 for it, so the dereference below needs no
    // check of its own.
    if (out.slot < 0) return out;
    if (group->complete() && !otherFlightOfGroup) {
        _items[out.slot] = next;
        out.closingText = getGroupText(next);
        out.sound = next ? "HOG_SHUTTER_SLIDE" : "HOG_SHUTTER_DONE";
    } else {
        out.closingText = getGroupText(group);
    }
    return out;
}

HiddenObject* HUDSlots::magnifierTarget(const std::function<std::size_t(std::size_t)>& pick) const {
    std::vector<HiddenObject*> candidates;
    for (auto* g : _items)
        if (g && !g->complete())
            for (auto* o : g->unfoundObjects()) candidates.push_back(o);
    if (candidates.empty()) return nullptr;
    std::size_t i = pick ? pick(candidates.size()) : 0;
    // An index out of range falls back to the first candidate.
    return candidates[i < candidates.size() ? i : 0];
}

int FlightList::begin(const Flight& flight) {
    _flights.emplace_back(_nextId, flight);
    // Ids keep rising even after clear(), so the id of a dropped flight does not match a later
    // one.
    return _nextId++;
}

std::optional<FlightList::Flight> FlightList::land(int id) {
    for (auto it = _flights.begin(); it != _flights.end(); ++it)
        if (it->first == id) {
            Flight f = it->second;
            _flights.erase(it);
            return f;
        }
    return std::nullopt;
}

bool FlightList::carries(const HiddenObjectGroup* group) const {
    for (const auto& [id, f] : _flights)
        if (f.group == group) return true;
    return false;
}

void FlightList::handOn(const HiddenObjectGroup* carried, HiddenObjectGroup* next) {
    for (auto& [id, f] : _flights)
        if (f.next == carried) f.next = next;
}

tarnwick::hog::GroupSet FlightList::locked() const {
    tarnwick::hog::GroupSet out;
    for (const auto& [id, f] : _flights) {
        if (f.group) out.insert(f.group);
        // A group still being flown in counts as well, though it may not stand in a slot yet.
        if (f.next) out.insert(f.next);
    }
    return out;
}

void ScoreCountUp::retarget(int target) {
    // Rounded up so that the steps reach the target in time: 0 to 120 is 2.4 a tick, taken as 3,
    // which arrives after 40 ticks and is then held by the cap in tick().
    _increment = static_cast<int>(std::ceil((target - _shown) / static_cast<double>(STEPS)));
    _timeToRun = STEPS;
}

std::optional<std::string> ScoreCountUp::tick(int target) {
    // The counter runs from 50 down through 0, hence 51 ticks, and rests at -1.
    if (_timeToRun < 0) return std::nullopt;
    --_timeToRun;
    _shown = std::min(_shown + _increment, target);
    return tarnwick::utils::StringUtils::addCommas(std::to_string(_shown));
}

ComboBar::Tick ComboBar::update(double ratio, int frameCount) {
    ratio = std::min(ratio, 1.0);
    _lastRatio = ratio;
    double v;
    bool sound = false;
    if (ratio > DEFILL_RATIO) {
        v = (ratio - DEFILL_RATIO) / (1 - DEFILL_RATIO);
        if (!_soundTrigger) sound = _soundTrigger = true;
    } else {
        // During the refill v is the part still empty: ratio 0.05 with a start fill of 0.25 is
        // 0.75 full, so v is 0.25.
        v = 1 - std::min(ratio / DEFILL_RATIO + _startFillRatio, 1.0);
    }
    // The tiny subtraction stops rounding noise from lifting an exact result to the next frame;
    // 101 frames at v 0.5 give frame 50.
    int frame = static_cast<int>(std::ceil((std::max(frameCount, 1) - 1) * v - 1e-9));
    return {std::max(frame, 0), sound};
}

void ComboBar::comboChanged() {
    _soundTrigger = false;
    // A change in mid-refill adds what was refilled so far to the old start; one while draining,
    // say at ratio 0.55, starts from 1 - 0.45 / 0.9 = 0.5.
    if (_lastRatio < DEFILL_RATIO)
        _startFillRatio = _lastRatio / DEFILL_RATIO + _startFillRatio;
    else
        _startFillRatio = 1 - (_lastRatio - DEFILL_RATIO) / (1 - DEFILL_RATIO);
}

ComboTextChange ComboTextChange::between(int shown, int count) {
    ComboTextChange c;
    if (count == shown) return c;
    c.changes = true;
    if (count > 1) c.text = std::to_string(count) + "x";
    if (count == 1) {
        c.text = "1x";
        c.popIn = true;
    }
    if (count <= 0) c.drop = true;
    // Only a rise is celebrated: 6 to 7 gives "7x", sound, pulse and the orange bar, while 5 to 3
    // just sets "3x".
    if (count > shown) {
        c.startSound = true;
        c.pulse = true;
        if (count == 1) c.bar = "ComboBar_Yellow";
        if (count == 7) c.bar = "ComboBar_Orange";
        if (count == 12) c.bar = "ComboBar_Red";
    }
    return c;
}

StripScales StripScales::forStage(double width, double uiScale) {
    double r = width / 1031;
    StripScales s{};
    s.topX = s.topY = (width > 1031 ? 1 : r) * uiScale;
    // r > 0.7, compared without the rounding of the division.
    if (width * 10 > 7 * 1031) {
        s.bottomX = 0.75 * uiScale;
        s.bottomY = 0.7 * uiScale;
    } else {
        s.bottomX = s.bottomY = r * uiScale;
    }
    return s;
}

}  // namespace qlm::hog
