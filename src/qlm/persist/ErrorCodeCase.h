// The status every non-date answer carries: the code ("NONE" on success), the server's
// message, further details and the server's version. The wire names carry a leading underscore.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct ErrorCodeCase {
    std::string errorCode;
    std::string errorMsg;
    std::vector<rt::Value> errorSpecifics;
    std::string version;

    static const rt::RecordType<ErrorCodeCase>& recordType();

    const std::string& getErrorCode() const { return errorCode; }
    const std::string& getErrorMsg() const { return errorMsg; }
    const std::vector<rt::Value>& getErrorSpecifics() const { return errorSpecifics; }
    const std::string& getVersion() const { return version; }
};

}  // namespace qlm::persist
