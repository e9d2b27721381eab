#pragma once

// What the batch loader needs of a way to fetch an address: start a request with three callbacks,
// cancel it, and a poll from the frame loop during which (and only during which) the callbacks run.
// A cancelled request calls nothing more. `done` gets the whole body; `fail` a reason without the
// address (the loader appends it).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {

class LoadTransport {
public:
    struct Callbacks {
        std::function<void(uint64_t loaded, uint64_t total)> progress;  // total 0 when unknown
        std::function<void(std::vector<uint8_t> body)> done;
        std::function<void(const std::string& reason)> fail;
    };

    virtual ~LoadTransport() = default;
    // A handle other than 0.
    virtual uint64_t start(const std::string& url, Callbacks callbacks) = 0;
    virtual void cancel(uint64_t handle) = 0;
    virtual void poll() = 0;
};

}  // namespace rt
