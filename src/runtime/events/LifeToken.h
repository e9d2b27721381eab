#pragma once

// "Only while I live": the one way deferred work (a tween's end, a delayed call, a remote answer, a
// loader's completion) reaches the object that asked for it. The owner keeps a `LifeToken` member;
// the token is alive from construction until `end()` (from dispose) or the owner's destruction. A
// callback carries `weak()` and checks it before touching the owner, or is wrapped by `guard`, which
// does the check for it:
//
//     juggler.delayCall([this, alive = _life.weak()] { if (alive) fade(); }, 0.5);
//     db.call("getCurrentTime", _life.guard([this](const Value& v) { onTime(v); }));
//
// `renew()` ends every weak handle given out so far and starts afresh, for an owner that cancels its
// pending work but lives on. `weak(this)` gives a handle that also carries the owner's pointer. A
// copy (or move) of the owner gets a fresh token of its own: the work the original handed out keeps
// following the original.

#include <memory>
#include <utility>

namespace rt {

class LifeToken {
public:
    // What a callback keeps: copyable, cheap, true while the token it came from lives.
    class Weak {
    public:
        Weak() = default;
        bool alive() const { return !_flag.expired(); }
        explicit operator bool() const { return alive(); }

    private:
        friend class LifeToken;
        explicit Weak(std::weak_ptr<const void> flag) : _flag(std::move(flag)) {}
        std::weak_ptr<const void> _flag;
    };

    // A handle that also names its owner, for work that reaches the owner by pointer: `get()` is the
    // owner while the token lives, else null.
    template <class T>
    class Ptr {
    public:
        Ptr() = default;
        T* get() const { return _alive ? _owner : nullptr; }
        explicit operator bool() const { return get() != nullptr; }

    private:
        friend class LifeToken;
        Ptr(T* owner, Weak alive) : _owner(owner), _alive(std::move(alive)) {}
        T* _owner = nullptr;
        Weak _alive;
    };

    LifeToken() : _flag(fresh()) {}
    ~LifeToken() = default;
    LifeToken(const LifeToken&) : _flag(fresh()) {}
    LifeToken(LifeToken&&) noexcept : _flag(fresh()) {}
    // The owner's own token stays what it was: pending work keeps following this owner.
    LifeToken& operator=(const LifeToken&) { return *this; }
    LifeToken& operator=(LifeToken&&) noexcept { return *this; }

    bool alive() const { return _flag != nullptr; }
    // Ends the token; every weak handle reads dead from now on. Idempotent.
    void end() { _flag.reset(); }
    // Ends the handles given out so far; the token itself is alive again with new ones.
    void renew() { _flag = fresh(); }
    // A handle on the token as it is now (dead if the token has ended).
    Weak weak() const { return Weak(_flag); }
    // The same, naming `owner` (the object this token is a member of).
    template <class T>
    Ptr<T> weak(T* owner) const {
        return Ptr<T>(owner, weak());
    }

    // Wraps `f` so that a call runs it only while this token lives; a call after the end does
    // nothing (and returns nothing: `f` should return void).
    template <class F>
    auto guard(F f) const {
        return [alive = weak(), f = std::move(f)](auto&&... args) mutable {
            if (alive) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    static std::shared_ptr<const void> fresh() { return std::make_shared<char>(0); }
    std::shared_ptr<const void> _flag;
};

}  // namespace rt
