// Test data for runs that start without launch parameters: the made-up launch parameters of a
// platform login on the development hosts, the loader registration of the test scenes, and the
// test user's social access token, which comes from the local debug settings (never from the
// program). The root makes one at its construction.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "qlm/debug/DebugSettings.h"
#include "runtime/amf/Value.h"

namespace qlm::debug {

class FakeGameData {
public:
    static constexpr std::array<std::string_view, 1> SCENES = {"RabbitHole"};

    // The development hosts ("host:port") of the publisher platform and of the game server.
    FakeGameData(std::string platformHost, std::string gameHost, DebugSettings settings = {});

    // "platform_host", "backend_host", "fb_sig_locale" "en_US", "pl_appId" 25, "container"
    // "DEBUG", "environment" 1.
    rt::Value makeLoadingParameters() const;
    // Registers the test scenes' pictures, atlases, items and ambient animations with the loader.
    void init() const;
    // The test user's social access token; none without a local setting.
    const std::optional<std::string>& socialAccessToken() const { return _settings.socialAccessToken; }
    const DebugSettings& settings() const { return _settings; }

private:
    std::string _platformHost, _gameHost;
    DebugSettings _settings;
};

}  // namespace qlm::debug
