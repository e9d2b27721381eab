#include "runtime/io/DecodePool.h"

#include <algorithm>
#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt {

namespace {
std::atomic<bool>& inlineShared() {
    static std::atomic<bool> value{false};
    return value;
}
}  // namespace

DecodePool::DecodePool(int threads) {
#ifdef __GLIBC__
    // Decoded images are made on the pool's threads and freed on the display thread. glibc would
    // raise its threshold for mapping large blocks after the first such free and then keep them in
    // the threads' arenas, where freed images stay resident; a fixed threshold gives every large
    // buffer back to the system when it is freed.
    if (threads > 0) {
        static const bool fixed = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
        (void)fixed;
    }
#endif
    for (int i = 0; i < threads; ++i) _workers.emplace_back([this] { run(); });
}

DecodePool::~DecodePool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    for (auto& worker : _workers) worker.join();
}

DecodePool& DecodePool::shared() {
    static DecodePool pool(
        inlineShared() ? 0 : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4));
    return pool;
}

void DecodePool::useInline(bool inlineJobs) {
    inlineShared() = inlineJobs;
}

void DecodePool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void DecodePool::waitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _running == 0; });
}

void DecodePool::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) return;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        ++_running;
        lock.unlock();
        job();  // a packaged task: exceptions land in its future
        job = nullptr;
        lock.lock();
        --_running;
        if (_jobs.empty() && _running == 0) _idle.notify_all();
    }
}

}  // namespace rt
