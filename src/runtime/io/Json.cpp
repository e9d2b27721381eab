/*
 * Converts between JSON text, nlohmann trees and the runtime's Value, with limits on text size,
 * nesting and the number of values written. Reading parses the text into a tree and copies the
 * tree into a Value; writing measures the Value, builds the tree and dumps it. The measuring has
 * to come first because the tree cannot share parts: a small graph with shared levels would be
 * copied out in full at each place they appear. The recursive helpers count depth from 0 and throw
 * JsonError past MAX_DEPTH.
 */
#include "runtime/io/Json.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

namespace rt {

namespace {

// Thrown by the parse callback to leave the parser at once. Json::parse catches it and raises a
// JsonError with the source name instead.
struct DepthExceeded {};

Value toValueAt(const nlohmann::json& json, size_t depth) {
    if (depth > Json::MAX_DEPTH)
        throw JsonError("[Json] value nested deeper than " + std::to_string(Json::MAX_DEPTH));
    switch (json.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return Value::null();
        case nlohmann::json::value_t::boolean:
            return Value(json.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(json.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            auto u = json.get<uint64_t>();
            // A number above INT64_MAX does not fit int64_t and becomes a double, which can lose
            // low digits: 9223372036854775809 turns into 9223372036854775808.
            if (u <= static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<int64_t>(u));
            return Value(static_cast<double>(u));
        }
        case nlohmann::json::value_t::number_float:
            return Value(json.get<double>());
        case nlohmann::json::value_t::string:
            return Value(json.get<std::string>());
        case nlohmann::json::value_t::binary:
            return Value::byteArray(Bytes(json.get_binary().begin(), json.get_binary().end()));
        case nlohmann::json::value_t::array: {
            Value out = Value::array();
            for (const auto& item : json) out.push(toValueAt(item, depth + 1));
            return out;
        }
        case nlohmann::json::value_t::object: {
            Value out = Value::object();
            for (const auto& [key, item] : json.items()) out.set(key, toValueAt(item, depth + 1));
            return out;
        }
    }
    return Value::null();
}

std::string isoDate(double ms) {
    if (!std::isfinite(ms)) return "";
    // Floor, not truncation, keeps the milliseconds at 0 or above for dates before 1970: -1 gives
    // second -1 and 999 ms, written 1969-12-31T23:59:59.999Z.
    double secondsFloor = std::floor(ms / 1000.0);
    auto seconds = static_cast<std::time_t>(secondsFloor);
    int millis = static_cast<int>(ms - secondsFloor * 1000.0);
    std::tm tm{};
    if (gmtime_r(&seconds, &tm) == nullptr) return "";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

nlohmann::json number(double d) {
    if (!std::isfinite(d)) return nullptr;
    return d;
}

// The JSON values `value` writes, counting each composite once for every path to it (the way it is
// written out) but visiting it once: a graph that shares its levels stands for a text that grows
// exponentially with them, and is measured here in the time of the graph. Stops counting past
// MAX_VALUES.
size_t writtenValues(const Value& value, size_t depth, std::unordered_map<const void*, size_t>& known) {
    if (depth > Json::MAX_DEPTH)
        throw JsonError("[Json] value is cyclic or nested deeper than " + std::to_string(Json::MAX_DEPTH));
    if (!value.isComposite() || value.isNull()) return 1;
    if (auto it = known.find(value.identity()); it != known.end()) return it->second;
    size_t total = 1;
    // For an array that holds the same two-number array twice, the inner one counts 3 and the
    // outer 1 + 3 + 3 = 7, the second 3 coming from known. A cap of one over the limit is enough
    // for fromValue to see that the limit is broken.
    auto add = [&](const Value& v) {
        total = std::min(total + writtenValues(v, depth + 1, known), Json::MAX_VALUES + 1);
    };
    if (value.isArray()) {
        for (const auto& item : value.asArray().dense) add(item);
    } else if (value.isObject()) {
        for (const auto& member : value.asObject().members) add(member.second);
    } else if (value.isByteArray()) {
        total = std::min(total + value.asByteArray().size(), Json::MAX_VALUES + 1);
    } else if (value.isVector()) {
        for (const auto& item : value.asVector().items) add(item);
    } else if (value.isDictionary()) {
        for (const auto& entry : value.asDictionary().entries) add(entry.second);
    }
    // Recorded only after the members are counted, so a value that contains itself is not found in
    // known and recurses until the depth check throws.
    known.emplace(value.identity(), total);
    return total;
}

nlohmann::json fromValueAt(const Value& value, size_t depth) {
    if (depth > Json::MAX_DEPTH)
        throw JsonError("[Json] value is cyclic or nested deeper than " + std::to_string(Json::MAX_DEPTH));
    switch (value.kind()) {
        case ValueKind::Undefined:
        case ValueKind::Null:
            return nullptr;
        case ValueKind::Bool:
            return value.asBool();
        case ValueKind::Int:
            return value.asInt();
        case ValueKind::Double:
            return number(value.asNumber());
        case ValueKind::String:
            return value.asString();
        case ValueKind::Date: {
            std::string text = isoDate(value.asDate().ms);
            if (text.empty()) return nullptr;
            return text;
        }
        case ValueKind::Xml:
            return value.asXml().text;
        default:
            break;
    }
    if (value.isNull()) return nullptr;  // a weak handle whose target is gone
    if (value.isArray()) {
        nlohmann::json out = nlohmann::json::array();
        // Undefined items become null, which keeps later items at their index, whereas undefined
        // members of objects and dictionaries are left out below.
        for (const auto& item : value.asArray().dense) out.push_back(fromValueAt(item, depth + 1));
        return out;
    }
    if (value.isObject()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [name, member] : value.asObject().members)
            if (!member.isUndefined()) out[name] = fromValueAt(member, depth + 1);
        return out;
    }
    if (value.isByteArray()) {
        nlohmann::json out = nlohmann::json::array();
        // Bytes are written as plain numbers, so once read back from text they are an ordinary
        // array, not a byte array.
        for (uint8_t b : value.asByteArray()) out.push_back(b);
        return out;
    }
    if (value.isVector()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value.asVector().items) out.push_back(fromValueAt(item, depth + 1));
        return out;
    }
    if (value.isDictionary()) {
        // Keys are written by their text, so two keys with the same text share one member and the
        // later entry wins.
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : value.asDictionary().entries)
            if (!item.isUndefined()) out[key.toString()] = fromValueAt(item, depth + 1);
        return out;
    }
    return nullptr;
}

}  // namespace

nlohmann::json Json::parse(std::string_view text, std::string_view source, size_t maxBytes) {
    std::string where = "[Json] " + std::string(source) + ": ";
    if (text.size() > maxBytes)
        throw JsonError(where + "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                        std::to_string(maxBytes));
    // The callback applies the depth limit while the parser is still running, before the whole
    // tree is built. Returning true keeps the parsed value.
    auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > static_cast<int>(MAX_DEPTH)) throw DepthExceeded{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), guard);
    } catch (const DepthExceeded&) {
        throw JsonError(where + "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    } catch (const nlohmann::json::parse_error& e) {
        // The message already names the line and column ("parse error at line L, column C: ...").
        std::string what = e.what();
        // Drops the library's bracketed exception id, which stands in front of the message.
        auto cut = what.find("parse error");
        if (cut != std::string::npos) what = what.substr(cut);
        throw JsonError(where + what);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(where + e.what());
    }
}

Value Json::toValue(const nlohmann::json& json) {
    return toValueAt(json, 0);
}

nlohmann::json Json::fromValue(const Value& value) {
    // The counts hold for this call only, since they would be stale once a value changed.
    std::unordered_map<const void*, size_t> known;
    if (writtenValues(value, 0, known) > MAX_VALUES)
        throw JsonError("[Json] value writes more than " + std::to_string(MAX_VALUES) + " JSON values");
    return fromValueAt(value, 0);
}

Value Json::parseValue(std::string_view text, std::string_view source, size_t maxBytes) {
    return toValue(parse(text, source, maxBytes));
}

std::string Json::stringifyValue(const Value& value, int indent) {
    return stringify(fromValue(value), indent);
}

std::string Json::stringify(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rt
