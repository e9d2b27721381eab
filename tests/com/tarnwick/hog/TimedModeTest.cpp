// The timed mode as far as the engine builds it: the two-character clock and the countdown that
// ends only the play clock.
#include "com/tarnwick/hog/TimedMode.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "runtime/display/TextField.h"
#include "support/FreshState.h"
#include "support/HogFakes.h"

namespace tarnwick::hog {
namespace {

class TimedModeTest : public qlmtest::FreshState {};

TEST_F(TimedModeTest, ClockShowsSecondsUnderAMinuteAndMinutesAndSecondsFromOne) {
    // Minutes appear only from 60 up: 125 is 2 * 60 + 5 and gives "2:05", while 59 stays bare.
    // Seconds are padded to two digits in both forms, and a negative count shows as zero.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{125, "2:05"}, {600, "10:00"}, {60, "1:00"}, {59, "59"},
                 {45, "45"},    {7, "07"},      {0, "00"},    {-3, "00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimedMode::clockText(c.seconds), c.text);
    }
}

TEST_F(TimedModeTest, CountdownTicksTheTextAndEndsOnlyThePlayClock) {
    // The mode gets the clock's address and its scene gets the view's, so both are declared before
    // the mode and destroyed after it.
    core::ManualFrameTicker clock;
    qlmtest::FakeSceneView view;
    pugi::xml_document doc;
    doc.load_string(qlmtest::itemsXml({"A|ho_a"}).c_str());
    auto text = std::make_shared<rt::TextField>(100, 50, "");
    TimedMode mode(std::make_unique<HiddenObjectScene>("s", doc.document_element(), &view), 3, text, nullptr,
                   &clock);
    mode.start();
    clock.advance(1000);
    EXPECT_EQ(text->text(), "02");
    clock.advance(2000);
    EXPECT_EQ(text->text(), "00");
    // Read once the three seconds are used up (1000 + 2000 ms), so five more seconds on the same
    // clock must leave the count as it is.
    int seconds = mode.bonusTimer()->currentCount();
    clock.advance(5000);
    EXPECT_EQ(mode.bonusTimer()->currentCount(), seconds) << "the play clock stopped with the countdown";
}

}  // namespace
}  // namespace tarnwick::hog
