#include "runtime/services/DeferredCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rt {
namespace {

TEST(DeferredCalls, RunInDueOrderAndNeverInsideTheCallThatPostedThem) {
    DeferredCalls calls;
    std::string seen;
    calls.post([&] { seen += "b"; }, 20);
    calls.post([&] { seen += "a"; }, 10);
    calls.post([&] {
        seen += "0";
        calls.post([&] { seen += "n"; });  // waits for the next advance
    });
    calls.post([&] { seen += "c"; }, 20);
    calls.advance(0);
    EXPECT_EQ(seen, "0");
    calls.advance(25);
    EXPECT_EQ(seen, "0nabc") << "ties run in posting order, after earlier due times";
    EXPECT_EQ(calls.pending(), 0u);
}

TEST(DeferredCalls, CallsOfADestroyedOwnerAreDropped) {
    DeferredCalls calls;
    int runs = 0;
    {
        LifeToken owner;
        calls.post(owner, [&] { ++runs; });
    }
    LifeToken alive;
    calls.post(alive, [&] { runs += 10; });
    // An owner that ended its token (disposed) before the call fell due loses it too.
    LifeToken ended;
    calls.post(ended, [&] { runs += 100; });
    ended.end();
    calls.advance(1);
    EXPECT_EQ(runs, 10);
}

}  // namespace
}  // namespace rt
