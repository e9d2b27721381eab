// The answers: an AcknowledgeMessage carries a result in its body and the id of the message it answers
// in `correlationId`; its companion ErrorMessage carries a fault instead.
#pragma once

#include "runtime/remoting/AbstractMessage.h"

namespace rt {

struct AcknowledgeMessage : AbstractMessage {
    static constexpr std::string_view CLASS_NAME = "flex.messaging.messages.AcknowledgeMessage";
    static constexpr std::string_view SMALL_CLASS_NAME = "DSK";

    std::string correlationId;

    Value toValue() const;
    Value toSmallValue() const;  // the "DSK" form
    static AcknowledgeMessage fromValue(const Value& v);
    // An answer object of either form, or an error message.
    static bool isAcknowledge(const Value& v);
};

struct ErrorMessage : AcknowledgeMessage {
    static constexpr std::string_view CLASS_NAME = "flex.messaging.messages.ErrorMessage";

    std::string faultCode;
    std::string faultString;
    std::string faultDetail;
    Value rootCause;
    Value extendedData;

    Value toValue() const;
    static ErrorMessage fromValue(const Value& v);
    static bool isError(const Value& v);
};

}  // namespace rt
