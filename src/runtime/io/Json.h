#pragma once

// JSON text in and out, on nlohmann-json. Parsing bounds the text size and the nesting depth and
// throws `JsonError` naming the source, the line and the column; nothing else escapes. Objects keep
// their keys sorted (nlohmann's default), which keeps written files stable.
//
// Conversion to and from `rt::Value` follows the browser's JSON: numbers become ints when they fit 32
// bits, else doubles; objects become anonymous dynamic objects. Back to JSON, undefined members are
// left out (undefined elsewhere and NaN or infinite numbers become null), an array gives its dense part
// only, dates give their ISO 8601 UTC text, XML its text, byte arrays a list of numbers, dictionaries
// an object keyed by the keys' text. A cycle (or nesting past MAX_DEPTH) throws `JsonError`, and so
// does a value that would write more than MAX_VALUES JSON values (a composite shared by several
// members is written out once for each: a small graph of shared levels can stand for an enormous
// text).

#include "runtime/amf/Value.h"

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
    static constexpr size_t MAX_VALUES = size_t{1} << 20;
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{64} << 20;

    // `source` names the text in error messages (a file name, an address).
    static nlohmann::json parse(std::string_view text, std::string_view source = "<text>",
                                size_t maxBytes = DEFAULT_MAX_BYTES);
    // Compact text; `indent` >= 0 pretty-prints. Invalid UTF-8 in strings is replaced, never thrown.
    static std::string stringify(const nlohmann::json& value, int indent = -1);

    static Value toValue(const nlohmann::json& json);
    static nlohmann::json fromValue(const Value& value);
    // Text straight to a Value and back.
    static Value parseValue(std::string_view text, std::string_view source = "<text>",
                            size_t maxBytes = DEFAULT_MAX_BYTES);
    static std::string stringifyValue(const Value& value, int indent = -1);
};

}  // namespace rt
