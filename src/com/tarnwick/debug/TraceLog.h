// The debug output every trace function of the game and the library writes to.
//
// Lines go to a sink (standard error unless replaced; tests install a recorder). Texts registered
// as secrets (passwords, session keys, purchase tokens) are masked in every line before it
// reaches the sink, so a secret that slips into a log message is never written out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnwick::debug {

class TraceLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    static constexpr std::string_view MASK = "******";

    static void write(std::string_view line);
    // Replaces the sink; an empty sink restores standard error.
    static void setSink(Sink sink);

    // Registers a text to be masked from now on; texts shorter than 4 characters are ignored
    // (masking them would mangle ordinary words).
    static void addSecret(std::string_view secret);
    static void forgetSecret(std::string_view secret);
    // The text with every registered secret masked; the client log uses it too.
    static std::string mask(std::string_view text);
};

}  // namespace tarnwick::debug
