// A town engine on the isometric engine fixture's stage: the snow objects and their art in the
// catalogue, a HUD double, and a helper to show a town with one owned block.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/iso/IsoEngineFixture.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/model/UserManager.h"

namespace qlmtest::iso {

class RecordingHud : public qlm::iso::TownHud {
public:
    std::string mode() const override { return _mode; }
    void setMode(const std::string& mode) override {
        _mode = mode;
        modes.push_back(mode);
    }
    std::vector<std::string> modes;

private:
    std::string _mode = "iso";
};

class TownEngineFixture : public IsoEngineFixture {
protected:
    void SetUp() override {
        IsoEngineFixture::SetUp();
        qlmtest::iso::AtlasBuilder snowArt;
        for (const auto& s : qlm::iso::TownScenery::SNOW_ASSETS) {
            snowArt.add(std::string(s.objectId) + "0001", 40, 60);
            qlmtest::iso::addObject(std::string(s.objectId), 1, 1, {"generic", "snow"});
        }
        serve("snow", snowArt.build());
        // The fixture's engine disposes its container: the town gets a fresh one.
        engine->dispose();
        container = std::make_shared<rt::Sprite>();
        background = std::make_shared<rt::Quad>(1280, 800, 0x176668);
        container->addChild(background);
        stage.addChild(container);
        town = makeTown();
        engine = town;
        town->setHud(hud);
    }
    virtual std::shared_ptr<qlm::iso::QLMIsoEngine> makeTown() {
        return std::make_shared<qlm::iso::QLMIsoEngine>(container, stage);
    }
    void TearDown() override {
        qlm::model::UserManager::instance().neighborTown.reset();
        IsoEngineFixture::TearDown();
    }
    // A town of `size` cells with the block behind (owned - 1, owned - 1) owned.
    void showTown(int size, int owned, int64_t seed) {
        auto w = makeWorld(size, owned);
        tarnwick::iso::IsoWorld::EXPANSION_SIZE = qlm::iso::QLMIsoEngine::TOWN_EXPANSION_SIZE;
        world = w;
        town->addWorld(w, std::nullopt, seed);
        town->worldView()->setPosition(640, 50);
    }
    size_t genericViews() const {
        size_t n = 0;
        for (const auto& v : objects().tileViews()) n += v->model()->info()->belongsToSubgroup("generic");
        return n;
    }

    std::shared_ptr<qlm::iso::QLMIsoEngine> town;
    std::shared_ptr<RecordingHud> hud = std::make_shared<RecordingHud>();
};

}  // namespace qlmtest::iso
