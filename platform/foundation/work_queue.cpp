#include "platform/foundation/work_queue.h"

namespace platform {

WorkQueue::~WorkQueue() { stop(); }

void WorkQueue::async(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token token) { run(token); });
    wake_.notify_one();
}

void WorkQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

void WorkQueue::stop() {
    std::jthread thread;
    {
        std::lock_guard lock(mutex_);
        tasks_.clear();
        thread = std::move(thread_);
    }
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
    std::lock_guard lock(mutex_);
    running_ = false;
    idle_.notify_all();
}

bool WorkQueue::busy() const {
    std::lock_guard lock(mutex_);
    return running_ || !tasks_.empty();
}

void WorkQueue::run(std::stop_token token) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!wake_.wait(lock, token, [this] { return !tasks_.empty(); })) break;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task(token);
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
        if (token.stop_requested()) break;
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace platform
