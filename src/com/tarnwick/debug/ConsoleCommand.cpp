/*
 * Parses number arguments for the console with from_chars, independent of the locale.
 */
#include "com/tarnwick/debug/ConsoleCommand.h"

#include <charconv>

namespace tarnwick::debug {

double consoleTextToNumber(std::string_view text) {
    if (text.empty()) return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over counts as failure too: "3abc" stops after the 3 and gives NaN, as does an
    // out-of-range "1e999".
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

}  // namespace tarnwick::debug
