// What the platform service's operations share: the context of one call (its arguments, the
// calling account and the clock) and the envelope helpers. Private to the platform service's files.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlatformService.h"

namespace qlmserver::platform {

using json = nlohmann::json;
using game::GameStore;
using game::SqlValue;

[[noreturn]] inline void refuse(const std::string& code) {
    throw PlatformService::Refusal{code};
}

inline rt::Value envelope(rt::Value data) {
    return rt::Value::object({{"errors", rt::Value::array()}, {"data", std::move(data)}});
}

inline rt::Value failure(const std::string& code) {
    return rt::Value::object(
        {{"errors", rt::Value::array({rt::Value::object({{"error", code}})})}, {"data", rt::Value::null()}});
}

struct PlatformService::Ctx {
    const Call& call;
    int64_t accountId = 0;  // the caller by its session key; 0 when it has none
    double now = 0;

    const rt::Value& arg(size_t i) const {
        static const rt::Value none;
        return i < call.arguments.size() ? call.arguments[i] : none;
    }
    // A text argument of at most `max` characters; absent gives the empty text.
    std::string text(size_t i, size_t max = 256) const {
        const rt::Value& v = arg(i);
        std::string s = v.isString() ? v.asString() : v.isNullish() ? std::string() : v.toString();
        if (s.size() > max) refuse("INVALID_ARGUMENT");
        return s;
    }
    int64_t integer(size_t i, int64_t lo, int64_t hi) const {
        const rt::Value& v = arg(i);
        double d = v.isString() ? std::strtod(v.asString().c_str(), nullptr) : v.toNumber();
        if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
            refuse("INVALID_ARGUMENT");
        return static_cast<int64_t>(d);
    }
    bool flag(size_t i) const {
        const rt::Value& v = arg(i);
        return v.isString() ? v.asString() == "true" : v.toBool();
    }
};

}  // namespace qlmserver::platform
