/*
 * Clones events and checks that each copy keeps its concrete class and its payload. Events are
 * handled through their base type, so a class whose clone() returned a plain event would lose its
 * tile or view, and the casts here would fail.
 */
#include "qlm/iso/engine/events/BuildEvent.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "qlm/iso/PlaceEvent.h"
#include "qlm/iso/engine/events/BuildInformationLoadedEvent.h"
#include "support/FreshState.h"

namespace qlm::iso::engine::events {
namespace {

class BuildEventTest : public qlmtest::FreshState {};

TEST_F(BuildEventTest, ClonesKeepTypeViewAndBubbling) {
    auto info = std::make_shared<tarnwick::iso::IsoTileInfo>("object", "barn");
    auto view =
        std::make_shared<tarnwick::iso::IsoTileView>(std::make_shared<tarnwick::iso::IsoTile>(0, 0, info));
    BuildEvent done(std::string(BuildEvent::BUILD_COMPLETE), view, true);
    auto copy = done.clone();
    // clone() returns the base type; the cast gives null if the copy is no longer a BuildEvent.
    auto* build = dynamic_cast<BuildEvent*>(copy.get());
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->type(), "BuildEvent:BUILD_COMPLETE");
    EXPECT_EQ(build->tileView(), view);
    EXPECT_TRUE(build->bubbles());
    // A null view is a valid payload, and the copy has to stay null too.
    BuildEvent panel(std::string(BuildEvent::BUY_BUILD_COMPLETE), nullptr);
    EXPECT_EQ(dynamic_cast<BuildEvent&>(*panel.clone()).tileView(), nullptr);

    PlaceEvent placed(std::string(PlaceEvent::PLACE_COMPLETE), view->model());
    // A cast to a reference throws std::bad_cast on the wrong class, which fails the test without
    // a separate check.
    EXPECT_EQ(dynamic_cast<PlaceEvent&>(*placed.clone()).tile(), view->model());
    EXPECT_EQ(BuildInformationLoadedEvent(std::string(BuildInformationLoadedEvent::BUILD_INFO_LOADED))
                  .clone()
                  ->type(),
              "BuildInfoLoadedEvent");
}

}  // namespace
}  // namespace qlm::iso::engine::events
