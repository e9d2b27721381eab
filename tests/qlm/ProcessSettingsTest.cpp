// The process-wide settings the launcher and the town engine write go back to their first values
// when the singleton registry resets, so no test has to restore them by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "com/tarnwick/ui/AnimText.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/QLMIsoEngine.h"

namespace qlm {
namespace {

TEST(ProcessSettings, EveryWrittenSettingGoesBackOnReset) {
    struct Row {
        const char* name;
        std::function<void()> write;
        std::function<std::string()> read;
        std::string first;
    };
    const Row rows[] = {
        {"the platform", [] { QLMStage::VERSION = QLMStage::ANDROID; }, [] { return QLMStage::VERSION; },
         std::string(QLMStage::FACEBOOK)},
        {"the default font", [] { tarnwick::ui::AnimText::defaultFont = "PT Serif"; },
         [] { return tarnwick::ui::AnimText::defaultFont; }, "Arial"},
        {"the size of a land plot",
         [] { tarnwick::iso::IsoWorld::EXPANSION_SIZE = iso::QLMIsoEngine::TOWN_EXPANSION_SIZE; },
         [] { return std::to_string(tarnwick::iso::IsoWorld::EXPANSION_SIZE); }, "4"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.write();
        ASSERT_NE(row.read(), row.first);
        tarnwick::core::SingletonRegistry::resetAll();
        EXPECT_EQ(row.read(), row.first);
    }
}

}  // namespace
}  // namespace qlm
