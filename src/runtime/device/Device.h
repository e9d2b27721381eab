#pragma once

// The device the window stands in for: what its profile says (operating-system text, screen size and
// density, languages), the runtime's version text, activation, the clipboard, opening addresses and
// system alerts.
//
// Activation: the window layer calls `activate()` and `deactivate()` (focus gained or lost,
// minimised or restored); repeated calls in the same state are ignored, and each change calls the
// matching callback once, on the caller's thread (the main one).
// Clipboard: SDL's clipboard when the video subsystem runs with a real driver, else an in-memory one.
// Alerts and opened addresses are always recorded; with `setHeadless(false)` alerts show SDL's
// message box and addresses open with the system's handler, in headless runs they are only logged.

#include "runtime/device/DeviceProfile.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

class Device {
public:
    static constexpr const char* RUNTIME_VERSION = "Quillmere runtime 1.0";
    // The client's own version, major.minor.patch (it names the cache folder and goes to the servers).
    static constexpr const char* APP_VERSION = "1.0.0";

    explicit Device(DeviceProfile profile = DeviceProfile::defaultProfile());

    const DeviceProfile& profile() const { return _profile; }
    const std::string& os() const { return _profile.os; }
    int screenWidth() const { return _profile.screenWidth; }
    int screenHeight() const { return _profile.screenHeight; }
    double dpi() const { return _profile.dpi; }
    const std::vector<std::string>& languages() const { return _profile.languages; }
    // The first preferred language as two lower-case letters ("en" when none is known).
    std::string language() const;
    std::string runtimeVersion() const { return RUNTIME_VERSION; }
    std::string appVersion() const { return APP_VERSION; }

    bool isActive() const { return _active; }
    void activate();
    void deactivate();
    void setOnActivate(std::function<void()> callback) { _onActivate = std::move(callback); }
    void setOnDeactivate(std::function<void()> callback) { _onDeactivate = std::move(callback); }

    void setClipboardText(const std::string& text);
    std::string clipboardText() const;

    struct Alert {
        std::string title;
        std::string message;
    };
    void setHeadless(bool headless) { _headless = headless; }
    bool headless() const { return _headless; }
    void showAlert(const std::string& title, const std::string& message);
    void openUrl(const std::string& url);
    const std::vector<Alert>& alerts() const { return _alerts; }
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }
    // Where headless alerts and addresses are written (stderr by default).
    void setLog(std::function<void(const std::string&)> log) { _log = std::move(log); }

    // A new id from the system's cryptographic generator: 36 characters, upper-case hex in groups
    // 8-4-4-4-12 ("2F1C0A9B-…").
    static std::string newGuid();

private:
    void log(const std::string& line) const;

    DeviceProfile _profile;
    bool _active = true;
    bool _headless = true;
    std::function<void()> _onActivate;
    std::function<void()> _onDeactivate;
    std::string _clipboard;
    std::vector<Alert> _alerts;
    std::vector<std::string> _openedUrls;
    std::function<void(const std::string&)> _log;
};

}  // namespace rt
