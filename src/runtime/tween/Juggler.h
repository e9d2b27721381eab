#pragma once

// Advances animatables (tweens, delayed calls, movie clips, particle systems, other jugglers) once
// a frame. Time comes only through `advanceTime`.
//
// Each object added gets an id. Objects added during an advance start on the next one; removal
// during an advance only clears the object's slot (it is not called again) and the list is compacted
// afterwards. A completed object is removed; a completed tween's `nextTween` is added in its place
// and advanced by the time left over. The juggler owns tweens and delayed calls; display objects
// (movie clips) are kept weakly and dropped when they die.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/tween/Animatable.h"
#include "runtime/tween/DelayedCall.h"
#include "runtime/tween/Tween.h"

namespace rt {

class Juggler : public Animatable {
public:
    // Adding an object already present returns its id.
    uint32_t add(std::shared_ptr<Animatable> object);
    bool remove(const Animatable* object);
    bool removeByID(uint32_t id);
    bool contains(const Animatable* object) const;
    bool containsID(uint32_t id) const;

    uint32_t tween(std::shared_ptr<Tween> tween) { return add(std::move(tween)); }
    uint32_t delayCall(std::function<void()> call, double delay);
    // Calls every `interval` seconds, `repeatCount` times (0 = until removed).
    uint32_t repeatCall(std::function<void()> call, double interval, int repeatCount = 0);

    // Removes the tweens made for the object owning `target`.
    void removeTweens(const std::weak_ptr<void>& target);
    template <class T>
    void removeTweens(const std::shared_ptr<T>& target) {
        removeTweens(std::weak_ptr<void>(std::static_pointer_cast<void>(target)));
    }
    bool containsTweens(const std::weak_ptr<void>& target) const;
    template <class T>
    bool containsTweens(const std::shared_ptr<T>& target) const {
        return containsTweens(std::weak_ptr<void>(std::static_pointer_cast<void>(target)));
    }
    // Removes everything: tweens, delayed calls, clips.
    void purge();

    void advanceTime(double seconds) override;
    double elapsedTime() const { return _elapsed; }
    // Live objects.
    int size() const;

private:
    struct Entry {
        uint32_t id = 0;
        std::shared_ptr<Animatable> strong;
        std::weak_ptr<Animatable> weak;
        Animatable* raw = nullptr;  // nullptr once removed
    };
    void clearSlot(Entry& e);
    void compact();

    std::vector<Entry> _entries;
    std::vector<std::shared_ptr<Animatable>> _graveyard;
    uint32_t _nextId = 0;
    double _elapsed = 0;
    int _advancing = 0;
};

}  // namespace rt
