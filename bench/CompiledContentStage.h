// Header only, for the benchmarks that build screens on the compiled sample content: the content's
// files by their logical names, and a stage whose layer holds the popup manager, with the UI
// toolkit on that stage at scale 1, drawn by the headless software back end.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <utility>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Library.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/RenderBackend.h"

namespace qlmbench {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The compiled content of the build tree, read through its asset map.
struct CompiledContent {
    std::filesystem::path root = std::filesystem::path(QLM_BINARY_DIR) / "content";
    nlohmann::json map = nlohmann::json::parse(readFile(root / "asset_map.json"));

    std::string file(const std::string& logical) const {
        return readFile(root / map.at(logical).get<std::string>());
    }
    std::shared_ptr<rt::anim::Library> library(const std::string& logical) const {
        std::string bytes = file(logical);
        return rt::anim::Library::fromBytes(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    // Each (key, logical name) library set as the UI library of that key.
    void setLibraries(std::initializer_list<std::pair<const char*, const char*>> libraries) const {
        for (auto [key, logical] : libraries) tarnwick::ui::UiLibraries::setLibrary(key, library(logical));
    }
    // The English strings, parsed into `strings` (which the localisation reads from), loaded.
    void loadStrings(pugi::xml_document& strings) const {
        std::string text = file("xml/en-us/strings.xml");
        strings.load_buffer(text.data(), text.size());
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
    }
};

struct PopupStage {
    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    std::unique_ptr<rt::RenderBackend> backend = rt::createSoftwareBackend();

    PopupStage() {
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
    }
    // The stage's painter draws through the back end: it goes first.
    ~PopupStage() { stage.releasePainter(); }
    // The layer on the stage and the popup manager on it, once the screens' content is in.
    void startPopups() {
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
    }
};

}  // namespace qlmbench
