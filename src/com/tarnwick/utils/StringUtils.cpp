/*
 * Builds each result as a new string from the given view, byte by byte or by cutting at a found
 * position, so the input is left alone. Case changes go through the C library and follow its
 * current locale.
 */
#include "com/tarnwick/utils/StringUtils.h"

#include <cctype>
#include <stdexcept>

namespace tarnwick::utils {

std::string StringUtils::addCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Counting from the right puts the short group first: for "1234567" fromRight is 6 at i =
        // 1 and 3 at i = 4, giving "1,234,567". The i > 0 test keeps "123" from becoming ",123".
        std::size_t fromRight = text.size() - i;
        if (i > 0 && fromRight % 3 == 0) out += ',';
        out += text[i];
    }
    return out;
}

std::string StringUtils::removeCommas(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ',') out += c;
    }
    return out;
}

std::string StringUtils::toCapitalized(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // std::toupper and std::tolower need a value in the unsigned char range (or EOF); passing
        // a negative char would be undefined behaviour.
        auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

std::string StringUtils::trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

bool StringUtils::stringToBoolean(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw std::invalid_argument("[StringUtils : Error] Invalid input to stringToBoolean: " +
                                std::string(text));
}

std::string StringUtils::getFileName(std::string_view path) {
    auto sep = path.find_last_of("/\\");
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string StringUtils::getFullPath(std::string_view path) {
    auto sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

}  // namespace tarnwick::utils
