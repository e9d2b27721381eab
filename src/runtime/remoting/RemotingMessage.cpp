#include "runtime/remoting/RemotingMessage.h"

namespace rt {

Value RemotingMessage::toValue() const {
    Value v = Value::object(std::string(CLASS_NAME));
    writeBase(v);
    appendSealed(v, "operation", operation);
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
