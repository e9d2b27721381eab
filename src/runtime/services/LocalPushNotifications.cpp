#include "runtime/services/LocalPushNotifications.h"

#include <openssl/rand.h>

namespace rt {

namespace {

std::string deviceStyleToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    static const char* HEX = "0123456789abcdef";
    std::string out = "<";
    for (size_t i = 0; i < sizeof bytes; ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        out += HEX[bytes[i] >> 4];
        out += HEX[bytes[i] & 0xF];
    }
    return out + ">";
}

}  // namespace

void LocalPushNotifications::start(bool manual, const std::string& senderId, bool showInForeground) {
    _starts.push_back({manual, senderId, showInForeground});
    if (!_supported) return;
    if (_failure) {
        std::string reason = *_failure;
        _failure.reset();
        _calls.post(_life, [this, reason] {
            if (_onFailed) _onFailed(reason);
        });
        return;
    }
    _calls.post(_life, [this] {
        _token = deviceStyleToken();
        if (_onToken) _onToken(_token);
    });
}

void LocalPushNotifications::dismissAlert() {
    _calls.post(_life, [this] {
        if (_onDismissed) _onDismissed();
    });
}

}  // namespace rt
