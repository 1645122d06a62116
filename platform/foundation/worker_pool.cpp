#include "platform/foundation/worker_pool.h"

namespace platform {

WorkerPool::WorkerPool(int threads, std::function<void()> started) {
    threads_.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t)
        threads_.emplace_back([this, started] {
            if (started) started();
            loop();
        });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::runPieces(int count, void (*call)(void*, int), void* task) {
    if (count <= 0) return;
    std::unique_lock lock(mutex_);
    call_ = call;
    task_ = task;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++handOver_;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    while (next_ < count_) {
        const int piece = next_++;
        lock.unlock();
        call(task, piece);
        lock.lock();
        ++finished_;
    }
    done_.wait(lock, [this] { return finished_ == count_; });
    call_ = nullptr;
    task_ = nullptr;
}

void WorkerPool::loop() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || handOver_ != seen; });
        if (stop_) return;
        seen = handOver_;
        while (next_ < count_) {
            const int piece = next_++;
            lock.unlock();
            call_(task_, piece);
            lock.lock();
            if (++finished_ == count_) done_.notify_one();
        }
    }
}

}  // namespace platform
