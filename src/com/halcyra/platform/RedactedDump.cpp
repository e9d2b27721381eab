/*
 * Copies a value tree without its secret members and prints the copy, so the value passed in stays
 * unchanged. One recursive walk handles objects, arrays, vectors and dictionaries, and leaves
 * other values as they are. Its budget is passed by reference, so siblings and children draw on
 * the same allowance.
 */
#include "com/halcyra/platform/RedactedDump.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace halcyra::platform {

namespace {

constexpr std::array<std::string_view, 9> SECRET_KEYS = {"sessionKey",     "nonce",       "token",
                                                         "password",       "signature",   "signedData",
                                                         "signed_request", "accessToken", "vexCode"};
constexpr int MAX_DEPTH = 32;
// The most values a dump copies: a value that holds the same composite twice at each level (AMF
// references make that a few bytes a level) would otherwise be copied twice as often each level.
constexpr size_t MAX_VALUES = 4096;

bool isSecretKey(std::string_view key) {
    return std::find(SECRET_KEYS.begin(), SECRET_KEYS.end(), key) != SECRET_KEYS.end();
}

// The root is depth 0, so a container at depth 32 is still copied and its members, at depth 33,
// read "...". The limit is tested before the budget is charged, so a cut value costs nothing.
rt::Value copyWithout(const rt::Value& v, int depth, size_t& budget) {
    if (depth > MAX_DEPTH || budget == 0) return rt::Value("...");
    --budget;
    if (v.isObject()) {
        const auto& src = v.asObject();
        rt::Value out = rt::Value::object(src.className);
        for (auto& [name, member] : src.members)
            if (!isSecretKey(name)) out.set(name, copyWithout(member, depth + 1, budget));
        return out;
    }
    if (v.isArray()) {
        const auto& src = v.asArray();
        rt::Value out = rt::Value::array();
        // Dense elements have no name to test, but they are still walked, so an object inside the
        // array loses its own secret members.
        for (auto& e : src.dense) out.push(copyWithout(e, depth + 1, budget));
        for (auto& [name, member] : src.assoc)
            if (!isSecretKey(name)) out.set(name, copyWithout(member, depth + 1, budget));
        return out;
    }
    if (v.isVector()) {
        rt::Value out = rt::Value::array();
        for (auto& e : v.asVector().items) out.push(copyWithout(e, depth + 1, budget));
        return out;
    }
    if (v.isDictionary()) {
        rt::Value out = rt::Value::object();
        for (auto& [key, member] : v.asDictionary().entries) {
            // Dictionary keys need not be strings, so the key is turned into text before it is
            // compared and used as a member name.
            std::string k = key.toString();
            if (!isSecretKey(k)) out.set(k, copyWithout(member, depth + 1, budget));
        }
        return out;
    }
    return v;
}

}  // namespace

std::string redactedDump(const rt::Value& value) {
    size_t budget = MAX_VALUES;
    return copyWithout(value, 0, budget).toDebugString();
}

}  // namespace halcyra::platform
