// The wrapper of the small native refresh-screen extension: `init` once per process calls
// "ffi_Init"; the others call "ffi_TestScreen", "ffi_MessageBox" or any named function with its
// arguments as one list. Without an installed extension every call does nothing.
#pragma once

#include <string>
#include <vector>

#include "runtime/amf/Value.h"

namespace rt {
class NativeExtension;
}

namespace qlm {

class VeilcastConnect {
public:
    static constexpr const char* EXTENSION_ID = "com.quillmere.veilcast";

    // The device's extension; none until the build installs one.
    static void setExtension(rt::NativeExtension* extension);
    // Whether the device has the extension (without it every call does nothing).
    static bool hasExtension();
    static void init();
    static void showFlickScreen();
    static void showDialogMessage(const std::string& message);
    static void functionByName(const std::string& name, const std::vector<rt::Value>& args);
    // Whether `init` has run in this process.
    static bool initialised();
    static void reset();
};

}  // namespace qlm
