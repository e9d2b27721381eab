// A call of one operation of a remote destination: the body is the argument list.
#pragma once

#include "runtime/remoting/AbstractMessage.h"

namespace rt {

struct RemotingMessage : AbstractMessage {
    static constexpr std::string_view CLASS_NAME = "flex.messaging.messages.RemotingMessage";
    // The header that names one logical call. Every re-send of a call carries the same text, and a
    // new call a new one, so that a server can answer a repeat with what it answered the first time
    // instead of acting twice. Its value is a text of 1 to MAX_REQUEST_ID letters, digits, '-' or
    // '_' (the client sends a random UUID). The local server refuses a state-changing call without it.
    static constexpr std::string_view REQUEST_ID_HEADER = "RequestId";
    static constexpr size_t MAX_REQUEST_ID = 64;
    static bool isValidRequestId(std::string_view id);

    std::string operation;
    std::string source;

    Value toValue() const;
    static RemotingMessage fromValue(const Value& v);
};

}  // namespace rt
