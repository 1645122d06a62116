// The spectral engine.
//
// Sections:
//   [store]    the 22 arrays, element access with relaxed atomic loads and stores
//   [lifecycle] singleton, init and the 0.01 s tick
//   [kernel]   FFTJ / RealFFT / RealFFTobj and the window-table rebuilds
//   [transform] dofftJon and the cuts
//   [channel]  staging and the CH1..CH4 step (averaging, peaks, automatic gain)
//   [sound]    the two sound-input steps and the test sine
//
// Steps work in scratch owned by the engine and publish into the store at the end,
// so readers on other threads see whole values (never a torn double) and a step
// allocates nothing.
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/AMFFT_impl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "desktop/acquisition/position.h"
#include "common/spectral/fft_kernel.h"
#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/peak_rows.h"
#include "desktop/analysis/record_access.h"
#include "desktop/analysis/sound_gain.h"
#include "desktop/analysis/sound_handoff.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace {

// [store] ----------------------------------------------------------------------

inline int clampIndex(int i) { return std::clamp(i, 0, kSpectrumStoreSize - 1); }

// A transform size the store can hold: a power of two in 2..kMaxFFTPoints, else 0.
inline int validPoints(int n) {
    if (n < 2 || n > kMaxFFTPoints || (n & (n - 1)) != 0) return 0;
    return n;
}

constexpr double kGainFactors[9] = {10, 5, 3, 2, 1.5, 1, 0.5, 0.2, 0.1};
inline double channelGain(int step) { return (step >= 0 && step <= 8) ? kGainFactors[step] : 1.0; }


int gainStepOf(int c) {
    switch (c) {
        case 0: return setGain1Number;
        case 1: return setGain2Number;
        case 2: return setGain3Number;
        default: return setGain4Number;
    }
}

std::atomic<double>* dcSlot(int d) {
    switch (d) {
        case 0: return &DCoffsetA;
        case 1: return &DCoffsetB;
        case 2: return &DCoffsetD;
        case 3: return &DCoffsetE;
        default: return nullptr;
    }
}

// Per-channel tables of the step.
struct ChannelRefs {
    double (*ring)[kRingBins];
    double* peakHistory;
    PeakSlot* record;
};
ChannelRefs channelRefs(int c) {
    switch (c) {
        case 0: return {complexDataAav, peakFFTAav, peakFFTA};
        case 1: return {complexDataBav, peakFFTBav, peakFFTB};
        case 2: return {complexDataDav, peakFFTDav, peakFFTD};
        default: return {complexDataEav, peakFFTEav, peakFFTE};
    }
}

// Mains cut of the sound steps: bin ranges by ACcutAJX and fftpSound (8192, 16384, 32768).
struct BinRange {
    int lo, hi;  // inclusive; lo > hi = none
};
struct SoundCutRow {
    int code;
    BinRange bins[3][2];  // per size: up to two ranges
};
constexpr SoundCutRow kSoundMainsCuts[] = {
    {50, {{{9, 10}, {1, 0}}, {{18, 19}, {1, 0}}, {{37, 38}, {1, 0}}}},
    {51, {{{9, 10}, {1, 0}}, {{18, 20}, {1, 0}}, {{37, 40}, {1, 0}}}},
    {52, {{{8, 11}, {1, 0}}, {{17, 21}, {1, 0}}, {{36, 41}, {1, 0}}}},
    {60, {{{11, 12}, {1, 0}}, {{23, 24}, {1, 0}}, {{45, 45}, {47, 47}}}},
    {61, {{{11, 12}, {1, 0}}, {{22, 25}, {1, 0}}, {{44, 45}, {47, 48}}}},
    {62, {{{10, 13}, {1, 0}}, {{20, 27}, {1, 0}}, {{42, 45}, {47, 50}}}},
};
static_assert(std::size(kSoundMainsCuts) == 6);
static_assert(sizeof(complexDouble) == 2 * sizeof(double), "store pairs double as packed spectra");

// Low-frequency gains of the sound steps: bins per size (8192, 16384, 32768).
struct LowGainRow {
    float* gain;
    BinRange bins[3];
};
const LowGainRow kLowFrequencyGains[] = {
    {&setRecordingC1SliderX, {{1, 0}, {1, 0}, {1, 1}}},
    {&setRecordingC2SliderX, {{1, 0}, {1, 1}, {1, 0}}},
    {&setRecordingC3SliderX, {{1, 0}, {1, 0}, {2, 2}}},
    {&setRecordingC4SliderX, {{1, 0}, {1, 0}, {3, 3}}},
    {&setRecordingC5SliderX, {{1, 1}, {2, 2}, {4, 4}}},
    {&setRecordingC8SliderX, {{1, 0}, {3, 3}, {5, 6}}},
    {&setRecordingC10SliderX, {{2, 2}, {4, 5}, {7, 10}}},
    {&setRecordingC20SliderX, {{3, 4}, {6, 9}, {11, 19}}},
    {&setRecordingC30SliderX, {{5, 6}, {10, 12}, {20, 24}}},
};
static_assert(std::size(kLowFrequencyGains) == 9);

inline int soundSizeRow(int n) {
    switch (n) {
        case 8192: return 0;
        case 16384: return 1;
        case 32768: return 2;
        default: return -1;
    }
}

}  // namespace

// Runs of store elements a vector at a time where that is known to keep every double whole
// (XELO_ELEMENTWISE_RUNS: not under the thread sanitizer).
#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
namespace {
__attribute__((target("avx"))) void copyRunAvx(double* to, const double* from, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256d a = _mm256_loadu_pd(from + i), b = _mm256_loadu_pd(from + i + 4);
        _mm256_storeu_pd(to + i, a);
        _mm256_storeu_pd(to + i + 4, b);
    }
    for (; i < count; ++i) storeRelaxed(to[i], loadRelaxed(from[i]));
}
__attribute__((target("avx"))) void clearRunAvx(double* to, size_t count) {
    size_t i = 0;
    const __m256d zero = _mm256_setzero_pd();
    for (; i + 4 <= count; i += 4) _mm256_storeu_pd(to + i, zero);
    for (; i < count; ++i) storeRelaxed(to[i], 0.0);
}
const bool kRunsAvx = __builtin_cpu_supports("avx");
}  // namespace
#endif

void copyRelaxedRun(double* to, const double* from, size_t count) {
#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
    if (kRunsAvx) {
        copyRunAvx(to, from, count);
        return;
    }
#endif
    for (size_t i = 0; i < count; ++i) storeRelaxed(to[i], loadRelaxed(from[i]));
}

void clearRelaxedRun(double* to, size_t count) {
#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
    if (kRunsAvx) {
        clearRunAvx(to, count);
        return;
    }
#endif
    for (size_t i = 0; i < count; ++i) storeRelaxed(to[i], 0.0);
}

// [lifecycle] ------------------------------------------------------------------

namespace {
constexpr int kMagnitudeType[4] = {kStoreA, kStoreB, kStoreD, kStoreE};
constexpr int kComplexType[4] = {kStoreAX, kStoreBX, kStoreDX, kStoreEX};
}  // namespace

AMFFT::AMFFT() : impl_(std::make_unique<Impl>()) { fftkernel::prepare(); }
AMFFT::~AMFFT() = default;

AMFFT& AMFFT::sharedAMFFT() {
    // Never destroyed: worker threads may still read it during exit.
    static AMFFT* engine = [] {
        auto* e = new AMFFT();
        e->init();
        return e;
    }();
    return *engine;
}

AMFFT& AMFFT::init() {
    if (firstTimeRunFFT != 0) {
        timer_ = platform::RunLoop::main().scheduleTimer(
            0.01, true, [this](platform::Timer& t) { timerUpdate(&t); },
            platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode);
        firstTimeRunFFT = 0;
        // New samples, or a jump, wake the resting tick.
        position::followPosition([timer = std::weak_ptr<platform::Timer>(timer_)] {
            if (auto t = timer.lock()) t->resume();
        });
        platform::logText("init FFT\n");
        // Large transforms run the channels side by side; a machine with few cores keeps
        // them on the main thread.
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        if (cores >= 4) setTickWorkers(std::min(cores - 2, 6));
    }
    return *this;
}

void AMFFT::timerUpdate(platform::Timer* timer) {
    if (tick(true) && timer) timer->rest();
}

bool AMFFT::tick(bool onWorkers) {
    const int position = analysisinput::currentPloop();
    const int n = validPoints(fftp);
    if (n == 0) return true;
    const int selection = calculationSelectX;
    const bool counting = (selection == 1 && AverageTime > 0) || (selection == 2 && AutoGain > 0);
    std::lock_guard lock(impl_->eegMutex);
    const uint64_t tick = impl_->ticks.fetch_add(1, std::memory_order_relaxed) + 1;
    impl_->spectraChanged();
    const bool rows =
        n >= kParallelTickPoints && tick < impl_->coherenceRows.wantedUntil.load(std::memory_order_relaxed);
    // Waking the workers costs the main thread more than it saves when the other cores are
    // busy: both ways are timed as they run and the faster one is taken (the results are
    // the same).
    platform::WorkerPool* workers = onWorkers && n >= kParallelTickPoints ? impl_->workers.get() : nullptr;
    FasterWay& placement = impl_->tickPlacement;
    int way = 0;
    if (workers) {
        placement.forget(static_cast<uint64_t>(n) * 2 + (rows ? 1 : 0) + (static_cast<uint64_t>(workers->threads()) << 32));
        way = placement.next();
        if (way == 1) workers = nullptr;
    }
    const auto started = std::chrono::steady_clock::now();
    if (workers) {
        auto step = [&](int c) { channelStepLocked(c, n, position, 0, 0, c, true); };
        workers->run(4, step);
    } else {
        // One after another, the channels share the first one's scratch (and its transform,
        // unless this tick's coherence rows read the four): at the large sizes four sets of
        // it are more than the core's cache holds, and the one set stays in it from one
        // channel to the next.
        for (int c = 0; c < 4; ++c) channelStepLocked(c, n, position, 0, 0, 0, rows);
    }
    if (rows) makeCoherenceRows(n, workers);
    if (onWorkers && impl_->workers && n >= kParallelTickPoints)
        placement.record(way, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (way == 1 && impl_->workers) impl_->ticksAlone.fetch_add(1, std::memory_order_relaxed);
    return !rows && !counting;
}

uint64_t AMFFT::largeTicksOnCallingThread() const { return impl_->ticksAlone.load(std::memory_order_relaxed); }

void AMFFT::setTickWorkers(int threads) {
    std::lock_guard lock(impl_->eegMutex);  // no tick runs meanwhile: the old workers are idle
    impl_->workers.reset();
    if (threads > 0) impl_->workers = std::make_unique<platform::WorkerPool>(threads);
}

complexDouble AMFFT::getcomplexDoubleFromBuffer(int type, int samplepoint) const {
    if (type < 0 || type >= kStoreTypeCount) return {};
    return loadPair(impl_->arrays[type][clampIndex(samplepoint)]);
}

void AMFFT::putcomplexDoubleToBuffer(int type, int samplepoint, double inDataX) {
    if (type < 0 || type > kStoreEX) return;
    const int index = clampIndex(samplepoint);
    storePair(impl_->arrays[type][index], inDataX, 0.0);
    impl_->touch(type, index + 1);
    impl_->spectraChanged();
}

const complexDouble* AMFFT::storeArray(int type) const {
    if (type < 0 || type >= kStoreTypeCount) return nullptr;
    return impl_->arrays[type].get();
}

void AMFFT::putSoundStoreForTesting(int type, int samplepoint, double inDataX) {
    if (type != kStoreASound && type != kStoreBSound) return;
    const int index = clampIndex(samplepoint);
    storePair(impl_->arrays[type][index], inDataX, 0.0);
    impl_->touch(type, index + 1);
}

void AMFFT::resetForTesting() {
    std::scoped_lock lock(impl_->eegMutex, impl_->soundMutex);
    for (auto& a : impl_->arrays) std::fill_n(a.get(), kSpectrumStoreSize, complexDouble{});
    for (auto& a : impl_->soundX) std::fill_n(a.get(), kSpectrumStoreSize, complexDouble{});
    for (auto& a : impl_->staging) std::fill_n(a.get(), kSpectrumStoreSize, complexDouble{});
    for (auto& u : impl_->used) u = 0;
    for (auto& u : impl_->usedSoundX) u = 0;
    impl_->spectraChanged();
    impl_->coherenceRows.wantedUntil = 0;
    for (auto* d : {&DCoffsetA, &DCoffsetB, &DCoffsetD, &DCoffsetE, &DCoffsetASound, &DCoffsetBSound})
        *d = 0.0;
    for (PeakSlot* r : {peakFFTA, peakFFTB, peakFFTD, peakFFTE, peakFFTASound, peakFFTBSound}) {
        for (int j = 0; j < 3; ++j) {
            r[j].value = 0.0f;
            r[j].hz = 0.0f;
        }
    }
    for (auto* ring : {complexDataAav, complexDataBav, complexDataDav, complexDataEav, complexDataAavSound,
                       complexDataBavSound}) {
        std::memset(ring, 0, sizeof(double) * kRingSlots * kRingBins);
    }
    for (auto& mean : impl_->means) mean.count = 0;
    for (double* h : {peakFFTAav, peakFFTBav, peakFFTDav, peakFFTEav, peakFFTAavSound, peakFFTBavSound}) {
        std::fill_n(h, kRingSlots, 0.0);
    }
    for (auto& v : avCount) v = 0;
    for (auto& v : avPeakCount) v = 0;
    for (auto& v : avCountSound) v = 0;
    for (auto& v : avPeakCountSound) v = 0;
    peakFrequencyX = 0.0f;
    PPvoltSound = 0.0665f;
    resetPeakRowsForTesting();
}

// [kernel] ---------------------------------------------------------------------

void AMFFT::FFTJ(double* data, int point) {
    if (data == nullptr || point < 2 || (point & (point - 1)) != 0) return;
    fftkernel::complexTransform(data, point);
}

void AMFFT::RealFFT(double* data, int point, int ch) {
    if (data == nullptr || point < 1 || (point & (point - 1)) != 0) return;
    fftkernel::realTransform(data, point);
    if (ch == 0) fftkernel::packedMagnitudes(data, data, point);
}

void AMFFT::RealFFTobj(double* data, double* power, int point, int co) {
    if (data == nullptr || point < 1 || (point & (point - 1)) != 0) return;
    fftkernel::realTransform(data, point);
    if (co == 0 && power != nullptr) fftkernel::packedMagnitudes(data, power, point);
}

void AMFFT::fftinit(int k, char windowType) {
    stratFFTinit = 1;
    // Build aside, then swap: a step that loaded the old table keeps it until it ends.
    std::shared_ptr<const WindowTable> table;
    if (k >= 1 && k <= 16) {
        auto built = windtbl(1 << k, windowType);
        try {
            if (!built.empty()) table = std::make_shared<const WindowTable>(std::move(built));
        } catch (const std::bad_alloc&) {
            table.reset();  // no memory: no table, the readers weigh with 0
        }
    }
    wind.store(std::move(table));
    platform::logText("fftinit\n");
    for (auto& v : avCount) v = 0;
    for (auto& v : avPeakCount) v = 0;
    stratFFTinit = 0;
}

void AMFFT::fftinit2(int k, char windowType) {
    std::shared_ptr<const WindowTable> table;
    if (k >= 1 && k <= 16) {
        auto built = windtbl2(1 << k, windowType);
        try {
            if (!built.empty()) table = std::make_shared<const WindowTable>(std::move(built));
        } catch (const std::bad_alloc&) {
            table.reset();  // no memory: no table, the readers weigh with 0
        }
    }
    wind2.store(std::move(table));
    platform::logText("fftinit2\n");
}

int AMFFT::windReturn(int i) const {
    if (stratFFTinit.load() != 0) return 0;
    const auto table = wind.load();
    if (!table || i < 0 || i >= static_cast<int>(table->size())) return 0;
    return (*table)[static_cast<size_t>(i)];
}

// [transform] ------------------------------------------------------------------

namespace {

// Cuts on entries [0, limit) of the two arrays, w = rate / n.
void applyCuts(complexDouble* m, complexDouble* x, int limit, bool atomicStores, int dcCut, int setDC,
               int acCut, int setACN, int rate, int n) {
    if (rate <= 0 || n <= 0) return;
    const double w = static_cast<double>(rate) / n;
    auto zero = [&](int from, int to) {  // [from, to)
        from = std::max(from, 0);
        to = std::min(to, limit);
        for (int k = from; k < to; ++k) {
            if (atomicStores) {
                storePair(m[k], 0.0, 0.0);
                if (x != m) storePair(x[k], 0.0, 0.0);
            } else {
                m[k] = {};
                x[k] = {};
            }
        }
    };
    static constexpr double kDCFrequency[11] = {0, 0.1, 0.5, 1, 2, 3, 4, 8, 16, 32, 64};
    if (dcCut != 0) {
        if (setDC == 0) {
            zero(0, 1);
        } else if (setDC >= 1 && setDC <= 10) {
            const double q = kDCFrequency[setDC] / w;
            zero(0, q >= static_cast<double>(limit) ? limit : static_cast<int>(q));
        }
    }
    static constexpr double kACLow[8] = {49, 59, 45, 48, 45, 58, 55, 55};
    static constexpr double kACHigh[8] = {51, 61, 65, 52, 55, 62, 65, 70};
    if (acCut != 0 && setACN >= 0 && setACN <= 7) {
        const double lo = kACLow[setACN] / w, hi = kACHigh[setACN] / w;
        if (lo < limit) zero(static_cast<int>(lo), hi >= limit ? limit : static_cast<int>(hi));
    }
}

// Magnitudes (or their log) of the packed spectrum of n values in work, into mags.
void magnitudesOf(const double* work, complexDouble* mags, int n, int logPower) {
    const int half = n / 2;
    fftkernel::packedMagnitudes(work, reinterpret_cast<double*>(mags), half);
    if (logPower != 0) {
        for (int k = 0; k < half; ++k) {
            const double mag = mags[k].x;
            mags[k].x = mag < 0.1 ? 0.0 : 10.0 * (std::log10(mag) + 1.0);
        }
    }
}

#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
// One pass over the packed spectrum of 2 * half values in work (half a multiple of 4): the
// magnitudes packedMagnitudes makes of it (the same operations, so the same bits) into
// mags, the spectrum into `spectrum` and, unless null, the magnitudes into `magnitudes`.
// Those two are readers' arrays that the tick itself does not read again: at the large
// sizes they are more than the core's cache holds beside the tick's own arrays, so they are
// written past the cache (whole 16-byte pairs, as a relaxed pair store leaves them) and the
// fence orders those writes before whatever publishes them.
constexpr int kStreamedHalf = 8192;
__attribute__((target("avx2"), always_inline)) inline void putPairs(double* to, __m256d v, bool past) {
    if (past) {
        _mm_stream_pd(to, _mm256_castpd256_pd128(v));
        _mm_stream_pd(to + 2, _mm256_extractf128_pd(v, 1));
    } else {
        _mm256_storeu_pd(to, v);
    }
}
__attribute__((target("avx2"))) void spectraAvx2(const double* work, complexDouble* mags, int half,
                                                 double* spectrum, double* magnitudes) {
    const __m256d inverse = _mm256_set1_pd(1.0 / (2.0 * half));
    const __m256d zero = _mm256_setzero_pd();
    double* m = &mags[0].x;
    const bool pairsAligned = reinterpret_cast<uintptr_t>(spectrum) % 16 == 0 &&
                              reinterpret_cast<uintptr_t>(magnitudes) % 16 == 0;
    const bool past = pairsAligned && half >= kStreamedHalf;
    for (int k = 0; k < half; k += 4) {
        const __m256d v0 = _mm256_loadu_pd(work + 2 * k), v1 = _mm256_loadu_pd(work + 2 * k + 4);
        putPairs(spectrum + 2 * k, v0, past);
        putPairs(spectrum + 2 * k + 4, v1, past);
        // re^2 + im^2 of bins k, k + 2, k + 1, k + 3
        const __m256d sum = _mm256_hadd_pd(_mm256_mul_pd(v0, v0), _mm256_mul_pd(v1, v1));
        const __m256d mag = _mm256_mul_pd(_mm256_sqrt_pd(sum), inverse);
        const __m256d low = _mm256_unpacklo_pd(mag, zero), high = _mm256_unpackhi_pd(mag, zero);
        _mm256_storeu_pd(m + 2 * k, low);
        _mm256_storeu_pd(m + 2 * k + 4, high);
        if (magnitudes != nullptr) {
            putPairs(magnitudes + 2 * k, low, past);
            putPairs(magnitudes + 2 * k + 4, high, past);
        }
    }
    if (past) _mm_sfence();
}
const bool kSpectraAvx2 = __builtin_cpu_supports("avx2");
#endif

// Packed transform of n staged values in work, magnitudes (or their log) into mags.
void transformScratch(double* work, complexDouble* mags, int n, int logPower) {
    fftkernel::realTransform(work, n / 2);
    magnitudesOf(work, mags, n, logPower);
}

}  // namespace

void AMFFT::ACDCfilter(complexDouble* inData, complexDouble* inData2, int dcCut, int setDC, int acCut,
                       int setACN, int sampleS, int fft) {
    if (inData == nullptr || inData2 == nullptr || fft <= 0) return;
    applyCuts(inData, inData2, std::min(fft, kSpectrumStoreSize), true, dcCut, setDC, acCut, setACN, sampleS,
              fft);
    impl_->spectraChanged();
}

double transformBlock(complexDouble* m, complexDouble* x, int co, int fftP, int sampleSpeed, int logPower,
                      double* work, complexDouble* mags) {
    const int n = validPoints(fftP);
    if (m == nullptr || x == nullptr || work == nullptr || mags == nullptr || n == 0) return 0.0;
    for (int i = 0; i < n; ++i) work[i] = scalerX * loadRelaxed(m[i].x);
    const int half = n / 2;
    double dc = 0.0;
    if (co == 0) {
        transformScratch(work, mags, n, logPower);
        for (int k = 0; k < half; ++k) storePair(m[k], mags[k].x, 0.0);
        dc = mags[0].x;
        for (int k = 0; k < half; ++k) storePair(x[k], work[2 * k], work[2 * k + 1]);
    } else {
        fftkernel::realTransform(work, half);
        for (int k = 0; k < half; ++k) storePair(x[k], work[2 * k], work[2 * k + 1]);
    }
    // The upper half carries no spectrum.
    for (int k = half; k < n; ++k) {
        storePair(x[k], 0.0, 0.0);
        if (co == 0) storePair(m[k], 0.0, 0.0);
    }
    applyCuts(m, x, std::min(n, kSpectrumStoreSize), true, DCcutONed, setDCNumber, ACcutONed, setACNumber,
              sampleSpeed, n);
    return dc;
}

void AMFFT::dofftJon(complexDouble* m, complexDouble* x, int co, int ch, int fftP, int sampleSpeed,
                     int logPower) {
    if (validPoints(fftP) == 0) return;
    // Runs outside the tick (tests, callers of the engine's own arrays): its own scratch
    // under the EEG lock.
    std::lock_guard lock(impl_->eegMutex);
    const double dc = transformBlock(m, x, co, fftP, sampleSpeed, logPower, impl_->channel[0].work.get(),
                                     impl_->channel[0].mags.get());
    impl_->spectraChanged();
    if (co != 0 || m == nullptr || x == nullptr) return;
    if (auto* slot = dcSlot(ch)) *slot = dc;
}

void AMFFT::doCoherence(int c) {
    if (c < 0 || c > 3) return;
    complexDouble* x = impl_->arrays[kComplexType[c]].get();
    dofftJon(x, x, 1, c, fftp, analysisinput::sampleSpeed(), LOGpowerONed);
}

// [channel] --------------------------------------------------------------------

namespace {

#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
// out[i] = scale * (imulD(samples[i], weights[i]) * g) for i < count, four at a time with
// the same operations in the same order (dividing by 32,768 and multiplying by 2^-15 give
// the same correctly rounded value), so every value is the plain loop's to the bit.
__attribute__((target("avx2"))) void weighAvx2(const int32_t* samples, const int32_t* weights, double* out,
                                               int count, double g, double scale) {
    const __m256d G = _mm256_set1_pd(g), S = _mm256_set1_pd(scale), inverse = _mm256_set1_pd(1.0 / 32768.0);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d s = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i)));
        const __m256d w = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i)));
        _mm256_storeu_pd(out + i, _mm256_mul_pd(S, _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(s, w), inverse), G)));
    }
    for (; i < count; ++i) out[i] = scale * (imulD(acquisition::loadSample(samples + i), weights[i]) * g);
}
const bool kWeighAvx2 = __builtin_cpu_supports("avx2");
#endif

// Stages the windowed, amplified samples of channel c ending before position into work,
// multiplied by `scale` (samples: scratch for the raw record block).
void stageChannel(double* work, int32_t* samples, int c, int position, int n, const WindowTable* table,
                  double scale = 1.0) {
    const double g = channelGain(gainStepOf(c)) / 4.0;
    int start = position - n;
    if (start < 0) start = 0;
    const int tableSize = table != nullptr ? static_cast<int>(table->size()) : 0;
    if (analysisinput::stagingStopped() || tableSize == 0) {
        std::fill_n(work, n, 0.0);
        return;
    }
    AMSerialPort::BufferHold hold;
    // Inside the recording the samples are read in place; near its ends they are
    // copied with the index clamped.
    const int32_t* record = analysisinput::recordSpan(c + 1, start, n);
    const int sign = analysisinput::recordSign(c + 1);
    if (record == nullptr || sign != 1) {
        analysisinput::readRecordBlock(c + 1, start, n, samples);
        record = samples;
    }
    const int32_t* w = table->data();
    const int weighed = std::min(n, tableSize);
#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
    // Eight samples a vector load, each lane a whole sample as a relaxed load takes it.
    if (kWeighAvx2) {
        weighAvx2(record, w, work, weighed, g, scale);
        for (int i = weighed; i < n; ++i) work[i] = 0.0;
        return;
    }
#endif
    // In place the reader thread may be storing into the span: the samples are loaded one
    // by one (relaxed) into a block, and the block weighed a vector at a time.
    constexpr int kBlock = 512;
    int32_t block[kBlock];
    for (int from = 0; from < weighed; from += kBlock) {
        const int count = std::min(kBlock, weighed - from);
        for (int i = 0; i < count; ++i) block[i] = acquisition::loadSample(record + from + i);
        double* out = work + from;
        const int32_t* weights = w + from;
        for (int i = 0; i < count; ++i) out[i] = scale * (imulD(block[i], weights[i]) * g);
    }
    // A table of another size (a rebuild racing a size change) weighs with 0 past its end.
    for (int i = weighed; i < n; ++i) work[i] = 0.0;
}

#if defined(__x86_64__)
// Whether none of the eight magnitudes from `mags` (the x of each pair) is above `least`:
// the pairs four vectors at a time, only the x lanes compared.
__attribute__((target("avx"))) bool beatsNoneAvx(const complexDouble* mags, double least) {
    const double* d = &mags[0].x;
    const __m256d l = _mm256_set1_pd(least);
    const __m256d above = _mm256_or_pd(
        _mm256_or_pd(_mm256_cmp_pd(_mm256_loadu_pd(d), l, _CMP_GT_OQ), _mm256_cmp_pd(_mm256_loadu_pd(d + 4), l, _CMP_GT_OQ)),
        _mm256_or_pd(_mm256_cmp_pd(_mm256_loadu_pd(d + 8), l, _CMP_GT_OQ),
                     _mm256_cmp_pd(_mm256_loadu_pd(d + 12), l, _CMP_GT_OQ)));
    return (_mm256_movemask_pd(above) & 0x5) == 0;
}
const bool kScanAvx = __builtin_cpu_supports("avx");
#endif

// The three-slot scan over bins [lo, hi] of mags; returns false for an empty range.
struct PeakScan {
    float value[3] = {0, 0, 0};
    int bin[3] = {0, 0, 0};
};
bool scanPeaks(const complexDouble* mags, int lo, int hi, bool upward, PeakScan& scan) {
    if (lo > hi) return false;
    // The slots hold single-precision values; each magnitude is compared with them.
    float v0 = 0.0f, v1 = 0.0f, v2 = 0.0f;
    int b0 = 0, b1 = 0, b2 = 0;
    auto visit = [&](int k) {
        const double v = mags[k].x;
        if (v > v2 || v > v1 || v > v0) {  // most bins beat none of the three
            if (v > v0) {
                v0 = static_cast<float>(v);
                b0 = k;
            } else if (v > v1) {
                v1 = static_cast<float>(v);
                b1 = k;
            } else {
                v2 = static_cast<float>(v);
                b2 = k;
            }
        }
    };
    // The smallest slot only grows, so a run of bins none of which beats it is passed
    // over whole: most of a spectrum is.
    constexpr int kRun = 8;
    auto beatsNone = [&](int from) {
        const double least = std::min({v0, v1, v2});
#if defined(__x86_64__)
        if (kScanAvx) return beatsNoneAvx(mags + from, least);
#endif
        bool any = false;
        for (int j = 0; j < kRun; ++j) any |= mags[from + j].x > least;
        return !any;
    };
    if (upward) {
        int k = lo;
        for (; k + kRun - 1 <= hi; k += kRun) {
            if (beatsNone(k)) continue;
            for (int j = 0; j < kRun; ++j) visit(k + j);
        }
        for (; k <= hi; ++k) visit(k);
    } else {
        int k = hi;
        for (; k - kRun + 1 >= lo; k -= kRun) {
            if (beatsNone(k - kRun + 1)) continue;
            for (int j = 0; j < kRun; ++j) visit(k - j);
        }
        for (; k >= lo; --k) visit(k);
    }
    scan.value[0] = v0;
    scan.value[1] = v1;
    scan.value[2] = v2;
    scan.bin[0] = b0;
    scan.bin[1] = b1;
    scan.bin[2] = b2;
    return true;
}

// Search range of peak set-up `setup` over a spectrum of `half` bins of width f.
void peakRange(int setup, float f, int half, int& lo, int& hi) {
    lo = 0;
    hi = -1;
    const int mode = UsePeakModeX[setup];
    if (mode == 0 || mode == 2 || mode == 3) {
        lo = 0;
        hi = half - 1;
    } else if (mode == 1 && f > 0.0f) {
        const float qlo = LowFX[setup] / f;
        const float qhi = HighFX[setup] / f;
        // Keep the range inside the spectrum.
        const float top = static_cast<float>(half);
        lo = qlo <= 0.0f ? 0 : (qlo >= top ? half : static_cast<int>(qlo));
        hi = qhi <= 0.0f ? -1 : (qhi >= top ? half : static_cast<int>(qhi)) - 1;
        hi = std::min(hi, half - 1);
    }
}

// Automatic-gain divisor: mean of the first `count` history values (0 -> 0.01).
double autoGainMean(const double* history, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += history[i];
    double a = sum / count;
    if (a == 0.0) a = 0.01;
    return a;
}

// Averages mags into ring slot `slot`, returning the next slot: the mean of slots
// 0..count-1 once mags is stored in `slot`.
int averageSpectrum(complexDouble* mags, double (*ring)[kRingBins], int half, int slot, int count,
                    RunningMean& mean) {
    slot = std::clamp(slot, 0, kRingSlots - 1);
    double* sum = mean.sum.get();
    double* fresh = mean.fresh.get();
    if (mean.count != count || mean.half != half) {
        // A new length or size (or a first step): sum the ring as it stands.
        std::fill_n(sum, half, 0.0);
        for (int s = 0; s < count; ++s) {
            for (int k = 0; k < half; ++k) sum[k] += ring[s][k];
        }
        mean.count = count;
        mean.half = half;
        mean.nextSlot = -1;
    }
    const bool counted = slot < count;
    if (counted && slot != mean.nextSlot) {
        std::fill_n(fresh, half, 0.0);  // the lap starts here
        mean.lapSlots = 0;
    }
    double* row = ring[slot];
    const double inverse = count;
    for (int k = 0; k < half; ++k) {
        const double v = mags[k].x;
        if (counted) {
            sum[k] += v - row[k];
            fresh[k] += v;
        }
        row[k] = v;
        mags[k].x = sum[k] / inverse;
    }
    int next = slot + 1;
    if (next >= count) next = 0;
    if (counted) {
        mean.nextSlot = next;
        if (++mean.lapSlots == count) {
            // Every slot was written this lap: fresh is their exact sum.
            std::swap(mean.sum, mean.fresh);
            std::fill_n(mean.fresh.get(), half, 0.0);
            mean.lapSlots = 0;
        }
    }
    return next;
}

}  // namespace

void AMFFT::getDataToBuffer(int type, int pt, int) {
    if (type >= 4 && type <= 5) {
        // Sound staging is part of the sound step; here it only refreshes the arrays.
        std::lock_guard lock(impl_->soundMutex);
        const int n = validPoints(fftpSound);
        if (n == 0) return;
        complexDouble* m = impl_->arrays[type == 4 ? kStoreASound : kStoreBSound].get();
        complexDouble* x = impl_->soundX[type - 4].get();
        double* work = impl_->sound.work.get();
        stageSound(type - 4, work, n);
        for (int i = 0; i < n; ++i) {
            storePair(m[i], work[i], 0.0);
            storePair(x[i], work[i], 0.0);
        }
        impl_->touch(type == 4 ? kStoreASound : kStoreBSound, n);
        int seen = impl_->usedSoundX[type - 4].load();
        while (seen < n && !impl_->usedSoundX[type - 4].compare_exchange_weak(seen, n)) {}
        return;
    }
    if (type < 0 || type > 3) return;
    const int n = validPoints(fftp);
    if (n == 0) return;
    std::lock_guard lock(impl_->eegMutex);
    double* work = impl_->channel[0].work.get();
    const auto table = stratFFTinit.load() != 0 ? nullptr : wind.load();
    stageChannel(work, impl_->channel[0].samples.get(), type, pt, n, table.get());
    complexDouble* m = impl_->arrays[kMagnitudeType[type]].get();
    complexDouble* x = impl_->arrays[kComplexType[type]].get();
    for (int i = 0; i < n; ++i) {
        storePair(m[i], work[i], 0.0);
        storePair(x[i], work[i], 0.0);
    }
    impl_->touch(kMagnitudeType[type], n);
    impl_->touch(kComplexType[type], n);
    impl_->spectraChanged();
}

void AMFFT::getDataToBufferX(int type, int pt) {
    if (type < 0 || type > 3) return;
    const int n = validPoints(fftp);
    if (n == 0) return;
    const double g = channelGain(gainStepOf(type)) / 4.0;
    int start = pt - n;
    if (start < 0) start = 0;
    const bool stopped = analysisinput::stagingStopped();
    complexDouble* out = impl_->staging[type].get();
    AMSerialPort::BufferHold hold;
    for (int i = 0; i < n; ++i) {
        const double v =
            stopped ? 0.0 : imulD(analysisinput::recordSample(type + 1, start + i), windReturn(i)) * g;
        storePair(out[i], v, 0.0);
    }
}

void AMFFT::getAndfftA(int position, int co, int bs) { channelStep(0, position, co, bs); }
void AMFFT::getAndfftB(int position, int co, int bs) { channelStep(1, position, co, bs); }
void AMFFT::getAndfftD(int position, int co, int bs) { channelStep(2, position, co, bs); }
void AMFFT::getAndfftE(int position, int co, int bs) { channelStep(3, position, co, bs); }

void AMFFT::publish(int type, const complexDouble* values, int count) {
    complexDouble* out = impl_->arrays[type].get();
    // One pass over the readers' array, whole pairs a vector at a time (magnitudes come
    // with y = 0, as every writer of a magnitude array leaves it).
    copyRelaxedRun(&out[0].x, &values[0].x, 2 * static_cast<size_t>(count));
    settle(type, count);
}

void AMFFT::settle(int type, int count) {
    const int used = impl_->used[type].load(std::memory_order_relaxed);
    if (used > count) clearRelaxedRun(&impl_->arrays[type][count].x, 2 * static_cast<size_t>(used - count));
    impl_->used[type].store(count, std::memory_order_relaxed);
}

void AMFFT::publishStaged(int type, const double* values, int count) {
    complexDouble* out = impl_->arrays[type].get();
    const int used = impl_->used[type].load(std::memory_order_relaxed);
    for (int k = 0; k < count; ++k) storePair(out[k], values[k], 0.0);
    for (int k = count; k < used; ++k) storePair(out[k], 0.0, 0.0);
    impl_->used[type].store(count, std::memory_order_relaxed);
}

void AMFFT::channelStep(int c, int position, int co, int bs) {
    const int n = validPoints(fftp);
    if (n == 0) return;
    std::lock_guard lock(impl_->eegMutex);
    channelStepLocked(c, n, position, co, bs, c, true);
    impl_->spectraChanged();
}

void AMFFT::channelStepLocked(int c, int n, int position, int co, int bs, int lane, bool keepSpectrum) {
    const int half = n / 2;
    Impl::Scratch& scratch = impl_->channel[lane];
    double* work = impl_->channel[keepSpectrum ? c : lane].work.get();
    complexDouble* mags = scratch.mags.get();
    const auto table = stratFFTinit.load() != 0 ? nullptr : wind.load();
    const int rate = analysisinput::sampleSpeed();
    const int dcOn = DCcutONed, dcIndex = setDCNumber, acOn = ACcutONed, acIndex = setACNumber;
    auto* packed = reinterpret_cast<complexDouble*>(work);

    if (co != 0) {
        // The coherence form leaves the staged input in the magnitude array and only the
        // complex spectrum is transformed.
        stageChannel(work, scratch.samples.get(), c, position, n, table.get());
        publishStaged(kMagnitudeType[c], work, n);
        for (int i = 0; i < n; ++i) work[i] *= scalerX;
        fftkernel::realTransform(work, half);
        applyCuts(packed, packed, half, false, dcOn, dcIndex, acOn, acIndex, rate, n);
        publish(kComplexType[c], packed, half);
        return;
    }

    // Staged already multiplied by scalerX and transformed out of place, the reversal
    // folded into the transform's first pass.
    if (half >= 2) {
        double* staged = scratch.staged.get();
        stageChannel(staged, scratch.samples.get(), c, position, n, table.get(), scalerX);
        fftkernel::realTransformFrom(staged, work, half);
    } else {
        stageChannel(work, scratch.samples.get(), c, position, n, table.get(), scalerX);
        fftkernel::realTransform(work, half);
    }
    const int logPower = LOGpowerONed;
    const int selection = calculationSelectX;
    const int averageTime = AverageTime, autoGain = AutoGain;
    const bool averaging = selection == 1 && averageTime > 0;
    const bool autoGaining = selection == 2 && autoGain > 0;
    bool magnitudesPublished = false;
#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
    if (kSpectraAvx2 && logPower == 0 && half >= 4) {
        // The DC term is bin 0's magnitude before the cuts. A cut bin's magnitude is then
        // the 0 the cut would have left in it, so the cuts go on the spectrum alone, and
        // one pass makes the magnitudes and publishes the spectrum and, when nothing
        // changes them further, the magnitudes.
        *dcSlot(c) = std::sqrt(work[0] * work[0] + work[1] * work[1]) * (1.0 / (2.0 * half));
        applyCuts(packed, packed, half, false, dcOn, dcIndex, acOn, acIndex, rate, n);
        magnitudesPublished = !averaging && !autoGaining;
        spectraAvx2(work, mags, half, &impl_->arrays[kComplexType[c]][0].x,
                    magnitudesPublished ? &impl_->arrays[kMagnitudeType[c]][0].x : nullptr);
        settle(kComplexType[c], half);
        if (magnitudesPublished) settle(kMagnitudeType[c], half);
    } else
#endif
    {
        magnitudesOf(work, mags, n, logPower);
        *dcSlot(c) = mags[0].x;
        applyCuts(mags, packed, half, false, dcOn, dcIndex, acOn, acIndex, rate, n);
        publish(kComplexType[c], packed, half);
    }

    const ChannelRefs refs = channelRefs(c);
    if (averaging) {
        const int count = std::min(averageTime, kRingSlots);
        avCount[c] = averageSpectrum(mags, refs.ring, half, avCount[c], count, impl_->means[c]);
    }

    const int peakSelect = calculatePeakSelectX;
    if (peakSelect == 1 || peakSelect == 2) {
        const float f = static_cast<float>(rate) / static_cast<float>(n);
        int lo = 0, hi = -1;
        peakRange(c, f, half, lo, hi);
        PeakScan scan;
        const bool visited = scanPeaks(mags, lo, hi, peakSelect == 2, scan);
        // CH1 publishes even an empty search; the others keep their last record then.
        if (visited || c == 0) {
            PeakRowGroup groups[3];
            for (int j = 0; j < 3; ++j) {
                const float hz = static_cast<float>(scan.bin[j]) * f;
                refs.record[j].value = scan.value[j];
                refs.record[j].hz = hz;
                groups[j] = {scan.value[j], hz, scan.bin[j], 0, scan.value[j]};
            }
            refs.peakHistory[std::clamp(avPeakCount[c].load(), 0, kRingSlots - 1)] = scan.value[0];
            writeChannelPeakRow(c, groups, bs != 1);
        }
    }

    if (autoGaining) {
        const int count = std::min(autoGain, kRingSlots);
        const double a = autoGainMean(refs.peakHistory, count);
        for (int k = 0; k < half; ++k) mags[k].x = 20.0 * mags[k].x / a;
        int next = std::clamp(avPeakCount[c].load(), 0, kRingSlots - 1) + 1;
        if (next >= count) next = 0;
        avPeakCount[c] = next;
    }
    if (!magnitudesPublished) publish(kMagnitudeType[c], mags, half);
}

// [sound] ----------------------------------------------------------------------

double AMFFT::soundStagingScale() { return 100.0 * static_cast<double>(FFTGainAJ) * 3.05; }

void AMFFT::stageSound(int input, double* work, int n) {
    // The EEG staging's quarter of its gain step, with the sound's 3.05 beside it; the
    // 100 x FFTGainAJ below and the 3.05 make soundStagingScale.
    const double g = soundGainOfStep(setGain1NumberSound) * 3.05 * 0.25;
    // A whole window is there while the flag is 1; the input tap writes the next one
    // only after the flag is cleared, so it is cleared after copying.
    if (startGetFromBuffer.load(std::memory_order_acquire) == 1) {
        const float gainAJ = FFTGainAJ;
        const int count = std::min(n, kSoundBufferSize);
        if (ReversChannelSoundX == 0) {
            for (int i = 0; i < count; ++i) {
                outputBuffer2[i] = outputBuffer[i] * 100.0f * gainAJ;
                outputBuffer2R[i] = outputBufferR[i] * 100.0f * gainAJ;
            }
        } else if (ReversChannelSoundX == 1) {
            for (int i = 0; i < count; ++i) {
                outputBuffer2[i] = outputBufferR[i] * 100.0f * gainAJ;
                outputBuffer2R[i] = outputBuffer[i] * 100.0f * gainAJ;
            }
        }
        if (startSound.load() != 0) startGetFromBuffer.store(0, std::memory_order_release);
    }
    const auto table = wind2.load();
    const int tableSize = table ? static_cast<int>(table->size()) : 0;
    const bool stopped = analysisinput::stagingStopped();
    const float* source = input == 0 ? outputBuffer2 : outputBuffer2R;
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        if (!stopped && i < tableSize) v = imulD2(source[i], (*table)[static_cast<size_t>(i)]) * g;
        work[i] = v;
    }
}

void AMFFT::getAndfftASound(int position, int co, int bs) { soundStep(0, position, co, bs); }
void AMFFT::getAndfftBSound(int position, int co, int bs) { soundStep(1, position, co, bs); }

void AMFFT::soundStep(int input, int, int co, int bs) {
    const int n = validPoints(fftpSound);
    if (n == 0) return;
    const int half = n / 2;
    std::lock_guard lock(impl_->soundMutex);
    double* work = impl_->sound.work.get();
    complexDouble* mags = impl_->sound.mags.get();
    stageSound(input, work, n);
    const int rate = mSampleRateSound;
    for (int i = 0; i < n; ++i) work[i] *= scalerX;
    auto* packed = reinterpret_cast<complexDouble*>(work);
    const int dcOn = DCcutONed, dcIndex = setDCNumber, acOn = ACcutONed, acIndex = setACNumber;

    auto publishComplex = [&] {
        complexDouble* out = impl_->soundX[input].get();
        copyRelaxedRun(&out[0].x, &packed[0].x, 2 * static_cast<size_t>(half));
        const int used = impl_->usedSoundX[input].load(std::memory_order_relaxed);
        if (used > half) clearRelaxedRun(&out[half].x, 2 * static_cast<size_t>(used - half));
        impl_->usedSoundX[input].store(half, std::memory_order_relaxed);
    };
    if (co != 0) {
        fftkernel::realTransform(work, half);
        applyCuts(packed, packed, half, false, dcOn, dcIndex, acOn, acIndex, rate, n);
        publishComplex();
        return;
    }
    transformScratch(work, mags, n, 0);
    (input == 0 ? DCoffsetASound : DCoffsetBSound) = mags[0].x;
    applyCuts(mags, packed, half, false, dcOn, dcIndex, acOn, acIndex, rate, n);
    publishComplex();

    for (int k = 0; k < half; ++k) mags[k].x *= 5.0;
    const int row = soundSizeRow(n);
    if (row >= 0) {
        for (const auto& cut : kSoundMainsCuts) {
            if (cut.code != ACcutAJX) continue;
            for (const auto& r : cut.bins[row]) {
                for (int k = r.lo; k <= r.hi && k < half; ++k) mags[k].x = 0.0;
            }
        }
        if (LowFrequencyAJX != 0) {
            for (const auto& g : kLowFrequencyGains) {
                const BinRange r = g.bins[row];
                for (int k = r.lo; k <= r.hi && k < half; ++k) mags[k].x *= *g.gain;
            }
        }
    }

    const int selection = calculationSelectX;
    double(*ring)[kRingBins] = input == 0 ? complexDataAavSound : complexDataBavSound;
    double* history = input == 0 ? peakFFTAavSound : peakFFTBavSound;
    PeakSlot* record = input == 0 ? peakFFTASound : peakFFTBSound;
    if (selection == 1 && AverageTime > 0) {
        const int count = std::min(AverageTime, kRingSlots);
        avCountSound[input] =
            averageSpectrum(mags, ring, half, avCountSound[input], count, impl_->means[4 + input]);
    }
    const int peakSelect = calculatePeakSelectX;
    if (peakSelect == 1 || peakSelect == 2) {
        const float f = static_cast<float>(rate) / static_cast<float>(n);
        int lo = 0, hi = -1;
        peakRange(0, f, half, lo, hi);
        PeakScan scan;
        scanPeaks(mags, lo, hi, peakSelect == 2, scan);
        PeakRowGroup groups[3];
        for (int j = 0; j < 3; ++j) {
            const float hz = static_cast<float>(scan.bin[j]) * f;
            record[j].value = scan.value[j];
            record[j].hz = hz;
            groups[j] = {scan.value[j], hz, scan.bin[j], 0, scan.value[j]};
        }
        history[std::clamp(avPeakCountSound[input].load(), 0, kRingSlots - 1)] = scan.value[0];
        if (bs != 1) writeSoundPeakRow(input, groups);
    }
    if (selection == 2 && AutoGain > 0) {
        const int count = std::min(AutoGain, kRingSlots);
        const double a = autoGainMean(history, count);
        for (int k = 0; k < half; ++k) mags[k].x = 20.0 * mags[k].x / a;
        int next = std::clamp(avPeakCountSound[input].load(), 0, kRingSlots - 1) + 1;
        if (next >= count) next = 0;
        avPeakCountSound[input] = next;
    }
    publish(input == 0 ? kStoreASound : kStoreBSound, mags, half);
}

void AMFFT::sinwaveSoundTestPower(float level) { PPvoltSound = static_cast<float>(level * 0.1085 / 100); }

void AMFFT::sinwaveSoundTest(float x, int offsetPoint) {
    // The input tap is writing a window right now: the next call writes the sine.
    if (!soundhandoff::claim()) return;
    const int n = std::min(validPoints(fftpSound), kSoundBufferSize);
    int d = 0;
    // A 0 Hz tone is silence with no delay (the delay would divide by zero).
    if (x != 0.0f) {
        const float q = static_cast<float>(mSampleRateSound) / x / 72.0f;
        static constexpr int kPhases[] = {30, 45, 50, 60, 70, 80, 90, 135, 180, 225, 270, 315, 360};
        for (int p : kPhases) {
            if (p == offsetPoint) {
                const float delay = q * static_cast<float>(p / 5);
                d = std::isfinite(delay) && delay < static_cast<float>(n) ? static_cast<int>(delay) : n;
            }
        }
    }
    d = std::clamp(d, 0, n);
    const double volt = PPvoltSound;
    for (int i = 0; i < n; ++i) {
        const float ix = static_cast<float>(i) * x;
        const float s = static_cast<float>(volt * std::sin(ix / 7000.0));
        outputBuffer[i] = outputBufferBar[i] = outputBufferRaw[i] = s;
    }
    const double sign = ReversPolaritySoundX == 1 ? -1.0 : 1.0;
    for (int i = 0; i < d; ++i) outputBufferR[i] = outputBufferBarR[i] = outputBufferRawR[i] = 0.0f;
    for (int i = 0; i < n - d; ++i) {
        const float ix = static_cast<float>(i) * x;
        const float s = static_cast<float>(volt * sign * std::sin(ix / 7000.0));
        outputBufferR[d + i] = outputBufferBarR[d + i] = outputBufferRawR[d + i] = s;
    }
    // The raw copies were written too: the raw-wave windows take the tone as the spectra do.
    startGetFromBuffer.store(1, std::memory_order_release);
    startGetFromBufferRaw.store(1, std::memory_order_release);
    soundhandoff::release();
}
