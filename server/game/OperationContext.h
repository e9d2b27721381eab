// What the game service's operations share beside the service itself: the context of one call
// (its arguments, the signed-in player and the server's clock) and small helpers for the player's
// state. Private to the game service's own files.
#pragma once

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameService.h"

namespace qlmserver::game {

using json = nlohmann::json;

inline constexpr double DAY_MS = 86400000.0;

inline std::string hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

inline std::string digest(const std::string& secret) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), out);
    return hex(out, sizeof out);
}

inline std::string randomSecret() {
    unsigned char buf[24];
    if (RAND_bytes(buf, sizeof buf) != 1) throw std::runtime_error("[GameService] no random bytes");
    return hex(buf, sizeof buf);
}

[[noreturn]] inline void refuse(const std::string& code, const std::string& message = "") {
    throw GameService::Refusal{code, message.empty() ? code : message};
}

inline std::optional<rt::Date> dateOf(const json& v) {
    if (v.is_number()) return rt::Date{v.get<double>()};
    return std::nullopt;
}

inline std::string baseScene(const std::string& id) {
    auto us = id.find('_');
    return us == std::string::npos ? id : id.substr(0, us);
}

struct GameService::Ctx {
    const Call& call;
    int64_t userId = 0;
    json user;
    double now = 0;
    rt::Value extra = rt::Value::object();  // envelope fields beside `data`

    size_t count() const { return call.arguments.size(); }
    const rt::Value& arg(size_t i) const {
        static const rt::Value none;
        return i < call.arguments.size() ? call.arguments[i] : none;
    }
    std::string text(size_t i) const {
        const rt::Value& v = arg(i);
        if (v.isString()) return v.asString();
        if (v.isNumber()) return v.toString();
        refuse("UNKNOWN", "argument " + std::to_string(i + 1) + " must be text");
    }
    int64_t integer(size_t i) const {
        const rt::Value& v = arg(i);
        double d = v.isString() ? std::strtod(v.asString().c_str(), nullptr) : v.toNumber();
        if (!std::isfinite(d) || std::abs(d) > 9e15)
            refuse("UNKNOWN", "argument " + std::to_string(i + 1) + " must be a number");
        return static_cast<int64_t>(d);
    }
    bool boolean(size_t i) const { return arg(i).toBool(); }
    // A whole number from the client within [lo, hi], checked before any arithmetic: outside, the
    // call is refused with `code`.
    int within(size_t i, int64_t lo, int64_t hi, const char* code) const {
        int64_t v = integer(i);
        if (v < lo || v > hi)
            refuse(code, "argument " + std::to_string(i + 1) + " is out of range: " + std::to_string(v));
        return static_cast<int>(v);
    }
    // A town cell coordinate: inside the grid of plots.
    int cell(size_t i, const char* code = "BAD_PLACEMENT") const {
        return within(i, 0, GameService::GRID_CELLS - 1, code);
    }
    // A list of social-network ids, each as text (they can exceed what a real number holds exactly).
    std::vector<std::string> socialIds(size_t i) const {
        const rt::Value& v = arg(i);
        if (!v.isList()) refuse("UNKNOWN", "argument " + std::to_string(i + 1) + " must be a list");
        if (v.listItems().size() > GameService::MAX_FRIENDS_PER_CALL) refuse("UNKNOWN", "too many friends");
        std::vector<std::string> ids;
        for (auto& id : v.listItems()) {
            if (!id.isString() || id.asString().empty() || id.asString().size() > 64)
                refuse("UNKNOWN", "a social id must be text");
            ids.push_back(id.asString());
        }
        return ids;
    }
};

inline int dayOf(double ms) {
    return static_cast<int>(std::floor(ms / DAY_MS));
}

// A per-day list in the player's state ("gifted", "deedsAsked", "visits"), emptied on a new day.
inline json& today(json& u, const char* key, double now) {
    json& entry = u[key];
    if (entry["day"].get<int>() != dayOf(now)) entry = {{"day", dayOf(now)}, {"ids", json::array()}};
    return entry["ids"];
}

inline rt::Value list(std::vector<rt::Value> items) {
    return rt::Value::array(std::move(items));
}

// Every placed or stored unit of a town object keeps the experience its purchase brought ("xp" of a
// tile; the "storedXp" stacks by object), so that selling it takes that experience back and no
// buy-and-sell round trip leaves the player with more than before. A stored unit that was not
// finished also keeps how long it had been built ("builtMs") and its staffing record ("staffing").
inline void stackStored(json& u, const std::string& tileId, json unit) {
    u["storedXp"][tileId].push_back(std::move(unit));
}
// The last stored unit of an object, taken off its stack ({} when none); a bare number is the
// experience of a finished unit.
inline json unstackStored(json& u, const std::string& tileId) {
    if (!u.contains("storedXp") || !u["storedXp"].contains(tileId)) return json::object();
    json& stack = u["storedXp"][tileId];
    json unit = json::object();
    if (!stack.empty()) {
        unit = stack.back().is_object() ? stack.back() : json{{"xp", stack.back()}};
        stack.erase(stack.size() - 1);
    }
    if (stack.empty()) u["storedXp"].erase(tileId);
    return unit;
}
inline int unstackStoredXp(json& u, const std::string& tileId) {
    json unit = unstackStored(u, tileId);
    return unit.contains("xp") && unit["xp"].is_number() ? unit["xp"].get<int>() : 0;
}
inline void takeBackXp(json& u, int xp) {
    u["xp"] = std::max(0, u["xp"].get<int>() - std::max(0, xp));
}

inline bool isFriend(const json& u, int64_t id) {
    for (auto& f : u["friends"])
        if (f.get<int64_t>() == id) return true;
    return false;
}

inline json* findTile(json& u, int64_t id) {
    for (auto& t : u["tiles"])
        if (t["id"].get<int64_t>() == id) return &t;
    return nullptr;
}

}  // namespace qlmserver::game
