// One message-centre entry: sender, receiver, time stamps, answer, its five-letter type and what it is
// about (a record whose kind follows the type).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct MessageCenter {
    int32_t id = 0;
    double senderId = 0;
    double receiverId = 0;
    std::optional<rt::Date> createdDate;
    std::optional<rt::Date> respondedDate;
    bool response = false;
    std::string messageType;
    rt::Value specificEntity;

    static const rt::RecordType<MessageCenter>& recordType();

    // A message with the eight fields copied by name from any object, typed or not.
    static MessageCenter toMessageCenter(const rt::Value& source);
};

}  // namespace qlm::persist
