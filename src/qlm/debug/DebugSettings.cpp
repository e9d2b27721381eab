/*
 * Chooses the path, loads the file and turns its JSON text into checked settings. `read` hands the
 * whole text to `parse`, which puts each value through the check for its key. Failures become
 * lines in `problems`, and those lines name the key but never quote the rejected value.
 */
#include "qlm/debug/DebugSettings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace qlm::debug {

namespace {

// Longer than any token a social network issues, short enough to keep a stray file out.
constexpr std::size_t MAX_ACCESS_TOKEN = 4096;

}  // namespace

std::filesystem::path DebugSettings::defaultFile() {
    if (const char* named = std::getenv("QUILLMERE_DEBUG_SETTINGS"); named && *named) return named;
    std::filesystem::path config;
    // A relative or empty XDG_CONFIG_HOME is passed over for HOME: with HOME=/home/user the result
    // is /home/user/.config/quillmere/debug.json. Without either, the system's temporary folder is
    // the base.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = std::filesystem::path(home) / ".config";
    } else {
        std::error_code ec;
        config = std::filesystem::temp_directory_path(ec);
    }
    return config / "quillmere" / "debug.json";
}

bool DebugSettings::isAccessToken(const std::string& text) {
    if (text.empty() || text.size() > MAX_ACCESS_TOKEN) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool DebugSettings::isAnalyticsToken(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

DebugSettings DebugSettings::parse(const std::string& text) {
    DebugSettings s;
    // With exceptions off, malformed text yields a discarded value, which is no object, so it ends
    // in the same problem as a valid `[]`.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        s.problems.push_back("the debug settings are not a JSON object");
        return s;
    }
    auto take = [&](const char* key, bool (*valid)(const std::string&), std::optional<std::string>& into) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // The type test must come first, as get<std::string> throws on other types. A key present
        // as null is therefore reported, while an absent one is silent.
        if (!it->is_string() || !valid(it->get<std::string>())) {
            s.problems.push_back(std::string(key) + " is not of its form; left out");
            return;
        }
        into = it->get<std::string>();
    };
    take("socialAccessToken", &DebugSettings::isAccessToken, s.socialAccessToken);
    take("analyticsToken", &DebugSettings::isAnalyticsToken, s.analyticsToken);
    return s;
}

DebugSettings DebugSettings::read(const std::filesystem::path& file) {
    std::error_code ec;
    // An error while looking counts as absent, which is no problem; only a file that exists but
    // does not open is reported.
    if (file.empty() || !std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        DebugSettings s;
        s.problems.push_back("the debug settings file cannot be read");
        return s;
    }
    return parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace qlm::debug
