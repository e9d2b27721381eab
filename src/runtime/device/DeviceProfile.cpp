/*
 * Holds a fixed table of device descriptions and picks one by exact, case-sensitive name. `all`
 * builds the table on first use, and the pointers and references given out point into it, so they
 * stay valid while the program runs.
 */
#include "runtime/device/DeviceProfile.h"

#include <stdexcept>

namespace rt {

const std::vector<DeviceProfile>& DeviceProfile::all() {
    static const std::vector<DeviceProfile> profiles{
        {"tablet", "Android tablet", "Linux 3.4.0-android", 2048, 1536, 320, {"en-US"}},
        {"phone", "Android phone", "Linux 3.10.49-android", 1280, 720, 320, {"en-US"}},
        {"small-tablet", "small Android tablet", "Linux 3.0.31-android", 1024, 600, 160, {"en-US"}},
        {"pc", "desktop computer", "pc", 1024, 768, 96, {"en-US"}},
    };
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile() {
    // Dereferenced without a check: `DEFAULT_NAME` must name an entry of the table.
    return *find(DEFAULT_NAME);
}

const DeviceProfile* DeviceProfile::find(std::string_view name) {
    for (const auto& profile : all())
        if (profile.name == name) return &profile;
    return nullptr;
}

std::string DeviceProfile::knownNames() {
    std::string names;
    for (const auto& profile : all()) {
        if (!names.empty()) names += ", ";
        names += profile.name;
    }
    return names;
}

std::optional<std::string> DeviceProfile::fromArguments(int argc, const char* const* argv) {
    std::optional<std::string> chosen;
    // Starts after the program name and skips other arguments. Every `--device` is validated, and
    // the last one wins.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string name;
        if (arg == "--device") {
            if (i + 1 >= argc)
                throw std::invalid_argument("[DeviceProfile] --device needs a name: " + knownNames());
            // Takes the next argument whatever it looks like, and the increment keeps it from
            // being parsed again.
            name = argv[++i];
        } else if (arg.rfind("--device=", 0) == 0) {
            // The prefix has 9 characters, so "--device=pc" leaves "pc".
            name = std::string(arg.substr(9));
        } else {
            continue;
        }
        if (find(name) == nullptr)
            throw std::invalid_argument("[DeviceProfile] unknown device \"" + name +
                                        "\"; known: " + knownNames());
        chosen = name;
    }
    return chosen;
}

}  // namespace rt
