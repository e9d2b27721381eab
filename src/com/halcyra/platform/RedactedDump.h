// A one-line dump of a platform answer or page value for the log, without its secrets: the members
// "sessionKey", "nonce", "token", "password", "signature", "signedData", "signed_request",
// "accessToken" and "vexCode" (a partner's redemption code) are dropped at every depth.
#pragma once

#include <string>

#include "runtime/amf/Value.h"

namespace halcyra::platform {

std::string redactedDump(const rt::Value& value);

}  // namespace halcyra::platform
