// One console command: its name, its function and a description. A function may take any number
// of parameters of type double, int, bool, std::string, std::string_view or ConsoleArg (trailing
// ones may be std::optional, for arguments that may be left out), or one
// `const std::vector<ConsoleArg>&` for any number of arguments. Typed arguments are converted
// the way a script runtime converts them: a text for a number parameter gives NaN, a number for
// a text parameter gives its decimal form. A call with a count of arguments that the function
// cannot take is refused (accepts() is false).
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "com/tarnwick/core/Props.h"

namespace tarnwick::debug {

using ConsoleArg = std::variant<double, std::string>;

// The whole text as a decimal number, or NaN.
double consoleTextToNumber(std::string_view text);

namespace detail {

template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const> {
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...)> {
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableTraits<R(A...)> {
    using Args = std::tuple<A...>;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};

template <class T>
T convertArg(const ConsoleArg& arg) {
    if constexpr (std::is_same_v<T, ConsoleArg>) {
        return arg;
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        if (auto d = std::get_if<double>(&arg)) return static_cast<T>(*d);
        return static_cast<T>(consoleTextToNumber(std::get<std::string>(arg)));
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto d = std::get_if<double>(&arg)) return *d != 0 && !std::isnan(*d);
        return !std::get<std::string>(arg).empty();
    } else if constexpr (std::is_integral_v<T>) {
        double d = convertArg<double>(arg);
        if (!std::isfinite(d)) return 0;
        if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        static_assert(std::is_same_v<T, std::string>, "take text arguments as std::string");
        if (auto d = std::get_if<double>(&arg)) return core::numberToText(*d);
        return std::get<std::string>(arg);
    } else {
        static_assert(sizeof(T) == 0, "unsupported console command parameter type");
    }
}

template <class P>
std::decay_t<P> argAt(const std::vector<ConsoleArg>& args, std::size_t i) {
    using T = std::decay_t<P>;
    if constexpr (IsOptional<T>::value) {
        if (i >= args.size()) return std::nullopt;
        return convertArg<typename IsOptional<T>::Inner>(args[i]);
    } else {
        return convertArg<T>(args[i]);
    }
}

}  // namespace detail

class ConsoleCommand {
public:
    using Invoker = std::function<void(const std::vector<ConsoleArg>&)>;

    ConsoleCommand(std::string key, Invoker callback, std::size_t minArgs, std::size_t maxArgs,
                   std::string description)
        : _key(std::move(key)),
          _callback(std::move(callback)),
          _minArgs(minArgs),
          _maxArgs(maxArgs),
          _description(std::move(description)) {}

    template <class F>
    static ConsoleCommand make(std::string key, F fn, std::string description) {
        using Args = typename detail::CallableTraits<std::remove_cvref_t<F>>::Args;
        return makeFrom(std::move(key), std::move(fn), std::move(description), static_cast<Args*>(nullptr));
    }

    const std::string& key() const { return _key; }
    const std::string& description() const { return _description; }
    bool accepts(std::size_t count) const { return count >= _minArgs && count <= _maxArgs; }
    void invoke(const std::vector<ConsoleArg>& args) const { _callback(args); }

private:
    template <class F, class... A>
    static ConsoleCommand makeFrom(std::string key, F fn, std::string description, std::tuple<A...>*) {
        if constexpr (sizeof...(A) == 1 &&
                      (std::is_same_v<std::decay_t<A>, std::vector<ConsoleArg>> && ...)) {
            return ConsoleCommand(
                std::move(key), [fn](const std::vector<ConsoleArg>& args) { fn(args); }, 0,
                std::numeric_limits<std::size_t>::max(), std::move(description));
        } else {
            constexpr std::size_t optional =
                (std::size_t{0} + ... + detail::IsOptional<std::decay_t<A>>::value);
            Invoker call = [fn](const std::vector<ConsoleArg>& args) {
                [&]<std::size_t... I>(std::index_sequence<I...>) {
                    fn(detail::argAt<A>(args, I)...);
                }
                (std::index_sequence_for<A...>{});
            };
            return ConsoleCommand(std::move(key), std::move(call), sizeof...(A) - optional, sizeof...(A),
                                  std::move(description));
        }
    }

    std::string _key;
    Invoker _callback;
    std::size_t _minArgs;
    std::size_t _maxArgs;
    std::string _description;
};

}  // namespace tarnwick::debug
