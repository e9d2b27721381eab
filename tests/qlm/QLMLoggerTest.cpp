/*
 * Runs the QLMLogger singleton with an injected clock, runtime version, player source and report
 * sender, so that dates and reports are fixed and each report lands in a vector. Logged
 * interactions collect in a capped list, getLogAsString joins them into one report, and
 * sendLogToServer passes that report to the sender. A registry reset empties the list, and the
 * clock is set again after it. The last test turns to the library's GlobalLogger and works without
 * the fixture.
 */
#include "qlm/QLMLogger.h"

#include <gtest/gtest.h>

#include "com/tarnwick/debug/GlobalLogger.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "qlm/QLMConfig.h"
#include "support/FreshState.h"

namespace qlm {
namespace {

// Mon Mar 3 09:05:07 2014, one hour east of UTC.
const QLMLogger::LocalDateTime MARCH_3{2014, 3, 3, 1, 9, 5, 7, 60};

class QLMLoggerTest : public qlmtest::FreshState {
protected:
    // The base's SetUp goes first, so that nothing it resets can take away the functions given to
    // the logger here. The sender captures the fixture, so it may be called only while the fixture
    // lives.
    void SetUp() override {
        FreshState::SetUp();
        log().setClock([] { return MARCH_3; });
        log().setRuntimeVersion("rt 1.0");
        log().setReportSender([this](std::string_view op, const std::string& report) {
            _sent.push_back(std::string(op) + "|" + report);
        });
    }
    // Fetches the instance at each call, so no test keeps a reference across a registry reset.
    static QLMLogger& log() { return QLMLogger::instance(); }
    std::vector<std::string> _sent;
};

// The fourth field is the weekday with Sunday as 0, and the last is the offset from UTC in
// minutes. For -210 the sign covers the whole offset, 3 hours and 30 minutes, giving GMT-0330.
// Times are padded to two digits but the day of the month is not.
TEST_F(QLMLoggerTest, DateInTheStandardLongForm) {
    struct Case {
        QLMLogger::LocalDateTime t;
        const char* text;
    } cases[] = {
        {MARCH_3, "Mon Mar 3 09:05:07 GMT+0100 2014"},
        {{2013, 12, 31, 2, 23, 59, 59, 0}, "Tue Dec 31 23:59:59 GMT+0000 2013"},
        {{2015, 7, 12, 0, 0, 0, 0, -210}, "Sun Jul 12 00:00:00 GMT-0330 2015"},
        {{2016, 1, 1, 5, 12, 30, 1, 330}, "Fri Jan 1 12:30:01 GMT+0530 2016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QLMLogger::formatDate(c.t), c.text);
    }
}

// Reaching 200 entries drops the older 100. Call 200 leaves e101 to e200, call 299 has filled the
// list back up to 199, and call 300 reaches the cap again and leaves e201 to e300.
TEST_F(QLMLoggerTest, InteractionLogKeepsTheNewerHalfAtTheCap) {
    struct Case {
        int calls;
        std::size_t held;
        int first;
    } cases[] = {{1, 1, 1}, {199, 199, 1}, {200, 100, 101}, {299, 199, 101}, {300, 100, 201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        tarnwick::core::SingletonRegistry::resetAll();
        log().setClock([] { return MARCH_3; });
        for (int i = 1; i <= c.calls; ++i) log().logInteraction("e" + std::to_string(i));
        ASSERT_EQ(log().interactions().size(), c.held);
        EXPECT_EQ(log().interactions().front(),
                  "e" + std::to_string(c.first) + ": Mon Mar 3 09:05:07 GMT+0100 2014\n");
        // The two extra characters are the "e" and the colon; with the colon compared, e20 can't
        // pass for e200.
        EXPECT_EQ(log().interactions().back().substr(0, std::to_string(c.calls).size() + 2),
                  "e" + std::to_string(c.calls) + ":");
    }
}

TEST_F(QLMLoggerTest, ReportNamesThePlayerWhenThereIsOne) {
    // An empty interaction is not recorded: the report below starts its entries with "opened
    // shop".
    log().logInteraction("");
    log().logInteraction("opened shop");
    EXPECT_EQ(log().getLogAsString(),
              "<RuntimeVersion: rt 1.0 />opened shop: Mon Mar 3 09:05:07 GMT+0100 2014\n<END>");
    log().setPlayerSource([] { return std::optional<QLMLogger::PlayerTag>({"Ann Lee", "1234"}); });
    EXPECT_EQ(log().getLogAsString(),
              "<Name: Ann Lee SocialId: 1234 /><RuntimeVersion: rt 1.0 />"
              "opened shop: Mon Mar 3 09:05:07 GMT+0100 2014\n<END>");
    // The source is asked again for each report, so a player who is gone drops out of the next
    // one, name tag included.
    log().setPlayerSource([] { return std::nullopt; });
    EXPECT_EQ(log().getLogAsString().rfind("<RuntimeVersion:", 0), 0u);
}

TEST_F(QLMLoggerTest, ReportIsSentOncePerRun) {
    log().logInteraction("[Server Response Fault]: boom");
    log().sendLogToServer();
    log().logInteraction("second fault");
    // Ignored although a new fault came in since the first send: one report per run is the limit,
    // whatever has been logged.
    log().sendLogToServer();
    ASSERT_EQ(_sent.size(), 1u);
    EXPECT_EQ(_sent[0].rfind("clientError|<RuntimeVersion: rt 1.0 />[Server Response Fault]: boom", 0), 0u)
        << _sent[0];
    EXPECT_EQ(log().interactions().size(), 2u) << "later faults are still kept in memory";
    EXPECT_TRUE(tracedLine("Sending log to server!"));
}

TEST_F(QLMLoggerTest, SecondConstructionOnlyLogs) {
    // Makes sure the singleton exists; without it, the local object below could count as the first
    // construction and log nothing.
    log();
    EXPECT_NO_THROW({ QLMLogger second; });
    EXPECT_TRUE(tracedLine("Error: cannot re-instantiate singleton QLMLogger"));
}

TEST_F(QLMLoggerTest, SecretsNeverReachTheReportOrTheDebugLog) {
    // Registered before anything is logged. The mask must then show up on both routes, the report
    // and the debug trace, with the words around the secret kept.
    tarnwick::debug::TraceLog::addSecret("sk-0123456789");
    log().logInteraction("login with key sk-0123456789 failed");
    QLMConfig::traceString("[DatabaseService] session sk-0123456789");
    EXPECT_EQ(log().getLogAsString().find("sk-0123456789"), std::string::npos);
    EXPECT_NE(log().getLogAsString().find("login with key ****** failed"), std::string::npos);
    EXPECT_EQ(traced(), (std::vector<std::string>{"[DatabaseService] session ******"}));
}

TEST(GlobalLogger, LogsThroughTheLibraryTraceAndRefusesASecond) {
    // There is no fixture here, so the test resets the registry itself at both ends. The sink
    // writes to the local `lines`, which is valid only until the test returns.
    tarnwick::core::SingletonRegistry::resetAll();
    std::vector<std::string> lines;
    tarnwick::debug::TraceLog::setSink([&](const std::string& l) { lines.push_back(l); });
    QLMConfig::DEBUG_MODE = false;
    tarnwick::debug::GlobalLogger::instance().log("[HiddenObjectScene : Warning] odd");
    EXPECT_EQ(lines, std::vector<std::string>{"[HiddenObjectScene : Warning] odd"})
        << "the library trace is always on";
    try {
        tarnwick::debug::GlobalLogger second;
        // Reached only if the constructor didn't throw, which the catch below could not notice by
        // itself.
        ADD_FAILURE() << "a second logger was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[Error : GlobalLogger] Can no instantiate singleton GlobalLogger");
    }
    tarnwick::core::SingletonRegistry::resetAll();
}

}  // namespace
}  // namespace qlm
