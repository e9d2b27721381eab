#pragma once

// The handle of one listener registration. Move-only; destroying it (or calling `cancel`) removes the
// listener. If the dispatcher died first the handle is inert. A SubscriptionBag keeps the handles an
// object made on others, so that one `clear` (from `dispose`) removes them all.

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class Subscription {
public:
    // What a subscription points back to; implemented by the dispatcher's listener table.
    class Registry {
    public:
        virtual ~Registry() = default;
        virtual void unsubscribe(uint64_t id) = 0;
        virtual bool isSubscribed(uint64_t id) const = 0;
    };

    Subscription() = default;
    Subscription(std::weak_ptr<Registry> registry, uint64_t id) : _registry(std::move(registry)), _id(id) {}
    ~Subscription() { cancel(); }
    Subscription(Subscription&& o) noexcept : _registry(std::move(o._registry)), _id(o._id) { o._id = 0; }
    Subscription& operator=(Subscription&& o) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void cancel();
    // Forgets the registration without removing the listener.
    void release() {
        _registry.reset();
        _id = 0;
    }
    // True while the listener is registered and its dispatcher alive.
    bool active() const;

private:
    std::weak_ptr<Registry> _registry;
    uint64_t _id = 0;
};

class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) = default;
    SubscriptionBag& operator=(SubscriptionBag&&) = default;

    SubscriptionBag& operator+=(Subscription&& s) {
        _subs.push_back(std::move(s));
        return *this;
    }
    void clear() { _subs.clear(); }
    size_t size() const { return _subs.size(); }
    bool empty() const { return _subs.empty(); }

private:
    std::vector<Subscription> _subs;
};

}  // namespace rt
