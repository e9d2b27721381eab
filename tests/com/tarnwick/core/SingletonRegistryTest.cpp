/*
 * Changes the state of many process-wide objects, resets them with a single call and checks that
 * they are back where they began. Singletons and static settings outlive a test, so tests that
 * loop over cases rely on this call to keep one case from leaking into the next.
 */
#include "com/tarnwick/core/SingletonRegistry.h"

#include <gtest/gtest.h>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/conf/GameConfigDispatcher.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"

namespace tarnwick::core {
namespace {

// Every process-wide object of the library, changed, then reset through the one hook.
TEST(SingletonRegistry, ResetAllGivesFreshSingletonsAndSettings) {
    // Earlier tests in the same process may have left changes behind, so the start is made even.
    SingletonRegistry::resetAll();
    conf::PellSettings::setDefaults({"Linux", 2048, 1536, 320});
    debug::Console::instance().init();
    debug::Console::instance().setEnabled(true);
    analytics::Analytics::instance().addTracker(std::make_shared<analytics::Tracker>());
    // The handle is kept in scope, so the missing listener after the reset cannot be due to the
    // handle going away.
    auto channelSub = conf::GameConfigDispatcher::instance().addEventListener(
        conf::GameConfigEvent::SFX_TOGGLE, [](rt::Event&) {});
    sound::SoundManager::instance().mute();
    int lines = 0;
    // The sink captures a local by reference, so it must not stay installed beyond the test.
    debug::TraceLog::setSink([&](const std::string&) { ++lines; });
    debug::TraceLog::addSecret("s3cr3t-key");
    loading::LoadedXml::setProvider([](const std::string&) { return nullptr; });
    auto ticker = std::make_shared<ManualFrameTicker>();
    FrameTicker::setCurrent(ticker);
    utils::ExtendedTimer timer(10, 0, ticker.get());
    timer.start();

    SingletonRegistry::resetAll();

    EXPECT_EQ(conf::PellSettings::target, "");
    EXPECT_DOUBLE_EQ(conf::PellSettings::uiScale, 1);
    EXPECT_FALSE(conf::PellSettings::cache);
    EXPECT_FALSE(debug::Console::instance().initialised());
    EXPECT_FALSE(debug::Console::instance().enabled());
    EXPECT_EQ(analytics::Analytics::instance().numTrackers(), 0u);
    EXPECT_FALSE(conf::GameConfigDispatcher::instance().hasEventListener(conf::GameConfigEvent::SFX_TOGGLE));
    EXPECT_FALSE(sound::SoundManager::instance().isMuted());
    EXPECT_EQ(debug::TraceLog::mask("s3cr3t-key"), "s3cr3t-key");
    // The ticker is still owned here, so its address cannot have been reused by a new one.
    EXPECT_EQ(&FrameTicker::current() == ticker.get(), false);
    EXPECT_TRUE(utils::ExtendedTimer::runningTimers().empty());
    EXPECT_EQ(utils::Localization::instance().locDepot(), nullptr);
    debug::TraceLog::setSink([](const std::string&) {});
    debug::TraceLog::write("quiet");
    EXPECT_EQ(lines, 0) << "the old sink is gone";
    // Also removes the empty sink set just above, so the next test does not find it.
    SingletonRegistry::resetAll();
}

}  // namespace
}  // namespace tarnwick::core
