// A versus challenge between two players and its scores.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RemoteScene.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct Challenge {
    int32_t id = 0;
    // Doubles hold whole numbers exactly up to 2^53, well past the int32_t limit of 2,147,483,647.
    double uid = 0;
    double rid = 0;
    int32_t uPoints = 0;
    int32_t rPoints = 0;
    // The dates and the scene start out empty and must be tested before they are dereferenced.
    std::optional<rt::Date> createdDate;
    std::optional<rt::Date> acceptedDate;
    std::optional<rt::Date> respondedDate;
    bool notifyU = false;
    bool notifyR = false;
    std::optional<RemoteScene> scene;

    static const rt::RecordType<Challenge>& recordType();
};

}  // namespace qlm::persist
