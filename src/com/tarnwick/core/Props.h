// A bag of named values: the placeholder values of text templates and the properties of
// analytics events. A value is none, a flag, a number or a text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarnwick::core {

// Any arithmetic value other than a flag is kept as a number; texts as std::string.
class PropValue : public std::variant<std::monostate, bool, double, std::string> {
public:
    using Base = std::variant<std::monostate, bool, double, std::string>;

    PropValue() = default;
    PropValue(std::monostate) {}
    PropValue(bool flag) : Base(flag) {}
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) PropValue(N number)
        : Base(static_cast<double>(number)) {}
    PropValue(std::string text) : Base(std::move(text)) {}
    PropValue(const char* text) : Base(std::string(text)) {}
    PropValue(std::string_view text) : Base(std::string(text)) {}

    const Base& base() const { return *this; }
};
using Props = std::map<std::string, PropValue, std::less<>>;

// A number in its shortest decimal form (3 -> "3", 0.1 -> "0.1", NaN -> "NaN").
std::string numberToText(double value);
// The value as text; none gives the empty text.
std::string propToText(const PropValue& value);
// True for none (an absent entry counts the same to callers that look it up).
inline bool isNone(const PropValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace tarnwick::core
