#pragma once

// Turns a byte offset into a 1-based line and column, for parse errors that parsers report as offsets.

#include <cstddef>
#include <string_view>

namespace rt {

struct TextPosition {
    size_t line = 1;
    size_t column = 1;

    static TextPosition at(std::string_view text, size_t offset) {
        TextPosition pos;
        if (offset > text.size()) offset = text.size();
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++pos.line;
                pos.column = 1;
            } else {
                ++pos.column;
            }
        }
        return pos;
    }
};

}  // namespace rt
