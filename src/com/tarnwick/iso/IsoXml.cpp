/*
 * Lenient text conversions for attribute values: malformed numbers come back as 0 or NaN instead
 * of raising an error.
 */
#include "com/tarnwick/iso/IsoXml.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tarnwick::iso::xml {

namespace {
std::string_view trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}
}  // namespace

int toInt(std::string_view text) {
    text = trim(text);
    // std::from_chars accepts a minus sign but no plus, so "+7" would otherwise read as 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return 0;
    if (ptr == text.data()) return 0;
    // Out-of-range values become 0 rather than being clamped: "3000000000" fits a long long but
    // not an int, so it gives 0. Text after the digits is ignored, so "12px" gives 12.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return 0;
    return static_cast<int>(v);
}

double toReal(std::string_view text) {
    text = trim(text);
    if (text.empty()) return 0;
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Unlike toInt, leftover characters spoil the result: "1.5x" is NaN.
    if (end != s.c_str() + s.size()) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        out.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // Empty pieces are kept: "a,,b" gives three and the empty text gives one.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace tarnwick::iso::xml
