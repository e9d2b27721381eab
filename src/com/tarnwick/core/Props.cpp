/*
 * Turns property values into text; propToText picks the spelling by the stored type and hands
 * numbers to numberToText.
 */
#include "com/tarnwick/core/Props.h"

#include <charconv>
#include <cmath>

namespace tarnwick::core {

std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0 here, so it gives "0", not "-0".
    if (value == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    // Whole numbers below 1e21 are written out in full, as a script runtime does.
    if (std::trunc(value) == value && std::fabs(value) < 1e21) {
        // The shortest form may carry an exponent: 1e20 comes as "1e+20" and is rewritten here as
        // "100000000000000000000"; at most 21 digits and a sign fit buf.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
        text.assign(buf, res.ptr);
    }
    return text;
}

std::string propToText(const PropValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(double d) const { return numberToText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value.base());
}

}  // namespace tarnwick::core
