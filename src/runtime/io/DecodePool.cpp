#include "runtime/io/DecodePool.h"

#include <algorithm>
#include <atomic>

namespace rt {

namespace {
std::atomic<bool>& inlineShared() {
    static std::atomic<bool> value{false};
    return value;
}
}  // namespace

DecodePool::DecodePool(int threads) {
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
