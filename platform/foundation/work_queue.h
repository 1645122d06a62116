#pragma once
// A serial queue of work on one thread of its own: tasks run one after another in the
// order they were queued, off the caller's thread. The thread starts with the first
// task and lives until stop(); a task that takes long watches its stop token.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace platform {

class WorkQueue {
  public:
    using Task = std::function<void(std::stop_token)>;

    WorkQueue() = default;
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Any thread but the queue's own. Queues a task behind the others.
    void async(Task task);
    // Any thread but the queue's own: returns once every task queued so far has run.
    void waitIdle();
    // Any thread but the queue's own: asks the running task to stop, drops the waiting
    // ones and joins the thread. A later async starts a new thread.
    void stop();
    // Whether a task runs or waits.
    bool busy() const;

  private:
    void run(std::stop_token token);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool running_ = false;  // a task is being run
    std::jthread thread_;
};

}  // namespace platform
