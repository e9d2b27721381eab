#pragma once

// A small pool of threads for pure decoding work (images, archives): a job gets its inputs by value,
// touches nothing else (no display list, events, timers or game state) and hands back its result
// through a future, which the frame loop polls and takes over. A job that throws hands the exception
// to whoever takes its result. Jobs start in the order they were submitted; a job may submit more.
//
// A pool of zero threads runs each job inside `submit`, so its future is ready when `submit`
// returns: tests run the process's pool that way (`useInline`) and stay deterministic.
//
// The destructor lets the running jobs finish and drops the queued ones (their futures then hold a
// broken promise).

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace rt {

class DecodePool {
public:
    // `threads` 0 runs every job inline.
    explicit DecodePool(int threads);
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // The process's pool: a few threads (one fewer than the cores, at most four), or none once
    // `useInline(true)` was called before its first use.
    static DecodePool& shared();
    static void useInline(bool inlineJobs);

    int threads() const { return static_cast<int>(_workers.size()); }

    template <class F>
    auto submit(F work) -> std::future<std::invoke_result_t<F>> {
        using T = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        if (_workers.empty()) {
            (*task)();
        } else {
            enqueue([task] { (*task)(); });
        }
        return result;
    }

    // Blocks until no job is queued or running (for tests and shutdown paths).
    void waitIdle();

    template <class T>
    static bool isReady(const std::future<T>& f) {
        return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    void enqueue(std::function<void()> job);
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    int _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace rt
