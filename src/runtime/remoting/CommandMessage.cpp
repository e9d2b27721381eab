/*
 * Converts a command to and from its AMF object, leaving the shared fields to the base message and
 * adding the correlation id and operation number after them.
 */
#include "runtime/remoting/CommandMessage.h"

namespace rt {

Value CommandMessage::toValue() const {
    Value v = Value::object(std::string(CLASS_NAME));
    writeBase(v);
    appendSealed(v, "correlationId", correlationId);
    appendSealed(v, "operation", operation);
    return v;
}

CommandMessage CommandMessage::fromValue(const Value& v) {
    CommandMessage m;
    m.readBase(v);
    m.correlationId = textOf(v.get("correlationId"));
    m.operation = v.get("operation").toInt();
    return m;
}

}  // namespace rt
