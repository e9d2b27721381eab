#pragma once

// Something the juggler advances once a frame. `isComplete` tells the juggler to drop it after
// the current advance.

namespace rt {

class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    virtual bool isComplete() const { return false; }
    // Display objects (movie clips) are kept weakly: the juggler must not keep them alive.
    virtual bool keptWeakly() const { return false; }
};

}  // namespace rt
