#pragma once
// Times our code and a reference alternately inside one benchmark, so both see the same
// machine load, and reports the median of the pairwise ratios ours / reference.
//
// Each benchmark iteration runs `ours` then every reference `reps` times; the iteration's
// own time is ours (manual time), and one counter per reference holds the median ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sidebyside {

struct Reference {
    std::string counter;  // e.g. "x_fftw_estimate"
    std::function<void()> run;
};

inline double timeOf(const std::function<void()>& f, int reps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
}

// Call inside a benchmark registered with ->UseManualTime(). `reps` repetitions make one
// timed sample long enough for the clock (aim at tens of microseconds per sample).
inline void run(benchmark::State& state, const std::function<void()>& ours,
                const std::vector<Reference>& refs, int reps = 1) {
    std::vector<std::vector<double>> ratios(refs.size());
    std::vector<double> oursTimes, refTimes0;
    ours();
    for (const auto& r : refs) r.run();  // warm caches and lazily built tables
    for (auto _ : state) {
        const double t = timeOf(ours, reps);
        state.SetIterationTime(t);
        oursTimes.push_back(t);
        for (size_t i = 0; i < refs.size(); ++i) {
            const double tr = timeOf(refs[i].run, reps);
            if (i == 0) refTimes0.push_back(tr);
            if (tr > 0.0) ratios[i].push_back(t / tr);
        }
    }
    for (size_t i = 0; i < refs.size(); ++i) state.counters[refs[i].counter] = median(ratios[i]);
    if (!refs.empty()) state.counters["ref_us"] = median(refTimes0) * 1e6;
    state.counters["ours_us"] = median(oursTimes) * 1e6;
}

// Times one frame per benchmark iteration after `warmUp` untimed frames (one-time set-up,
// caches, lazily built tables) and returns the median frame time in seconds: a goal on a
// frame holds for the steady state, not for the first frame after start.
inline double steadyMedian(benchmark::State& state, const std::function<void()>& frame, int warmUp = 3) {
    for (int i = 0; i < warmUp; ++i) frame();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return median(times);
}

// Wall-clock seconds of the timed parts of a benchmark loop. The library's rate counters
// (kIsRate, SetItemsProcessed) divide by the processor time of the benchmark's thread, which
// leaves out every moment the thread waited or was preempted and so flatters a loaded run:
// every rate and share of a period in bench/ divides by this instead.
class WallClock {
  public:
    void start() { started_ = std::chrono::steady_clock::now(); }
    void stop() { seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(); }
    double seconds() const { return seconds_; }
    // count things done over the seconds timed (0 before anything was timed).
    double perSecond(double count) const { return seconds_ > 0.0 ? count / seconds_ : 0.0; }
    // The mean timed seconds of one of `count` steps over `period` seconds.
    double shareOf(double period, double count) const {
        return count > 0.0 && period > 0.0 ? seconds_ / count / period : 0.0;
    }

  private:
    std::chrono::steady_clock::time_point started_{};
    double seconds_ = 0.0;
};

}  // namespace sidebyside
