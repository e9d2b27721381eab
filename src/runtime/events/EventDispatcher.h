#pragma once

// The base of everything that raises events. Listeners are called synchronously in the order they
// subscribed. Registration returns a Subscription; when it is destroyed the listener goes.
//
// Identity: a listener registered with an owner and a key exists at most once per event type;
// registering the same (type, owner, key) again replaces the callback in place (it keeps its turn)
// and hands the registration to the new Subscription, leaving the old one inert.
//
// Re-entrancy: dispatch snapshots the bubble chain and the listeners of every dispatcher on it before
// the first listener runs. A listener removed during a dispatch is not called afterwards; one added
// during a dispatch, on any dispatcher of the chain, waits for the next.
// Listeners may dispatch further events, remove themselves or destroy the dispatcher.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"
#include "runtime/events/Subscription.h"

namespace rt {

using Listener = std::function<void(Event&)>;

class EventDispatcher {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    [[nodiscard]] Subscription addEventListener(std::string_view type, Listener listener);
    [[nodiscard]] Subscription addEventListener(std::string_view type, const void* owner,
                                                std::string_view key, Listener listener);
    // Removes the keyed listener; false when there was none.
    bool removeEventListener(std::string_view type, const void* owner, std::string_view key);
    void removeEventListeners(std::string_view type);
    void removeEventListeners();
    bool hasEventListener(std::string_view type) const;
    int listenerCount(std::string_view type) const;

    // Sets the target to this object and calls the listeners; a bubbling event then goes up the chain
    // returned by `bubbleParent` until stopped.
    void dispatchEvent(Event& event);
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});

protected:
    // The next dispatcher of the bubble chain (a display object's parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Keeps the object alive while an event it is part of is being dispatched.
    virtual std::shared_ptr<const void> keepAlive() const { return nullptr; }
    // Called when a type gets its first listener (`listened` true) and when its last one goes;
    // not called while the dispatcher is being destroyed.
    virtual void onListenedTypeChanged(std::string_view /*type*/, bool /*listened*/) {}

private:
    class Table;
    std::shared_ptr<Table> _table;
};

}  // namespace rt
