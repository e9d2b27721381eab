// Text helpers. addCommas counts characters, not digits: callers pass whole numbers without a
// sign, and a sign or decimal point is grouped like any other character ("-123" -> "-,123").
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::utils {

class StringUtils {
public:
    static std::string addCommas(std::string_view text);
    static std::string removeCommas(std::string_view text);
    static std::string toCapitalized(std::string_view text);
    static std::string trim(std::string_view text);
    // "true" or "false"; anything else throws std::invalid_argument.
    static bool stringToBoolean(std::string_view text);
    // What follows the last "/" or "\", the whole path when there is neither.
    static std::string getFileName(std::string_view path);
    // The path up to and including the last "/" or "\", empty when there is neither.
    static std::string getFullPath(std::string_view path);
};

}  // namespace tarnwick::utils
