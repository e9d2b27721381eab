/*
 * Turns a device token such as "<ab12 cd34>" into "ab12cd34".
 */
#include "runtime/services/PushNotifications.h"

#include <cctype>

namespace rt {

std::string PushNotifications::cleanToken(const std::string& token) {
    std::string out;
    // The cast matters: `isspace` is undefined for negative `char` values.
    for (char c : token)
        if (c != '<' && c != '>' && !std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

}  // namespace rt
