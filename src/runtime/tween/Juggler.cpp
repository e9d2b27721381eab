/*
 * Keeps a list of slots and advances the object in each one. Removal empties a slot by nulling
 * `raw`, and the slot itself is erased only when no advance is running. `_advancing` counts nested
 * advances, so callbacks may add, remove or purge while the loop is on the list. Objects released
 * meanwhile wait in `_graveyard` until the outermost advance ends.
 */
#include "runtime/tween/Juggler.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

uint32_t Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object) throw std::invalid_argument("[Juggler] cannot add null");
    if (object.get() == this) throw std::invalid_argument("[Juggler] cannot add a juggler to itself");
    for (auto& e : _entries)
        if (e.raw == object.get()) return e.id;
    // This must come before the new entry is pushed, or the tween would match its own target and
    // remove itself. It removes the target's other tweens whatever properties they animate.
    if (auto* t = dynamic_cast<Tween*>(object.get()); t && t->overwrite() && t->hasTarget())
        removeTweens(t->target());
    Entry e;
    e.id = ++_nextId;
    e.raw = object.get();
    if (object->keptWeakly()) {
        e.weak = object;
    } else {
        e.strong = object;
    }
    _entries.push_back(std::move(e));
    return _entries.back().id;
}

void Juggler::clearSlot(Entry& e) {
    // A repeating call removed inside its own call must not go on with the intervals left.
    // (`raw` may dangle for an object kept weakly; calls are kept strongly.)
    if (auto* call = dynamic_cast<DelayedCall*>(e.strong.get())) call->cancel();
    // A null `raw` is what marks the slot as removed for the lookups, the advance loop and
    // compact().
    e.raw = nullptr;
    e.weak.reset();
    if (_advancing) {
        // Keep the object alive until the advance is over: it may be the one running.
        auto keep = std::move(e.strong);
        e.strong.reset();
        _graveyard.push_back(std::move(keep));
    } else {
        e.strong.reset();
    }
}

bool Juggler::remove(const Animatable* object) {
    for (auto& e : _entries) {
        if (e.raw && e.raw == object) {
            clearSlot(e);
            compact();
            return true;
        }
    }
    return false;
}

bool Juggler::removeByID(uint32_t id) {
    for (auto& e : _entries) {
        if (e.raw && e.id == id) {
            clearSlot(e);
            compact();
            return true;
        }
    }
    return false;
}

bool Juggler::contains(const Animatable* object) const {
    // Emptied slots hold a null `raw` during an advance, so without this check a null argument
    // would match one of them.
    return object &&
           std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.raw == object; });
}

bool Juggler::containsID(uint32_t id) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.raw && e.id == id; });
}

uint32_t Juggler::delayCall(std::function<void()> call, double delay) {
    // The juggler holds the only reference to the call, so the returned id is the caller's handle
    // for removing it.
    return add(std::make_shared<DelayedCall>(std::move(call), delay, 1));
}

uint32_t Juggler::repeatCall(std::function<void()> call, double interval, int repeatCount) {
    return add(std::make_shared<DelayedCall>(std::move(call), interval, repeatCount));
}

namespace {

// The entry's object while it lives: an object kept weakly may be gone, its raw pointer dangling.
std::shared_ptr<Animatable> liveObject(const std::shared_ptr<Animatable>& strong,
                                       const std::weak_ptr<Animatable>& weak) {
    return strong ? strong : weak.lock();
}

}  // namespace

void Juggler::removeTweens(const std::weak_ptr<void>& target) {
    for (auto& e : _entries) {
        if (!e.raw) continue;
        auto live = liveObject(e.strong, e.weak);
        auto* t = dynamic_cast<Tween*>(live.get());
        if (t && t->isTweening(target)) clearSlot(e);
    }
    // Slots are only emptied inside the loop; erasing them there would invalidate the iteration.
    compact();
}

bool Juggler::containsTweens(const std::weak_ptr<void>& target) const {
    for (auto& e : _entries) {
        if (!e.raw) continue;
        auto live = liveObject(e.strong, e.weak);
        auto* t = dynamic_cast<Tween*>(live.get());
        if (t && t->isTweening(target)) return true;
    }
    return false;
}

void Juggler::purge() {
    // During an advance this leaves empty slots that the running loop skips, while objects added
    // after the purge stay.
    for (auto& e : _entries)
        if (e.raw) clearSlot(e);
    compact();
}

int Juggler::size() const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.raw; }));
}

void Juggler::compact() {
    // The advance loop goes by position, so erasing now would shift entries under it and make
    // `count` too large. The outermost advance compacts at its end.
    if (_advancing) return;
    std::erase_if(_entries, [](const Entry& e) { return e.raw == nullptr; });
}

void Juggler::advanceTime(double seconds) {
    _elapsed += seconds;
    ++_advancing;
    size_t count = _entries.size();  // objects added from here on wait for the next advance
    // Entries are reached by index because a callback may add objects and make the vector
    // reallocate, which would break iterators and references.
    for (size_t i = 0; i < count; ++i) {
        if (!_entries[i].raw) continue;
        // This local reference keeps the object alive through its own call and the checks below,
        // even if the callback removes it.
        std::shared_ptr<Animatable> object =
            _entries[i].strong ? _entries[i].strong : _entries[i].weak.lock();
        if (!object) {
            clearSlot(_entries[i]);
            continue;
        }
        object->advanceTime(seconds);
        if (!object->isComplete()) continue;
        // A callback may have removed it meanwhile (and maybe added it again elsewhere in the list).
        if (_entries[i].raw == object.get()) {
            clearSlot(_entries[i]);
        } else {
            for (auto& e : _entries) {
                if (e.raw == object.get()) {
                    clearSlot(e);
                    break;
                }
            }
        }
        // A tween dropped because its target died or because it was rewound does not start its
        // successor.
        if (auto* tween = dynamic_cast<Tween*>(object.get());
            tween && !tween->dropped() && tween->nextTween()) {
            std::shared_ptr<Tween> next = tween->nextTween();
            // Time past the end goes to the next tween, so chains do not lose part of a frame:
            // with 0.1 s left and an advance of 0.25 s, the next one gets 0.15 s.
            double rest = tween->overshoot();
            // A tween that is still complete ignores advances, so a chain that loops back must
            // restart it first.
            if (next->isComplete()) next->restart();
            add(next);
            if (rest > 0) next->advanceTime(rest);
        }
    }
    --_advancing;
    // A nested advance leaves the slots and the graveyard alone, as the outer loop still uses
    // both.
    if (!_advancing) {
        compact();
        _graveyard.clear();
    }
}

}  // namespace rt
