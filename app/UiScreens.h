#pragma once

// A few screens of the interface toolkit on the compiled sample content, shown by
// `quillmere --screen NAME` until the game's root opens them itself: "small-popup" (the small
// popup with a rose price over the map's top bar) and "panel-list" (a paged list of 13 panels).
// The player's figures are fixed demonstration values.

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace tarnwick::ui {
class AnimPanelList;
}

namespace quillmere {

class UiScreens {
public:
    static bool known(const std::string& name);

    // Throws std::runtime_error when the compiled content is missing.
    UiScreens(rt::Stage& stage, const std::filesystem::path& contentRoot, const std::string& name);
    ~UiScreens();

private:
    class DemoStats;

    void showSmallPopup();
    void showPanelList();

    rt::Stage& _stage;
    std::unique_ptr<DemoStats> _stats;
    std::shared_ptr<rt::Sprite> _layer;
    std::unique_ptr<tarnwick::ui::AnimPanelList> _list;
};

}  // namespace quillmere
