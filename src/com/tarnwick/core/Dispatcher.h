// A small event dispatcher for the library's non-display services (settings channel, console,
// timers, touch tracker). Listeners subscribe by event type and get a Subscription back.
// Dispatch works on a snapshot: a listener removed during a dispatch is not called afterwards,
// one added during a dispatch waits for the next one. The event type E needs a `type` member.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/core/Subscription.h"

namespace tarnwick::core {

template <class E>
class Dispatcher {
public:
    using Listener = std::function<void(const E&)>;

    Dispatcher() : _state(std::make_shared<State>()) {}
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    [[nodiscard]] Subscription addEventListener(std::string type, Listener fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(type), std::move(fn), true});
        _state->entries.push_back(entry);
        std::weak_ptr<State> weak = _state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weak, weakEntry] {
            auto state = weak.lock();
            auto e = weakEntry.lock();
            if (!state || !e) return;
            e->live = false;
            std::erase(state->entries, e);
        });
    }

    bool hasEventListener(const std::string& type) const {
        for (const auto& e : _state->entries) {
            if (e->live && e->type == type) return true;
        }
        return false;
    }

    void dispatchEvent(const E& event) {
        auto snapshot = _state->entries;
        for (const auto& e : snapshot) {
            if (e->live && e->type == event.type) e->fn(event);
        }
    }

private:
    struct Entry {
        std::string type;
        Listener fn;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> _state;
};

}  // namespace tarnwick::core
