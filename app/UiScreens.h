#pragma once

// A few screens of the interface toolkit on the compiled sample content, shown by
// `quillmere --screen NAME` until the game's root opens them itself: "small-popup" (the small
// popup with a rose price over the map's top bar), "panel-list" (a paged list of 13 panels),
// "realms-map", "scene-entry", "scene-results" (the sequence runs), "level-up", the store's
// "rose-list", "gold-cant-afford", "upsell" and "sale-pack", a beacon's "staffing" popup, "loading" (the
// first town load: the bar runs, then the enter button waits) and "hog-loading" (a scene's load), both on the
// loader library compiled into the program. The player's figures are fixed demonstration values.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace tarnwick::ui {
class AnimPanelList;
}
namespace qlm::ui {
class QLMLoadingScreen;
}

namespace quillmere {

class UiScreens {
public:
    static bool known(const std::string& name);
    static bool isStoreScreen(const std::string& name);

    // Laid out for the device as the game lays itself out (its interface scale). Throws
    // std::runtime_error when the compiled content is missing.
    UiScreens(rt::Stage& stage, const std::filesystem::path& contentRoot, const std::string& name,
              const rt::DeviceProfile& device);
    ~UiScreens();

private:
    class DemoStats;

    void showSmallPopup();
    void showPanelList();
    void showStoreScreen(const std::filesystem::path& contentRoot, const nlohmann::json& map,
                         const std::string& name);
    void showRealmScreen(const std::filesystem::path& contentRoot, const nlohmann::json& map,
                         const std::string& name);
    void showStaffing(const std::function<std::string(const std::string&)>& file);
    void loadTexts(const std::filesystem::path& contentRoot, const nlohmann::json& map);
    void showLoadingScreen(const std::string& name);

    rt::Stage& _stage;
    std::unique_ptr<DemoStats> _stats;
    std::shared_ptr<rt::Sprite> _layer;
    std::unique_ptr<tarnwick::ui::AnimPanelList> _list;
    std::unique_ptr<qlm::ui::QLMLoadingScreen> _loading;
    uint32_t _loadDone = 0;
    std::vector<pugi::xml_document> _documents;
    std::filesystem::path _contentRoot;
    nlohmann::json _map;
};

}  // namespace quillmere
