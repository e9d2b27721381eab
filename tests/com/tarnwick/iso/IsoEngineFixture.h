// An engine on the fixture's stage over a 20 x 20 world of placeable ground, with a background
// that takes the touches between the tiles, a touch driver and helpers to reach cells on screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoViewFixture.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "runtime/display/Quad.h"
#include "support/TouchDriver.h"

namespace qlmtest::iso {

class IsoEngineFixture : public IsoViewFixture {
protected:
    void SetUp() override {
        IsoViewFixture::SetUp();
        qlmtest::iso::AtlasBuilder art;
        art.add("DarkGray0001", 100, 50)
            .add("lamp0001", 30, 40)
            .add("hut0001", 200, 100)
            .add("daisy0001", 20, 10);
        art.frames("road", 16, 100, 50);
        serve("art", art.build());
        lamp = addObject("lamp", 1, 1, {"decoration"});
        hut = addObject("hut", 2, 2, {"building"});
        daisy = addObject("daisy", 1, 1, {"flair"});
        road = addObject("road", 1, 1, {"path"});
        container = std::make_shared<rt::Sprite>();
        background = std::make_shared<rt::Quad>(1280, 800, 0x176668);
        container->addChild(background);
        stage.addChild(container);
        engine = std::make_shared<tarnwick::iso::IsoEngine>(container, stage);
    }
    void TearDown() override {
        engine->dispose();
        engine.reset();
        IsoViewFixture::TearDown();
    }
    // A world of placeable ground with the block of `owned` cells behind (owned, owned) owned.
    std::shared_ptr<tarnwick::iso::IsoWorld> makeWorld(int size = 20, int owned = 20) {
        using namespace tarnwick::iso;
        auto world = std::make_shared<IsoWorld>(size, size);
        auto ground = IsoTileLibrary::instance().getTileInfo("DarkGray");
        for (int x = 0; x < size; ++x)
            for (int z = 0; z < size; ++z) {
                auto t = std::make_shared<IsoTerrainTile>(x, z, ground);
                t->setPlacement(true);
                world->getLayer("terrain")->addTile(t);
            }
        IsoWorld::EXPANSION_SIZE = owned;
        world->addExpansion({owned - 1, owned - 1});
        return world;
    }
    void show(std::shared_ptr<tarnwick::iso::IsoWorld> world) {
        this->world = world;
        engine->addWorld(world);
        engine->worldView()->setPosition(640, 50);  // the world's back corner near the top of the screen
    }
    // The screen point of a cell's centre.
    rt::Point screenOf(int x, int z) const {
        rt::Point p = engine->getTilePosition({x, z});
        return {p.x + engine->worldView()->x(), p.y + engine->worldView()->y()};
    }
    void tapCell(int x, int z) { touch.tap(screenOf(x, z)); }
    tarnwick::iso::IsoLayerView& objects() const { return *engine->worldView()->getLayerView("object"); }
    void place(const std::shared_ptr<tarnwick::iso::IsoTileInfo>& info, int x, int z, bool flipped = false) {
        auto tile = std::make_shared<tarnwick::iso::IsoTile>(x, z, info, flipped);
        world->addTile(tile);
        auto v = tarnwick::iso::IsoEngine::tileFactory().makeTileViewFromModel(tile, 1);
        engine->worldView()->addTileView(v, objects());
    }

    std::shared_ptr<tarnwick::iso::IsoTileInfo> lamp, hut, daisy, road;
    std::shared_ptr<rt::Sprite> container;
    std::shared_ptr<rt::Quad> background;
    std::shared_ptr<tarnwick::iso::IsoEngine> engine;
    std::shared_ptr<tarnwick::iso::IsoWorld> world;
    rt::test::TouchDriver touch{stage};
};

}  // namespace qlmtest::iso
