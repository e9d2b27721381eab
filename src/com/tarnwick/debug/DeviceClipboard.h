// The console's clipboard on the device layer's clipboard.
#pragma once

#include "com/tarnwick/debug/Clipboard.h"
#include "runtime/device/Device.h"

namespace tarnwick::debug {

class DeviceClipboard : public Clipboard {
public:
    // The device must outlive the clipboard.
    explicit DeviceClipboard(rt::Device& device) : _device(device) {}
    void setText(const std::string& text) override { _device.setClipboardText(text); }

private:
    rt::Device& _device;
};

}  // namespace tarnwick::debug
