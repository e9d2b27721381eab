// A call of one operation of a remote destination: the body is the argument list.
#pragma once

#include "runtime/remoting/AbstractMessage.h"

namespace rt {

struct RemotingMessage : AbstractMessage {
    static constexpr std::string_view CLASS_NAME = "flex.messaging.messages.RemotingMessage";

    std::string operation;
    std::string source;

    Value toValue() const;
    static RemotingMessage fromValue(const Value& v);
};

}  // namespace rt
