// The result function of a game-server call, in one of three forms: no parameters, the result alone,
// or the result and the operation. The link calls it with what its form takes. A function of any
// other form does not compile.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "qlm/services/DatabaseOperation.h"
#include "runtime/amf/Value.h"

namespace qlm::services {

class DatabaseCallback {
public:
    DatabaseCallback() = default;
    DatabaseCallback(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, DatabaseCallback> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>) DatabaseCallback(F f) {
        if constexpr (std::is_invocable_v<F&, const rt::Value&, const DatabaseOperation&>) {
            _fn = [f = std::move(f)](const rt::Value& r, const DatabaseOperation& op) mutable { f(r, op); };
            _arity = 2;
        } else if constexpr (std::is_invocable_v<F&, const rt::Value&>) {
            _fn = [f = std::move(f)](const rt::Value& r, const DatabaseOperation&) mutable { f(r); };
            _arity = 1;
        } else {
            static_assert(std::is_invocable_v<F&>,
                          "[DatabaseService : Error] a callback takes no parameter, the result, or the "
                          "result and the operation");
            _fn = [f = std::move(f)](const rt::Value&, const DatabaseOperation&) mutable { f(); };
            _arity = 0;
        }
    }

    explicit operator bool() const { return static_cast<bool>(_fn); }
    int arity() const { return _arity; }
    void operator()(const rt::Value& result, const DatabaseOperation& op) const {
        if (_fn) _fn(result, op);
    }

private:
    std::function<void(const rt::Value&, const DatabaseOperation&)> _fn;
    int _arity = -1;
};

}  // namespace qlm::services
