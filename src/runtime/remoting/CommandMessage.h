// A command to the messaging layer itself; the client sends CLIENT_PING to open a channel.
#pragma once

#include "runtime/remoting/AbstractMessage.h"

namespace rt {

struct CommandMessage : AbstractMessage {
    static constexpr std::string_view CLASS_NAME = "flex.messaging.messages.CommandMessage";
    static constexpr int CLIENT_PING_OPERATION = 5;
    static constexpr int DISCONNECT_OPERATION = 12;

    int operation = CLIENT_PING_OPERATION;
    std::string correlationId;

    Value toValue() const;
    static CommandMessage fromValue(const Value& v);
};

}  // namespace rt
