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
        DeferredCalls::Lifetime owner;
        calls.post(owner, [&] { ++runs; });
    }
    DeferredCalls::Lifetime alive;
    calls.post(alive, [&] { runs += 10; });
    calls.advance(1);
    EXPECT_EQ(runs, 10);
}

}  // namespace
}  // namespace rt
