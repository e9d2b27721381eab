#pragma once

// The refresh-screen extension's stand-in. Functions: "ffi_Init" (the extension's own start, answered
// true once, false after), "ffi_MessageBox" (text: the device's alert, a message box or a log line),
// "ffi_TestScreen" (the native screen that closes at once: as on the device, the application goes to
// the background and comes back, so a deactivate follows on the next frame and an activate on the one
// after, both through the device). Calls are recorded.

#include "runtime/device/Device.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/NativeExtension.h"

namespace rt {

class LocalRefreshScreen : public NativeExtension {
public:
    static constexpr const char* INIT = "ffi_Init";
    static constexpr const char* MESSAGE_BOX = "ffi_MessageBox";
    static constexpr const char* TEST_SCREEN = "ffi_TestScreen";

    LocalRefreshScreen(DeferredCalls& calls, Device& device) : _calls(calls), _device(device) {}

    bool init() override;
    bool hasFunction(const std::string& name) const override;
    std::optional<Value> call(const std::string& name, const std::vector<Value>& args) override;

    const std::vector<std::string>& calls() const { return _called; }

private:
    DeferredCalls& _calls;
    Device& _device;
    LifeToken _life;
    bool _initialised = false;
    std::vector<std::string> _called;
};

}  // namespace rt
