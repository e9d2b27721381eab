/*
 * Turns a call on an operation into a message and its later answer into an event. An operation
 * stores its arguments and hands itself to its service, which builds the message, sends it and
 * returns the token at once. The reply comes back through a callback holding that token, and
 * either updates the token and the operation before a result event or raises a fault event. A
 * transport must be set before the first send.
 */
#include "runtime/remoting/RemoteObject.h"

#include <stdexcept>

#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemotingMessage.h"
#include "runtime/remoting/ResultEvent.h"

namespace rt {

AsyncTokenPtr Operation::send() {
    return _service.invoke(*this);
}

AsyncTokenPtr Operation::send(std::vector<Value> args) {
    _arguments = std::move(args);
    return _service.invoke(*this);
}

AsyncTokenPtr Operation::send(std::vector<Value> args, const Value& headers) {
    _arguments = std::move(args);
    return _service.invoke(*this, headers);
}

RemoteObject::RemoteObject(std::string destination, std::vector<std::string> operationNames)
    : _destination(std::move(destination)) {
    for (auto& n : operationNames) {
        // A repeated name is skipped: "a", "b", "a" gives two operations.
        if (getOperation(n)) continue;
        // Held by pointer so that an operation's address survives growth of the list; callers and
        // pending replies keep raw pointers to it.
        _operations.push_back(std::make_unique<Operation>(*this, std::move(n)));
    }
}

RemoteObject::~RemoteObject() = default;

Operation* RemoteObject::getOperation(std::string_view name) {
    for (auto& op : _operations)
        if (op->name() == name) return op.get();
    return nullptr;
}

std::vector<std::string> RemoteObject::operationNames() const {
    std::vector<std::string> names;
    for (auto& op : _operations) names.push_back(op->name());
    return names;
}

AsyncTokenPtr RemoteObject::invoke(Operation& op, const Value& headers) {
    // Thrown before the pending count changes, so a refused call leaves nothing to be answered.
    if (!_transport)
        throw std::logic_error("[RemoteObject] " + op.name() + " sent before a channel set was given");
    RemotingMessage msg;
    msg.destination = _destination;
    msg.operation = op.name();
    msg.body = Value::array(op.arguments());
    msg.messageId = AbstractMessage::newMessageId();
    if (headers.isObject())
        for (auto& [name, value] : headers.asObject().members) msg.setHeader(name, value);
    auto token = std::make_shared<AsyncToken>(op.name(), op.arguments(), msg.messageId);
    ++_pending;
    auto life = _life.weak();
    Operation* opPtr = &op;
    auto transport = _transport;  // a reply may replace the transport
    transport->send(msg.toValue(), [this, life, opPtr, token](const Value* answer, const Fault* fault) {
        // The life token is tested first because both the remote object and its operation are gone
        // once it has expired.
        if (life) answered(*opPtr, token, answer, fault);
    });
    return token;
}

void RemoteObject::answered(Operation& op, const AsyncTokenPtr& token, const Value* answer,
                            const Fault* fault) {
    // Counted down before any event, so a listener already sees this call as finished: with two
    // pending, it reads 1.
    --_pending;
    if (fault) {
        FaultEvent ev(token, *fault);
        dispatchEvent(ev);
        return;
    }
    // An error from the server arrives as an answer, not as a transport fault, so it is recognised
    // here and its own codes are passed on.
    if (ErrorMessage::isError(*answer)) {
        ErrorMessage err = ErrorMessage::fromValue(*answer);
        Fault f;
        f.faultCode = err.faultCode;
        f.faultString = err.faultString;
        f.faultDetail = err.faultDetail;
        f.content = err.extendedData;
        // A root cause without a fault code is left out, and rootCauseCode() then gives an empty
        // text.
        if (err.rootCause.isObject() && err.rootCause.has("faultCode")) {
            auto root = std::make_shared<Fault>();
            root->faultCode = err.rootCause.get("faultCode").toString();
            root->faultString = err.rootCause.get("faultString").isString()
                                    ? err.rootCause.get("faultString").asString()
                                    : "";
            root->content = err.rootCause;
            f.rootCause = std::move(root);
        }
        FaultEvent ev(token, std::move(f));
        dispatchEvent(ev);
        return;
    }
    Value result = answer->get("body");
    // Token and operation are updated before the event so that listeners can read the result from
    // either. With overlapping calls the last result is that of the answer that came last, not of
    // the call sent last; a fault leaves it unchanged.
    token->setResult(result);
    op._lastResult = result;
    ResultEvent ev(token, std::move(result));
    dispatchEvent(ev);
}

}  // namespace rt
