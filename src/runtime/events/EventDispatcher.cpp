/*
 * Keeps listeners in a shared Table, reached by type for dispatch and by id for the Subscription
 * handles, which know it only as a Registry behind a weak pointer. The two maps change together:
 * between calls, an id is in typeOfId exactly while its entry sits in byType. Dispatch runs over
 * copied lists of shared entries, so the removed flag is what carries a later removal into a
 * dispatch already under way.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {
// Ids start at 1, which leaves 0 to mean an empty Subscription. One counter serves every
// dispatcher.
uint64_t nextSubscriptionId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

class EventDispatcher::Table : public Subscription::Registry {
public:
    // Shared by the table and the snapshots of running dispatches, so both see a replaced listener
    // or a set flag.
    struct Entry {
        uint64_t id = 0;
        const void* owner = nullptr;
        std::string key;
        std::shared_ptr<Listener> listener;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    std::map<std::string, List, std::less<>> byType;
    std::unordered_map<uint64_t, std::string> typeOfId;
    // Told when a type gains its first listener or loses its last; null once it is being destroyed.
    EventDispatcher* owner = nullptr;

    void typeChanged(std::string_view type, bool listened) const {
        if (owner) owner->onListenedTypeChanged(type, listened);
    }

    void unsubscribe(uint64_t id) override {
        auto it = typeOfId.find(id);
        if (it == typeOfId.end()) return;
        auto list = byType.find(it->second);
        typeOfId.erase(it);
        if (list == byType.end()) return;
        auto& entries = list->second;
        for (auto e = entries.begin(); e != entries.end(); ++e) {
            if ((*e)->id == id) {
                (*e)->removed = true;
                entries.erase(e);
                break;
            }
        }
        if (entries.empty()) {
            // The name is copied because erasing the list destroys its key. The owner is told
            // last, when both maps agree again and its hook may use the table.
            std::string type = list->first;
            byType.erase(list);
            typeChanged(type, false);
        }
    }

    bool isSubscribed(uint64_t id) const override { return typeOfId.contains(id); }

    void removeType(std::string_view type) {
        auto list = byType.find(type);
        if (list == byType.end()) return;
        for (auto& e : list->second) {
            e->removed = true;
            typeOfId.erase(e->id);
        }
        std::string name = list->first;
        byType.erase(list);
        typeChanged(name, false);
    }
};

EventDispatcher::EventDispatcher() : _table(std::make_shared<Table>()) {
    _table->owner = this;
}

EventDispatcher::~EventDispatcher() {
    // With the owner cleared first, typeChanged can no longer call into an object being destroyed.
    // The flags then stop a dispatch that still holds these entries in its snapshot.
    _table->owner = nullptr;
    for (auto& [type, list] : _table->byType)
        for (auto& e : list) e->removed = true;
    _table->byType.clear();
    _table->typeOfId.clear();
}

Subscription EventDispatcher::addEventListener(std::string_view type, Listener listener) {
    return addEventListener(type, nullptr, {}, std::move(listener));
}

Subscription EventDispatcher::addEventListener(std::string_view type, const void* owner, std::string_view key,
                                               Listener listener) {
    auto& list = _table->byType[std::string(type)];
    uint64_t id = nextSubscriptionId();
    // Without an owner no duplicate is looked for, so each such call adds an entry.
    if (owner) {
        for (auto& e : list) {
            if (e->owner == owner && e->key == key) {
                // Dropping the old id makes the earlier Subscription inert: its cancel finds
                // nothing and leaves the new callback alone. With A, B and C registered, a
                // replaced B still runs second.
                _table->typeOfId.erase(e->id);
                e->id = id;
                e->listener = std::make_shared<Listener>(std::move(listener));
                _table->typeOfId.emplace(id, std::string(type));
                return Subscription(_table, id);
            }
        }
    }
    auto entry = std::make_shared<Table::Entry>();
    entry->id = id;
    entry->owner = owner;
    entry->key = std::string(key);
    entry->listener = std::make_shared<Listener>(std::move(listener));
    list.push_back(std::move(entry));
    _table->typeOfId.emplace(id, std::string(type));
    // A size of 1 after the push means the list was empty before; a replacement returns earlier
    // and reports nothing.
    if (list.size() == 1) _table->typeChanged(type, true);
    return Subscription(_table, id);
}

bool EventDispatcher::removeEventListener(std::string_view type, const void* owner, std::string_view key) {
    auto list = _table->byType.find(type);
    if (list == _table->byType.end()) return false;
    for (auto& e : list->second) {
        if (e->owner == owner && e->key == key) {
            // This erases from the list being walked, and perhaps the list itself, so the loop
            // must not go on.
            _table->unsubscribe(e->id);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    _table->removeType(type);
}

void EventDispatcher::removeEventListeners() {
    // Starts again from begin() each time, since the hook that removeType calls may change the
    // map.
    while (!_table->byType.empty()) {
        std::string type = _table->byType.begin()->first;
        _table->removeType(type);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return listenerCount(type) > 0;
}

int EventDispatcher::listenerCount(std::string_view type) const {
    auto list = _table->byType.find(type);
    return list == _table->byType.end() ? 0 : static_cast<int>(list->second.size());
}

void EventDispatcher::dispatchEvent(Event& event) {
    event._target = this;
    event._stopsPropagation = false;
    event._stopsImmediatePropagation = false;
    // Every step of the chain and its listeners are taken before the first listener runs: what a
    // listener adds anywhere on the chain waits for the next dispatch.
    struct Step {
        EventDispatcher* dispatcher;
        // May be null, as from the base class; then only the table outlives a destroyed
        // dispatcher.
        std::shared_ptr<const void> hold;
        std::shared_ptr<Table> table;  // survives the dispatcher being destroyed by a listener
        Table::List listeners;
    };
    auto take = [&event](EventDispatcher* d) {
        Step step{d, d->keepAlive(), d->_table, {}};
        if (auto list = step.table->byType.find(event.type()); list != step.table->byType.end())
            step.listeners = list->second;
        return step;
    };
    auto run = [&event, target = this](const Step& step) {
        if (step.listeners.empty()) return;
        for (auto& entry : step.listeners) {
            if (entry->removed) continue;
            // Set before each listener: one that dispatched this event elsewhere has moved both.
            event._target = target;
            event._currentTarget = step.dispatcher;
            // This local reference keeps the callback alive while it runs, even if it replaces
            // itself under the same key.
            std::shared_ptr<Listener> listener = entry->listener;
            (*listener)(event);
            if (event._stopsImmediatePropagation) break;
        }
    };
    if (!event.bubbles()) {
        run(take(this));
        return;
    }
    std::vector<Step> chain;
    // Parents are read here once, so a listener that moves an object does not change who gets this
    // event.
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) chain.push_back(take(d));
    for (const auto& step : chain) {
        run(step);
        if (event._stopsPropagation) break;
    }
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    // A bubbling event goes on without a listener here, because a dispatcher further up may have
    // one.
    if (!bubbles && !hasEventListener(type)) return;
    Event event(std::string(type), bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace rt
