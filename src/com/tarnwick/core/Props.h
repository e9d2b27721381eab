// A bag of named values: the placeholder values of text templates and the properties of
// analytics events. A value is none, a flag, a number or a text.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace tarnwick::core {

using PropValue = std::variant<std::monostate, bool, double, std::string>;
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
