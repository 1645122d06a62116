#pragma once
// Threads that run the independent pieces of one job side by side (the analysis tick's
// channel steps and coherence rows, the pieces of a large data block): the calling thread
// hands the pieces over, takes pieces itself while any are left (so a job goes on even
// while a loaded machine is slow to wake the workers) and waits until every one has run,
// so what the job leaves behind is the same as when one thread runs them in turn. Between
// jobs the workers sleep.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
  public:
    // Any thread. Starts `threads` workers; each first runs `started` (when given), on its own.
    explicit WorkerPool(int threads, std::function<void()> started = {});
    // Stops and joins the workers.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One caller at a time. Runs task(i) for every i in [0, count) on the workers and the
    // calling thread, and returns once all have run.
    template <class Task>
    void run(int count, Task& task) {
        runPieces(count, [](void* t, int i) { (*static_cast<Task*>(t))(i); }, &task);
    }
    int threads() const { return static_cast<int>(threads_.size()); }
  private:
    void runPieces(int count, void (*call)(void*, int), void* task);
    void loop();
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    void (*call_)(void*, int) = nullptr;
    void* task_ = nullptr;
    int count_ = 0;     // pieces of the current hand-over
    int next_ = 0;      // the next piece to take
    int finished_ = 0;  // pieces run
    uint64_t handOver_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
