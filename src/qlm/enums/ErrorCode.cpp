/*
 * Sorts out the codes that end a session and picks the popup keys for them, by comparing text and
 * keeping no state.
 */
#include "qlm/enums/ErrorCode.h"

namespace qlm::enums {

bool ErrorCode::isSessionExpired(std::string_view code) {
    return code == SESSION_EXPIRED_NO_USER_OBJECT || code == SESSION_EXPIRED_NO_SESSION_VARIABLES ||
           code == SESSION_EXPIRED_LOGGED_IN_ELSEWHERE;
}

ErrorCode::SessionLostKeys ErrorCode::sessionLostKeys(std::string_view code, std::string_view platform) {
    // Only a login elsewhere has its own texts; any other code, even an ordinary error, gets the
    // general ones.
    if (code == SESSION_EXPIRED_LOGGED_IN_ELSEWHERE)
        return {"SESSION_LOST_LOGGED_IN_ELSEWHERE_TITLE",
                platform == "IOS" ? "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY_IOS"
                                  : "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY",
                "SESSION_LOST_BUTTON"};
    return {"SESSION_LOST_TITLE", "SESSION_LOST_BODY", "SESSION_LOST_BUTTON"};
}

}  // namespace qlm::enums
