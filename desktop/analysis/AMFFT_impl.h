#pragma once
// Engine internals shared by the engine's source files (not a public header).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/faster_way.h"
#include "common/spectral/fft_kernel.h"
#include "platform/foundation/worker_pool.h"

// Store elements are read by other threads while a step publishes: every access is a
// relaxed atomic load or store of the double, so no value is ever torn.
inline double loadRelaxed(const double& v) {
    return std::atomic_ref<double>(const_cast<double&>(v)).load(std::memory_order_relaxed);
}
inline void storeRelaxed(double& v, double value) {
    std::atomic_ref<double>(v).store(value, std::memory_order_relaxed);
}
inline complexDouble loadPair(const complexDouble& e) { return {loadRelaxed(e.x), loadRelaxed(e.y)}; }
inline void storePair(complexDouble& e, double x, double y) {
    storeRelaxed(e.x, x);
    storeRelaxed(e.y, y);
}

// Whole runs of such elements, for the tick's publishing and the coherence rows: `count`
// doubles from `from` into `to`, either of which other threads may be reading or writing
// element by element meanwhile. On x86-64 every aligned eight-byte lane of a vector load or
// store moves whole, so a run copied a vector at a time gives the other side exactly what
// element-wise relaxed accesses give it (never a torn double, no order among elements);
// builds with the thread sanitizer, which cannot see that, copy element by element.
void copyRelaxedRun(double* to, const double* from, size_t count);
#if defined(__SANITIZE_THREAD__)
#define XELO_ELEMENTWISE_RUNS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define XELO_ELEMENTWISE_RUNS 1
#endif
#endif
// `count` doubles at `to` set to 0 the same way.
void clearRelaxedRun(double* to, size_t count);

// Running sums of an averaging ring, so a step adds the entering spectrum and takes
// away the leaving one instead of re-adding every slot. `fresh` re-adds the slots
// written during the current lap; when a lap has covered every slot it replaces
// `sum`, so rounding never builds up beyond one lap.
struct RunningMean {
    std::unique_ptr<double[]> sum{new double[kRingBins]()};
    std::unique_ptr<double[]> fresh{new double[kRingBins]()};
    int count = 0;      // slots `sum` covers; 0 = must be summed again from the ring
    int half = 0;       // bins `sum` covers
    int nextSlot = -1;  // slot a lap in progress expects next
    int lapSlots = 0;   // slots `fresh` holds
};

struct AMFFT::Impl {
    // Store arrays, kSpectrumStoreSize entries each, indexed by StoreType; then the
    // sound complex arrays and the band-query staging arrays.
    std::unique_ptr<complexDouble[]> arrays[kStoreTypeCount];
    std::unique_ptr<complexDouble[]> soundX[2];
    std::unique_ptr<complexDouble[]> staging[4];
    // Highest entry written by a step, per array, so a smaller size clears what a larger
    // one left behind.
    std::atomic<int> used[kStoreTypeCount] = {};
    std::atomic<int> usedSoundX[2] = {};
    // Raises the high-water mark of a store array to `count` entries.
    void touch(int type, int count) {
        int seen = used[type].load(std::memory_order_relaxed);
        while (seen < count && !used[type].compare_exchange_weak(seen, count, std::memory_order_relaxed)) {}
    }

    // Scratch of the EEG steps (main thread) and of the sound steps.
    struct Scratch {
        fftkernel::AlignedDoubles work = fftkernel::alignedDoubles(kMaxFFTPoints);    // packed transform
        fftkernel::AlignedDoubles staged = fftkernel::alignedDoubles(kMaxFFTPoints);  // its input
        std::unique_ptr<complexDouble[]> mags{new complexDouble[kMaxFFTPoints / 2]()};
        std::unique_ptr<int32_t[]> samples{new int32_t[kMaxFFTPoints]()};  // record samples
    };
    // channel[c]: the step of channel c (a large tick runs the four side by side);
    // channel[0] also serves the EEG entries outside the tick.
    Scratch channel[4], sound;
    std::unique_ptr<platform::WorkerPool> workers;  // guarded by eegMutex
    // Large ticks: 0 on the workers, 1 all on the calling thread (guarded by eegMutex). The
    // workers must be a fifth faster: what they leave behind sits in other cores' caches, so
    // the main thread's readers of the spectra and rows pay for it after the tick, and a
    // worker still running competes with it for a core.
    FasterWay tickPlacement{32, 1.25};
    std::atomic<uint64_t> ticksAlone{0};  // large ticks that chose the calling thread

    // The six coherence rows a large tick makes on its workers while a reader wants them
    // (coherenceRow asked within the last second): row p is coherenceRow(p, divisor, 0,
    // half) of the spectra the tick published, valid while `stamp` equals storeVersion
    // and the coherence level is unchanged. Elements are relaxed atomics, as the store's.
    struct CoherenceRows {
        std::unique_ptr<double[]> row[6];
        std::atomic<uint64_t> stamp{0};
        std::atomic<int> half{0};
        std::atomic<double> divisor{0.0}, level{0.0};
        std::atomic<uint64_t> wantedUntil{0};  // tick count
        CoherenceRows() {
            for (auto& r : row) r.reset(new double[kRingBins]());
        }
    };
    CoherenceRows coherenceRows;
    // Counts every change of the complex spectra (a tick, a direct write, a reset).
    std::atomic<uint64_t> storeVersion{1};
    std::atomic<uint64_t> ticks{0};
    void spectraChanged() { storeVersion.fetch_add(1, std::memory_order_relaxed); }

    // Averaging sums of CH1..CH4, then the left and right sound inputs.
    RunningMean means[6];
    std::mutex eegMutex;
    std::mutex soundMutex;

    Impl() {
        for (auto& a : arrays) a.reset(new complexDouble[kSpectrumStoreSize]());
        for (auto& a : soundX) a.reset(new complexDouble[kSpectrumStoreSize]());
        for (auto& a : staging) a.reset(new complexDouble[kSpectrumStoreSize]());
    }

    complexDouble* array(int type) {
        if (type >= 0 && type < kStoreTypeCount) return arrays[type].get();
        return nullptr;
    }
};
