#pragma once
// The threads a large analysis tick spreads its independent pieces over (the four channel
// steps, then the six coherence rows): the calling thread hands the pieces over and waits
// until every one has run, so what the tick leaves behind is the same as when one thread
// runs them in turn. Between ticks the workers sleep.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TickWorkers {
  public:
    // Any thread. Starts `threads` workers.
    explicit TickWorkers(int threads);
    // Stops and joins the workers.
    ~TickWorkers();
    TickWorkers(const TickWorkers&) = delete;
    TickWorkers& operator=(const TickWorkers&) = delete;

    // One caller at a time. Runs task(i) for every i in [0, count) on the workers and
    // returns once all have run.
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
