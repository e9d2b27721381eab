#pragma once

// Answers that a device service gives "later": calls posted with a delay in milliseconds and run by
// `advance(ms)` from the frame loop once their time has come, in the order they fell due (posting
// order on ties). A call posted while `advance` runs waits for the next `advance`, even with no delay,
// so a stand-in never answers inside the request that caused the answer.
//
// A service that posts calls capturing itself passes its life token: when the service is destroyed
// first, its calls are dropped instead of run.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/events/LifeToken.h"

namespace rt {

class DeferredCalls {
public:
    void post(std::function<void()> call, double delayMs = 0);
    // Dropped instead of run once `owner` has ended.
    void post(const LifeToken& owner, std::function<void()> call, double delayMs = 0);
    // Moves the clock on and runs what fell due.
    void advance(double ms);
    size_t pending() const { return _calls.size(); }
    void clear() { _calls.clear(); }
    double now() const { return _now; }

private:
    struct Call {
        double due;
        uint64_t order;
        std::function<void()> fn;
        LifeToken::Weak owner;
        bool owned = false;
    };
    std::vector<Call> _calls;
    double _now = 0;
    uint64_t _order = 0;
};

}  // namespace rt
