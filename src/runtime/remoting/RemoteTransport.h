// What a RemoteObject sends its messages through: a channel set in the client, a scripted stand-in in
// tests. A reply comes later, never inside `send`, with the decoded answer (an acknowledge or error
// message) or a fault when the message could not be delivered.
#pragma once

#include <functional>

#include "runtime/amf/Value.h"
#include "runtime/remoting/Fault.h"

namespace rt {

class RemoteTransport {
public:
    using Reply = std::function<void(const Value* answer, const Fault* fault)>;

    virtual ~RemoteTransport() = default;
    virtual void send(Value message, Reply reply) = 0;
};

}  // namespace rt
