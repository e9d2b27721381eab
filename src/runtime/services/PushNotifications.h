#pragma once

// Push notifications as the game uses them: whether the device supports them, starting the
// registration, and three outcomes on the main thread: a device token registered (as the device gave
// it; `cleanToken` strips it for the server), the registration failed (with a reason), and a shown
// notification's alert dismissed.

#include <functional>
#include <string>

namespace rt {

class PushNotifications {
public:
    virtual ~PushNotifications() = default;

    virtual bool isSupported() const = 0;
    virtual bool notificationsAvailable() const = 0;
    virtual void start(bool manual, const std::string& senderId, bool showInForeground) = 0;

    void setOnTokenRegistered(std::function<void(const std::string& token)> f) { _onToken = std::move(f); }
    void setOnRegistrationFailed(std::function<void(const std::string& reason)> f) {
        _onFailed = std::move(f);
    }
    void setOnAlertDismissed(std::function<void()> f) { _onDismissed = std::move(f); }

    // The token without "<", ">" and blanks, as the platform registers it.
    static std::string cleanToken(const std::string& token);

protected:
    std::function<void(const std::string&)> _onToken;
    std::function<void(const std::string&)> _onFailed;
    std::function<void()> _onDismissed;
};

}  // namespace rt
