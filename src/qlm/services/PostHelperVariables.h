// Values that social posts carry: the partner id (empty unless set), the partner word, and the
// application's home address from the platform (an error of the facade before it is known).
#pragma once

#include <string>

#include "qlm/services/FacebookService.h"

namespace qlm::services {

struct PostHelperVariables {
    static inline std::string PARTNER_ID;
    static constexpr const char* PARTNER_WILD_TANGENT = "wt";
    static std::string appURL() {
        auto* platform = FacebookService::instance().platformClient();
        return platform ? platform->homeUrl() : std::string();
    }
};

}  // namespace qlm::services
