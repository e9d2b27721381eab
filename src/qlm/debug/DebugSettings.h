// The local configuration of debug runs: values a tester keeps on the machine, never in the
// source tree or the program. A JSON object in one file:
//   { "socialAccessToken": "<letters and digits>", "analyticsToken": "<32 lower-case hex digits>" }
// Each value is optional; one that is missing, of the wrong kind or not of its form is left out
// (and the reason kept in `problems`), so a run without the file simply has neither token.
// A file that cannot be read or parsed gives no values and one problem; nothing throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qlm::debug {

struct DebugSettings {
    // The test user's social-network access token (the desktop stand-in for the social login).
    std::optional<std::string> socialAccessToken;
    // The product-analytics project token the "track" cheat reports to.
    std::optional<std::string> analyticsToken;
    std::vector<std::string> problems;

    // $QUILLMERE_DEBUG_SETTINGS when set, else quillmere/debug.json in the user's configuration
    // folder ($XDG_CONFIG_HOME when absolute, else ~/.config).
    static std::filesystem::path defaultFile();
    // The settings of the file; none of them when it is absent.
    static DebugSettings read(const std::filesystem::path& file);
    static DebugSettings parse(const std::string& text);

    static bool isAccessToken(const std::string& text);
    static bool isAnalyticsToken(const std::string& text);
};

}  // namespace qlm::debug
