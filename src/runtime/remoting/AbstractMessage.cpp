/*
 * Holds what the message classes share: making ids, setting headers and moving the base fields
 * into and out of an AMF object. Writing appends sealed members in call order, so a subclass calls
 * writeBase first and then appends its own. Reading puts a default in place of a field of the
 * wrong type and does not fail.
 */
#include "runtime/remoting/AbstractMessage.h"

#include <cstdio>
#include <random>

namespace rt {

// The literal 4 marks a random UUID, and 0x8000 with 14 random bits keeps the fourth group between
// 8000 and BFFF.
std::string AbstractMessage::newMessageId() {
    static std::mt19937_64 rng{std::random_device{}()};
    uint64_t a = rng(), b = rng();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-4%03X-%04X-%012llX", uint32_t(a >> 32),
                  uint32_t(a >> 16) & 0xFFFF, uint32_t(a) & 0xFFF, uint32_t(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return buf;
}

void AbstractMessage::setHeader(std::string_view name, Value v) {
    if (!headers.isObject()) headers = Value::object();
    headers.set(name, std::move(v));
}

// The sealed count becomes the full member count, so dynamic members must not be added before the
// last call.
void AbstractMessage::appendSealed(const Value& obj, std::string name, Value v) {
    auto& o = obj.asObject();
    o.members.emplace_back(std::move(name), std::move(v));
    o.sealedCount = o.members.size();
}

std::string AbstractMessage::textOf(const Value& v) {
    return v.isString() ? v.asString() : std::string();
}

void AbstractMessage::writeBase(const Value& obj) const {
    obj.asObject().dynamic = false;
    appendSealed(obj, "body", body);
    // An empty id travels as null, which textOf turns back into an empty string.
    appendSealed(obj, "clientId", clientId.empty() ? Value(nullptr) : Value(clientId));
    appendSealed(obj, "destination", destination);
    appendSealed(obj, "headers", headers.isObject() ? headers : Value::object());
    appendSealed(obj, "messageId", messageId);
    appendSealed(obj, "timestamp", timestamp);
    appendSealed(obj, "timeToLive", timeToLive);
}

void AbstractMessage::readBase(const Value& obj) {
    body = obj.get("body");
    clientId = textOf(obj.get("clientId"));
    destination = textOf(obj.get("destination"));
    headers = obj.get("headers").isObject() ? obj.get("headers") : Value::object();
    messageId = textOf(obj.get("messageId"));
    timestamp = obj.get("timestamp").isNumber() ? obj.get("timestamp").asNumber() : 0;
    timeToLive = obj.get("timeToLive").isNumber() ? obj.get("timeToLive").asNumber() : 0;
}

}  // namespace rt
