/*
 * Checks request ids and converts a remote call to and from its AMF object, with the shared fields
 * handled by the base message.
 */
#include "runtime/remoting/RemotingMessage.h"

namespace rt {

bool RemotingMessage::isValidRequestId(std::string_view id) {
    if (id.empty() || id.size() > MAX_REQUEST_ID) return false;
    // Explicit ASCII ranges keep the check independent of the locale; "a-1_B" passes, "a b" does
    // not.
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

Value RemotingMessage::toValue() const {
    Value v = Value::object(std::string(CLASS_NAME));
    writeBase(v);
    appendSealed(v, "operation", operation);
    // An unset source goes out as null rather than as an empty text.
    appendSealed(v, "source", source.empty() ? Value(nullptr) : Value(source));
    return v;
}

RemotingMessage RemotingMessage::fromValue(const Value& v) {
    RemotingMessage m;
    m.readBase(v);
    m.operation = textOf(v.get("operation"));
    m.source = textOf(v.get("source"));
    return m;
}

}  // namespace rt
