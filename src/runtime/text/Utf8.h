#pragma once

// UTF-8 helpers for text layout: splitting into code points and back. Malformed bytes decode as
// U+FFFD, one per byte, so that bad text is drawn rather than dropped.
//
// Case mapping works on every letter Unicode gives a simple one-to-one mapping (accented Latin of the
// Portuguese texts, Greek, Cyrillic, ...), through the C library's UTF-8 character tables; letters
// without one ("ß") are kept. It does not depend on the process locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Utf8 {
public:
    static std::vector<char32_t> decode(std::string_view text);
    static std::string encode(char32_t codepoint);
    static std::string encode(const std::vector<char32_t>& codepoints);
    static size_t length(std::string_view text) { return decode(text).size(); }
    static std::string toUpper(std::string_view text);
    static std::string toLower(std::string_view text);
};

}  // namespace rt
