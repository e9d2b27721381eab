// The plain events of the asset processing: the library manager's progress, completion and error,
// and the loader's own completion of a processing run.
#pragma once

#include <string_view>

namespace tarnwick::loading {

class AssetManagerEvent {
public:
    static constexpr std::string_view LOADING_PROGRESS = "AssetManagerEvent:LOADING_PROGRESS";
    static constexpr std::string_view LOADING_COMPLETE = "AssetManagerEvent:LOADING_COMPLETE";
    static constexpr std::string_view LOADING_ERROR = "AssetManagerEvent:LOADING_ERROR";
};

}  // namespace tarnwick::loading
