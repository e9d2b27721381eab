// The start-up's rules, headless and without a server: the version check, the locale, the content
// base on the desktop profile, the device id and the weekly cohort.
#include "qlm/QLMStageAndroid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>

namespace qlm {
namespace {

// `name` becomes the suffix of the generated test's name, so it must be unique in the list and
// hold only characters GoogleTest accepts there.
struct VersionCase {
    const char* name;
    const char* client;
    const char* server;
    bool passes;
};

class VersionCheck : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionCheck, ComparesComponentsAsNumbers) {
    EXPECT_EQ(QLMStageAndroid::versionPasses(GetParam().client, GetParam().server), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(QLMStageAndroid, VersionCheck,
                         ::testing::Values(VersionCase{"NewerMinor", "1.3.0", "1.2.9", true},
                                           VersionCase{"OlderPatch", "1.2.3", "1.2.4", false},
                                           VersionCase{"NewerMajorShort", "2.0", "1.9.9", true},
                                           VersionCase{"MissingPartIsZero", "1.2", "1.2.0", true},
                                           VersionCase{"TenAfterNine", "1.2.10", "1.2.9", true},
                                           VersionCase{"Equal", "1.4.0", "1.4.0", true},
                                           VersionCase{"OlderMajor", "0.9.9", "1.0.0", false},
                                           VersionCase{"NonNumericIsZero", "1.x.0", "1.1.0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the first language decides, so Spanish followed by Brazilian Portuguese gives English.
// Letter case is ignored, and an empty list or the one-letter "p" falls back to English.
TEST(QLMStageAndroidTest, PortugueseOfAnyRegionGivesBrazilianAndOthersEnglish) {
    struct Row {
        std::vector<std::string> languages;
        const char* locale;
    } rows[] = {{{"pt-PT"}, "pt-br"}, {{"pt"}, "pt-br"}, {{"PT-br"}, "pt-br"}, {{"es-ES", "pt-BR"}, "en-us"},
                {{"en-GB"}, "en-us"}, {{}, "en-us"},     {{"p"}, "en-us"}};
    for (const auto& row : rows) {
        // Calling front() on an empty vector is undefined, hence the separate label for the row
        // without languages.
        SCOPED_TRACE(row.languages.empty() ? std::string("none") : row.languages.front());
        EXPECT_EQ(QLMStageAndroid::localeFor(row.languages), row.locale);
    }
}

// On "pc" the first "android-" turns into "air-" and a later one stays as it is; with "phone" the
// address comes back unchanged.
TEST(QLMStageAndroidTest, OnTheDesktopProfileOnlyTheFirstAndroidPrefixBecomesAir) {
    EXPECT_EQ(QLMStageAndroid::contentBaseFor("http://cdn/android-x/android-y/", "pc"),
              "http://cdn/air-x/android-y/");
    EXPECT_EQ(QLMStageAndroid::contentBaseFor("http://cdn/android-x/", "phone"), "http://cdn/android-x/");
}

TEST(QLMStageAndroidTest, DeviceIdsAreUpperHexInFiveGroupsAndNeverRepeat) {
    std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = QLMStageAndroid::makeDeviceId();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        // insert reports false in `second` when the id is already in the set, which is how a
        // repeat is found.
        EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
    }
}

// Local midnight of a calendar day, in milliseconds.
int64_t localMs(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so January 2014 is stored as 114 and 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // -1 lets mktime work out whether daylight saving applies on that date; a fixed 0 would put
    // summer times an hour off.
    t.tm_isdst = -1;
    // Widened before the multiplication, so the milliseconds are computed in 64 bits whatever the
    // size of time_t.
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

class Cohort : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copies the text, since the pointer from getenv may not survive the setenv below. An
        // empty optional records that TZ was unset, so that TearDown can unset it again.
        _saved = tz ? std::optional<std::string>(tz) : std::nullopt;
        // A zone with daylight saving, so that a week holds a 23-hour day.
        setenv("TZ", "America/New_York", 1);
        // Makes the C library take up the changed TZ at once; TearDown does the same after
        // restoring it.
        tzset();
    }
    void TearDown() override {
        if (_saved)
            setenv("TZ", _saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> _saved;
};

// December 20 lies 17 days before Monday, January 6, so the week count must round down to -3 to
// reach December 16; rounding toward zero would give December 23. The week before March 10 is an
// hour short, so counting in 24-hour days from January would put 00:30 on that Monday into the
// previous week.
TEST_F(Cohort, IsTheMondayOfTheCreationWeekCountedInCalendarDays) {
    struct Row {
        const char* name;
        int64_t created;
        const char* cohort;
    } rows[] = {
        {"sunday night before the second week", localMs(2014, 1, 12, 23, 59), "1/6/2014"},
        {"monday midnight of the second week", localMs(2014, 1, 13), "1/13/2014"},
        {"december before the reference", localMs(2013, 12, 20, 12), "12/16/2013"},
        {"just after a monday midnight following the spring change", localMs(2014, 3, 10, 0, 30),
         "3/10/2014"},
        {"just after a monday midnight following the autumn change", localMs(2014, 11, 3, 0, 10),
         "11/3/2014"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QLMStage::cohortOf(row.created, 0), row.cohort);
    }
}

TEST_F(Cohort, WithoutACreationDateIsTheCurrentWeek) {
    // June 18, 2015 is a Thursday, so the current time leads back to Monday the 15th.
    EXPECT_EQ(QLMStage::cohortOf(std::nullopt, localMs(2015, 6, 18, 10)), "6/15/2015");
}

}  // namespace
}  // namespace qlm
