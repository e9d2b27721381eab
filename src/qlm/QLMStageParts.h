// What the game root's files share: the names they use most, the trace tag and a few lookups of the loader,
// the scene catalogue and the display tree. Private to the root's own files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMStage.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/net/BatchLoader.h"

namespace qlm::stage_parts {

using popups::events::SceneSelectEvent;
using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using ui::QLMPopupManager;

inline constexpr const char* TAG = "[QLMStage] ";

inline const data::Scene* firstScene() {
    return data::SceneLibrary::instance().getSceneById(std::string(QLMStage::FIRST_SCENE));
}

// A named object anywhere below `root`, first found depth first.
inline rt::DisplayObject* findNamed(rt::DisplayObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(root);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto* found = findNamed(container->getChildAt(i).get(), name)) return found;
    return nullptr;
}

inline std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// The loader's loaded fraction: finished items over all items; an empty queue counts as full.
inline double loadedRatio() {
    auto items = tarnwick::loading::GlobalLoader::instance().queue().items();
    if (items.empty()) return 1;
    double done = 0;
    for (const auto* item : items) {
        if (item->status == rt::BatchLoader::Status::Finished)
            done += 1;
        else if (item->bytesTotal > 0)
            done += static_cast<double>(item->bytesLoaded) / static_cast<double>(item->bytesTotal);
    }
    return done / static_cast<double>(items.size());
}

// The reward names of the quest conversations: the item catalogue's and the town objects'.
class CatalogueRewardNames : public popups::IRewardNames {
public:
    std::optional<std::string> itemName(const std::string& itemId) const override {
        if (const auto* item = data::ItemLibrary::instance().getItemByName(itemId)) return item->display;
        return std::nullopt;
    }
    std::string townObjectName(const std::string& typeId) const override {
        auto info = iso::TownObjectCatalogue::find(typeId);
        return info ? info->display : typeId;
    }
};

inline const popups::IRewardNames& rewardNames() {
    static const CatalogueRewardNames names;
    return names;
}

}  // namespace qlm::stage_parts
