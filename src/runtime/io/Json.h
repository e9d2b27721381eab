#pragma once

// JSON text in and out, on nlohmann-json. Parsing bounds the text size and the nesting depth and
// throws `JsonError` naming the source, the line and the column; nothing else escapes. Objects keep
// their keys sorted (nlohmann's default), which keeps written files stable.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Json {
public:
    static constexpr size_t MAX_DEPTH = 256;
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{64} << 20;

    // `source` names the text in error messages (a file name, an address).
    static nlohmann::json parse(std::string_view text, std::string_view source = "<text>",
                                size_t maxBytes = DEFAULT_MAX_BYTES);
    // Compact text; `indent` >= 0 pretty-prints. Invalid UTF-8 in strings is replaced, never thrown.
    static std::string stringify(const nlohmann::json& value, int indent = -1);
};

}  // namespace rt
