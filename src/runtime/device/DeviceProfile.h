#pragma once

// The devices the window can stand in for, by name. Each names the operating-system text the device
// reports, its screen in pixels and dots per inch, and its preferred languages. "tablet" (an
// Android tablet, 2048 x 1536 at 320 dpi) is the default; `quillmere --device NAME` picks another.
// The Android devices report a Linux kernel text, as Android does; "pc" reports "pc".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct DeviceProfile {
    std::string name;
    std::string description;
    std::string os;
    int screenWidth = 0;
    int screenHeight = 0;
    double dpi = 0;
    std::vector<std::string> languages;

    static constexpr std::string_view DEFAULT_NAME = "tablet";

    static const std::vector<DeviceProfile>& all();
    static const DeviceProfile& defaultProfile();
    static const DeviceProfile* find(std::string_view name);

    // The value of "--device NAME" or "--device=NAME" among the arguments; none when absent.
    // Throws `std::invalid_argument` for a missing or unknown name, listing the known ones.
    static std::optional<std::string> fromArguments(int argc, const char* const* argv);
    static std::string knownNames();
};

}  // namespace rt
