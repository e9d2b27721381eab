// The loader's one error event: what kind of failure and what failed (a file name, or "UI" for an
// animation library). It does not bubble.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace tarnwick::loading {

class LoaderErrorEvent : public rt::Event {
public:
    static constexpr std::string_view LOAD_ERROR_EVENT = "LOAD_ERROR_EVENT";
    static constexpr std::string_view DOWNLOAD_ERROR = "DOWNLOAD_ERROR";
    static constexpr std::string_view TEXTURE_ERROR = "TEXTURE_ERROR";
    static constexpr std::string_view ANIM_ERROR = "ANIM_ERROR";
    static constexpr std::string_view CONNECTION_ERROR = "CONNECTION_ERROR";

    LoaderErrorEvent(std::string_view errorType, std::string asset = "")
        : rt::Event(std::string(LOAD_ERROR_EVENT)), _errorType(errorType), _asset(std::move(asset)) {}
    std::unique_ptr<rt::Event> clone() const override { return std::make_unique<LoaderErrorEvent>(*this); }

    const std::string& errorType() const { return _errorType; }
    const std::string& asset() const { return _asset; }

private:
    std::string _errorType;
    std::string _asset;
};

}  // namespace tarnwick::loading
