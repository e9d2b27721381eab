/*
 * Converts answers, both results and faults, to and from AMF objects. The full forms write the
 * base fields first and then their own sealed members, while the small form sets named members on
 * an externalizable object. Reading goes by member name, so one fromValue serves both forms of an
 * acknowledgement.
 */
#include "runtime/remoting/AcknowledgeMessage.h"

namespace rt {

Value AcknowledgeMessage::toValue() const {
    Value v = Value::object(std::string(CLASS_NAME));
    writeBase(v);
    appendSealed(v, "correlationId", correlationId);
    return v;
}

// Empty text, empty headers and a zero timeToLive are left out; the other fields are set whatever
// their value.
Value AcknowledgeMessage::toSmallValue() const {
    Value v = Value::object(std::string(SMALL_CLASS_NAME));
    auto& o = v.asObject();
    o.externalizable = true;
    o.dynamic = false;
    v.set("body", body);
    if (!clientId.empty()) v.set("clientId", clientId);
    if (!destination.empty()) v.set("destination", destination);
    if (headers.isObject() && headers.size()) v.set("headers", headers);
    v.set("messageId", messageId);
    v.set("timestamp", timestamp);
    if (timeToLive) v.set("timeToLive", timeToLive);
    v.set("correlationId", correlationId);
    return v;
}

AcknowledgeMessage AcknowledgeMessage::fromValue(const Value& v) {
    AcknowledgeMessage m;
    m.readBase(v);
    m.correlationId = textOf(v.get("correlationId"));
    return m;
}

// Errors count as answers too, so a caller must ask ErrorMessage::isError before treating the body
// as a result.
bool AcknowledgeMessage::isAcknowledge(const Value& v) {
    return v.isA(CLASS_NAME) || v.isA(SMALL_CLASS_NAME) || ErrorMessage::isError(v);
}

Value ErrorMessage::toValue() const {
    Value v = Value::object(std::string(CLASS_NAME));
    writeBase(v);
    appendSealed(v, "correlationId", correlationId);
    appendSealed(v, "extendedData", extendedData);
    appendSealed(v, "faultCode", faultCode);
    appendSealed(v, "faultDetail", faultDetail);
    appendSealed(v, "faultString", faultString);
    appendSealed(v, "rootCause", rootCause);
    return v;
}

ErrorMessage ErrorMessage::fromValue(const Value& v) {
    ErrorMessage m;
    m.readBase(v);
    m.correlationId = textOf(v.get("correlationId"));
    // Unlike the text fields below, a code that is not a string is kept in its text form; only
    // null or undefined gives an empty one.
    m.faultCode = v.get("faultCode").isNullish() ? std::string() : v.get("faultCode").toString();
    m.faultString = textOf(v.get("faultString"));
    m.faultDetail = textOf(v.get("faultDetail"));
    m.rootCause = v.get("rootCause");
    m.extendedData = v.get("extendedData");
    return m;
}

bool ErrorMessage::isError(const Value& v) {
    return v.isA(CLASS_NAME);
}

}  // namespace rt
