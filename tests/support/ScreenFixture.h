// Test fixture for the realm map and scene screens: the model fixture's player, catalogues and
// server link, plus a stage whose frames step the model's manual clock with the display list, the
// compiled animation libraries and strings, the popup manager on a layer, and recording stand-ins
// for the neighbouring screens (purchase lists, can't-afford and sale confirmations, ink popups).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qlm/model/UserManagerPlayerStats.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/ModelFixture.h"
#include "support/TouchDriver.h"

namespace rt {
class TextureAtlas;
}

namespace qlmtest {

class ScreenFixture : public ModelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps display frames of `ms` each (the model clock moves with them) for `totalMs`.
    void run(double totalMs, double frameMs = 10);
    // The stage point at the centre of an object's bounds.
    rt::Point centreOf(const rt::DisplayObject& object) const;
    void tap(const rt::DisplayObject& object);
    // The compiled scene thumbnails as an atlas.
    std::shared_ptr<rt::TextureAtlas> thumbnailAtlas() const;
    bool soundPlayed(const std::string& key) const;
    int soundCount(const std::string& key) const;

    struct Opened {
        std::string kind;  // "cantAfford", "sceneSale", "powerupSale", "outOfInk", "freeRefill", "reminder"
        std::string item;
        bool premium = false;
        int shortBy = 0;
        int picture = -1;
        std::shared_ptr<qlm::ui::GenericSmallPopup> popup;
        qlm::popups::InkListHost* host = nullptr;
    };
    struct ListShown {
        qlm::popups::PurchaseList list;
        std::shared_ptr<qlm::ui::QLMPopup> from;
    };
    // The last opened popup of a kind, or null.
    Opened* lastOpened(const std::string& kind);

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::Sprite> layer;
    std::unique_ptr<qlm::model::UserManagerPlayerStats> stats;
    std::vector<Opened> opened;
    std::vector<ListShown> lists;
    int mapRequests = 0;
    bool contentMissing = false;
};

}  // namespace qlmtest
