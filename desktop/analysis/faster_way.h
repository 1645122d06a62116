#pragma once
// Chooses, as the program runs, between two ways of doing the same job (the large tick on
// its workers or all on the calling thread). Each way is timed by the caller whenever it
// runs; the one whose recent time is lower runs, and the other is tried again now and then,
// so a change of load (other programs taking the cores the workers would need, or leaving
// them) moves the choice either way within a few dozen runs. One thread at a time.
#include <algorithm>
#include <cstdint>

class FasterWay {
  public:
    // Tries the way not chosen once every `retryEvery` runs (at least 2). Way 0's times count
    // `firstCost` times over (at least 1) where it carries costs its own time does not show.
    explicit FasterWay(int retryEvery = 32, double firstCost = 1.0)
        : retryEvery_(retryEvery < 2 ? 2 : retryEvery), firstCost_(firstCost > 1.0 ? firstCost : 1.0) {}

    // The way to run now, 0 or 1: each one first, then the faster, then now and then the other.
    int next() {
        if (mean_[0] < 0) return 0;
        if (mean_[1] < 0) return 1;
        const int faster = mean_[1] < mean_[0] * firstCost_ ? 1 : 0;
        return ++runs_ % retryEvery_ == 0 ? 1 - faster : faster;
    }
    // The seconds on the wall the way just took.
    void record(int way, double seconds) {
        if (way < 0 || way > 1 || !(seconds >= 0)) return;
        Recent& r = recent_[way];
        r.seconds[r.next] = seconds;
        r.next = (r.next + 1) % kKept;
        r.count = std::min(r.count + 1, kKept);
        // The median of the last few runs: one run the machine held up does not move it.
        double sorted[kKept];
        for (int i = 0; i < r.count; ++i) {
            int at = i;
            for (; at > 0 && sorted[at - 1] > r.seconds[i]; --at) sorted[at] = sorted[at - 1];
            sorted[at] = r.seconds[i];
        }
        mean_[way] = r.count % 2 ? sorted[r.count / 2] : 0.5 * (sorted[r.count / 2 - 1] + sorted[r.count / 2]);
    }
    // The job changed (another size, other pieces): both ways are timed anew.
    void forget(uint64_t job) {
        if (job == job_) return;
        job_ = job;
        mean_[0] = mean_[1] = -1;
        recent_[0] = recent_[1] = Recent{};
        runs_ = 0;
    }
    // The way's typical time of late in seconds, or -1 before it ran.
    double mean(int way) const { return way == 0 || way == 1 ? mean_[way] : -1; }

  private:
    static constexpr int kKept = 5;
    struct Recent {
        double seconds[kKept] = {};
        int count = 0, next = 0;
    };
    Recent recent_[2];
    double mean_[2] = {-1, -1};  // the median of recent_
    uint64_t runs_ = 0;
    uint64_t job_ = 0;
    int retryEvery_;
    double firstCost_;
};
