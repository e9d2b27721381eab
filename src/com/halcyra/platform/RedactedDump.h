// A one-line dump of a platform answer or page value for the log, without its secrets: the members
// "sessionKey", "nonce", "token", "password", "signature", "signedData", "signed_request",
// "accessToken" and "vexCode" (a partner's redemption code) are dropped at every depth. Past 32
// levels, and past 4096 values in all (a part held twice counts twice), a value reads "...".
#pragma once

#include <string>

#include "runtime/amf/Value.h"

namespace halcyra::platform {

std::string redactedDump(const rt::Value& value);

}  // namespace halcyra::platform
