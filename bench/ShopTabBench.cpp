// Switching the town shop to a tab of 60 objects: the old panels go, 60 panels are made with their
// texts, buttons and object icons, laid out and clipped, and the page is drawn once by the headless
// software back end. The object icons stand in for the town's drawing with one picture each.
// CPU time per switch; the process's peak resident memory and the panels made.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <pugixml.hpp>

#include "CompiledContentStage.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"

namespace {

constexpr int OBJECTS = 60;

// One picture per object, fitted to the placeholder, beside it.
class PictureIcon : public qlm::popups::components::TownObjectIcon {
public:
    PictureIcon(const std::shared_ptr<rt::Texture>& texture,
                const std::shared_ptr<rt::DisplayObject>& placeholder)
        : _picture(std::make_shared<rt::Image>(texture)) {
        _picture->setPosition(placeholder->x() - 50, placeholder->y() - 50);
        if (auto* parent = placeholder->parent()) parent->addChild(_picture);
    }
    void dispose() override { _picture->removeFromParent(true); }
    std::shared_ptr<rt::DisplayObject> picture() const override { return _picture; }

private:
    std::shared_ptr<rt::Image> _picture;
};

struct World : qlmbench::PopupStage {
    std::shared_ptr<rt::Texture> picture = rt::Texture::fromBitmap(rt::Bitmap(100, 100, 0xFF8B5E34));
    pugi::xml_document objects, strings;
    std::shared_ptr<qlm::popups::ShopPopup> shop;

    World() {
        qlmbench::CompiledContent content;
        content.setLibraries({{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                              {"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                              {"SHOP_UI", "art/ui/ShopUI_atf.zip"},
                              {"LINKED_LIBRARY", "art/ui/LinkedLibrary_atf.zip"}});
        content.loadStrings(strings);
        std::string o = content.file("xml/iso_objects.xml");
        objects.load_buffer(o.data(), o.size());
        qlm::iso::QLMIsoTileLoader::loadTileTypeNode(objects.child("TileType"));
        // A tab of 60: gold and rose objects of every level, some with build times.
        auto& library = tarnwick::iso::IsoTileLibrary::instance();
        for (int i = 0; i < OBJECTS; ++i)
            library.addTileInfo(std::make_shared<qlm::iso::QLMIsoObjectTileInfo>(
                "object", "benchObject" + std::to_string(i), "Object " + std::to_string(i), "", 1 + i % 8,
                100 * (i + 1), i % 5 == 0, i * 3, 10, (i % 3) * 1800, 1, 1,
                std::vector<std::string>{"benchTab"}, 0, "", 4, 2));
        qlm::popups::components::TownObjectIcon::maker() =
            [this](const std::string&, const std::shared_ptr<rt::DisplayObject>& placeholder, float) {
                return std::make_unique<PictureIcon>(picture, placeholder);
            };
        qlm::persist::RemoteUser r;
        r.id = 1;
        r.xp = 1000;
        r.gameCurrency = 5000;
        r.premiumCurrency = 20;
        qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(r));
        startPopups();
    }
};

World& world() {
    static World w;
    return w;
}

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ShopSwitchToATabOf60(benchmark::State& state) {
    auto& w = world();
    // The shop lives for one run: it is released before the process's singletons go.
    w.shop = std::make_shared<qlm::popups::ShopPopup>();
    w.layer->addChild(w.shop->asset());
    size_t panels = 0;
    for (auto _ : state) {
        w.shop->setSubgroup("benchTab");
        w.stage.render(*w.backend);
        state.PauseTiming();
        panels = w.shop->panels().size();
        // Back to a small tab; the replaced panels are released on the next frame.
        w.shop->setSubgroup("path");
        w.stage.advanceFrame(0.01, nullptr);
        state.ResumeTiming();
    }
    state.counters["panels"] = static_cast<double>(panels);
    reportPeakMemory(state);
    w.shop->dispose();
    w.shop.reset();
    w.stage.advanceFrame(0.01, nullptr);
}

}  // namespace

BENCHMARK(BM_ShopSwitchToATabOf60)->Unit(benchmark::kMillisecond);
