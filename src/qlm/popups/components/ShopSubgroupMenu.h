// The shop's six tabs (beacons, buildings, decorations, magical objects, paths and the owned
// objects) over the "ShopCategories" movie: a wooden button and a label per tab, and the marker
// "OpenTab" that glides to the tab shown. A touched tab raises SUBGROUP_CLICK on the menu with its
// subgroup word; the menu changes nothing by itself.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "qlm/QLMAssetWrapper.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups::components {

class ShopSubgroupMenu : public QLMAssetWrapper {
public:
    struct Tab {
        std::string_view subgroup, button, label, labelKey, headerKey;
    };
    static constexpr std::array<Tab, 6> TABS{{
        {"beacon", "BeaconsBG", "BeaconsTxt", "SHOP_BEACONS", "SHOP_BEACONS"},
        {"building", "BuildingsBG", "BuildingsTxt", "SHOP_BUILDINGS", "SHOP_BUILDINGS"},
        {"decoration", "DecorBG", "DecorTxt", "SHOP_DECOR", "SHOP_DECOR"},
        {"magical", "MagicalBG", "MagicalTxt", "SHOP_MAGICAL", "SHOP_MAGICAL"},
        {"path", "PathsBG", "PathsTxt", "SHOP_PATHS", "SHOP_PATHS"},
        {"inventory", "InventoryBG", "InventoryTxt", "SHOP_INVENTORY", "SHOP_INVENTORY"},
    }};
    static constexpr double MARKER_SECONDS = 0.2;

    explicit ShopSubgroupMenu(std::shared_ptr<rt::DisplayObject> movie);
    ~ShopSubgroupMenu() override;

    // The tab of a subgroup word; none for a word outside the six.
    static const Tab* tabOf(std::string_view subgroup);

    // Glides the marker to the tab of `name`; another word leaves it where it is.
    void moveTab(const std::string& name);

    ui::QLMButton* button(std::string_view subgroup) const;
    ui::QLMTextField* label(std::string_view subgroup) const;
    const std::shared_ptr<rt::DisplayObject>& marker() const { return _marker; }

    void onDispose() override;

private:
    std::array<std::unique_ptr<ui::QLMButton>, 6> _buttons;
    std::array<std::shared_ptr<ui::QLMTextField>, 6> _labels;
    std::shared_ptr<rt::DisplayObject> _marker;
    uint32_t _glide = 0;
};

}  // namespace qlm::popups::components
