// A failed call as the caller sees it: a fault code, text, detail, optional content and the fault
// that caused it. Transport failures come as "Client.Error.MessageSend" whose root cause tells why:
// "Channel.Connect.Failed" (no channel could be reached), "Channel.Security.Error" (TLS failed, or a
// plain channel that is not allowed), "Channel.Call.Failed" (time-out, broken connection, bad answer).
// A fault answered by the server carries the server's own codes.
#pragma once

#include <memory>
#include <string>

#include "runtime/amf/Value.h"

namespace rt {

struct Fault {
    static constexpr std::string_view CLIENT_ERROR_MESSAGE_SEND = "Client.Error.MessageSend";
    static constexpr std::string_view CHANNEL_CONNECT_FAILED = "Channel.Connect.Failed";
    static constexpr std::string_view CHANNEL_SECURITY_ERROR = "Channel.Security.Error";
    static constexpr std::string_view CHANNEL_CALL_FAILED = "Channel.Call.Failed";

    std::string faultCode;
    std::string faultString;
    std::string faultDetail;
    Value content;
    std::shared_ptr<const Fault> rootCause;

    // "faultCode:<code> faultString:'<text>' faultDetail:'<detail>'"
    std::string message() const;
    // The root cause's fault code, or "" when there is none.
    const std::string& rootCauseCode() const;

    static Fault transport(std::string_view rootCode, std::string detail);
};

}  // namespace rt
