/*
 * Runs jobs through DecodePool with and without worker threads and expects the same results from
 * both. A pool of 0 threads does the work inside submit, while one with threads needs waitIdle
 * before its futures can be assumed ready. Values and exceptions alike reach the caller through
 * the future.
 */
#include "runtime/io/DecodePool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rt {
namespace {

TEST(DecodePool, InlinePoolFinishesEachJobInsideSubmit) {
    DecodePool pool(0);
    EXPECT_EQ(pool.threads(), 0);
    // The job writes this variable through a reference without a lock, which works because it ends
    // on this thread before submit returns.
    std::thread::id ran;
    auto f = pool.submit([&ran] {
        ran = std::this_thread::get_id();
        return 7;
    });
    EXPECT_TRUE(DecodePool::isReady(f)) << "ready when submit returns";
    EXPECT_EQ(ran, std::this_thread::get_id());
    EXPECT_EQ(f.get(), 7);
    EXPECT_TRUE(DecodePool::shared().threads() == 0) << "test programs run the process's pool inline";
}

// Results, errors and jobs that hand out more work come back the same with threads and without.
TEST(DecodePool, ResultsAndErrorsComeBackThroughTheFutures) {
    for (int threads : {0, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        DecodePool pool(threads);
        std::vector<std::future<int>> squares;
        for (int i = 0; i < 20; ++i) squares.push_back(pool.submit([i] { return i * i; }));
        auto failing = pool.submit([]() -> int { throw std::runtime_error("corrupt pixel stream"); });
        // The job hands back the inner future without waiting on it, so no worker blocks on work
        // queued behind its own job.
        auto nested = pool.submit([&pool] { return pool.submit([] { return std::string("inner"); }); });
        pool.waitIdle();
        for (int i = 0; i < 20; ++i) {
            // Readiness is asked before get(), which leaves the future empty.
            ASSERT_TRUE(DecodePool::isReady(squares[i]));
            EXPECT_EQ(squares[i].get(), i * i);
        }
        try {
            failing.get();
            ADD_FAILURE() << "the job's error should reach its taker";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "corrupt pixel stream");
        }
        auto inner = nested.get();
        pool.waitIdle();
        EXPECT_EQ(inner.get(), "inner");
        EXPECT_FALSE(DecodePool::isReady(std::future<int>())) << "an empty future is never ready";
    }
}

}  // namespace
}  // namespace rt
