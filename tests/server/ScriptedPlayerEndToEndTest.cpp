// The scripted player against quillmere-server under its fault schedule. The short form plays a
// fixed seed for a few minutes of game time; the long form (run by hand with
// --gtest_also_run_disabled_tests) plays QLM_SCRIPTED_STEPS steps of seed QLM_SCRIPTED_SEED and
// prints its summary; QLM_SCRIPTED_MINUTES, when set, ends it after that many minutes of real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "ScriptedPlayer.h"

namespace qlmtest {
namespace {

class ScriptedPlayerEndToEnd : public ScriptedPlayer {
protected:
    static int fromEnv(const char* name, int fallback) {
        const char* v = std::getenv(name);
        return v && *v ? std::atoi(v) : fallback;
    }
};

TEST_F(ScriptedPlayerEndToEnd, AShortSessionUnderFaultsLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(play(46, fromEnv("QLM_SCRIPTED_SHORT_STEPS", 40)));
    std::cout << summary.text();
    EXPECT_GT(summary.steps["find objects and close the results"], 0) << "no scene was played";
}

TEST_F(ScriptedPlayerEndToEnd, DISABLED_LongForm) {
    auto seed = static_cast<unsigned>(fromEnv("QLM_SCRIPTED_SEED", 46));
    int minutes = fromEnv("QLM_SCRIPTED_MINUTES", 0);
    int steps = fromEnv("QLM_SCRIPTED_STEPS", minutes > 0 ? 1000000 : 2000);
    ASSERT_NO_FATAL_FAILURE(play(seed, steps, minutes));
    std::cout << "seed " << seed << ", at most " << steps << " steps";
    if (minutes > 0) std::cout << " or " << minutes << " min";
    std::cout << "\n" << summary.text();
}

}  // namespace
}  // namespace qlmtest
