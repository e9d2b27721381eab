/*
 * Builds the two-level fault of a failed delivery, an outer send failure around a root that tells
 * why, and formats faults as text.
 */
#include "runtime/remoting/Fault.h"

namespace rt {

std::string Fault::message() const {
    return "faultCode:" + faultCode + " faultString:'" + faultString + "' faultDetail:'" + faultDetail + "'";
}

const std::string& Fault::rootCauseCode() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no root cause.
    static const std::string none;
    return rootCause ? rootCause->faultCode : none;
}

Fault Fault::transport(std::string_view rootCode, std::string detail) {
    auto root = std::make_shared<Fault>();
    root->faultCode = std::string(rootCode);
    root->faultString = rootCode == CHANNEL_CONNECT_FAILED   ? "error"
                        : rootCode == CHANNEL_SECURITY_ERROR ? "security error"
                                                             : "call failed";
    // Copied here, since the outer fault takes the text by move below.
    root->faultDetail = detail;
    Fault f;
    f.faultCode = std::string(CLIENT_ERROR_MESSAGE_SEND);
    f.faultString = "Send failed";
    f.faultDetail = std::move(detail);
    f.rootCause = std::move(root);
    return f;
}

}  // namespace rt
