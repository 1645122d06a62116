// Coherence of channel pairs: the positive real part of the normalised cross spectrum
// per bin, 0..100, and the band query over it.
#include <algorithm>
#include <cmath>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/AMFFT_impl.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/hooks.h"

namespace {

// One bin of X against Y with divisor e. The first half counts when the imaginary part
// of X conj(Y) is <= 0, the second when it is >= 0, each above its own threshold.
double binCoherence(complexDouble X, complexDouble Y, double e, double firstThreshold,
                    double secondThreshold) {
    if (e == 0.0 || !std::isfinite(e)) return 0.0;
    // Every product is formed as a * (b / e) / e.
    const double xx = X.x / e, xy = X.y / e;
    const double re = Y.x * xx / e + Y.y * xy / e;
    // g = sqrt(re) is 0 unless re > 0, and then neither half can count.
    if (!(re > 0.0)) return 0.0;
    const double yy = Y.y / e, yx = Y.x / e;
    const double a = Y.x * xy / e;  // Y.x X.y
    const double b = X.x * yy / e;  // X.x Y.y
    const double im = a - b;
    const double im2 = b - a;
    const double den = std::sqrt((Y.y * yy / e + Y.x * yx / e) * (X.x * xx / e + X.y * xy / e));
    const double g = std::sqrt(re);
    // p = sqrt(im) and q = sqrt(im2) are non-zero exactly when im > 0 (im2 > 0); a
    // half counts only when its root is 0, so p^2 + g^2 is g^2 there.
    double t1 = 0.0, t2 = 0.0;
    if (!(im > 0.0) && den > firstThreshold) t1 = std::min(std::fabs(100.0 * (g * g) / den), 100.0);
    if (!(im2 > 0.0) && den > secondThreshold) t2 = std::min(std::fabs(100.0 * (g * g) / den), 100.0);
    return std::min(t1 + t2, 100.0);
}

inline int clampBin(int point) { return std::clamp(point, 0, kSpectrumStoreSize - 1); }

#if defined(__x86_64__)
// binCoherence on four bins at once, with the same operations in the same order, so each
// lane gives exactly the scalar result (IEEE division and square root round alike).
// With a power-of-two divisor, x / e and x * (1 / e) are the same correctly rounded
// value of x * 2^-k, so the divisions become multiplications without changing a bit.
template <bool PowerOfTwo>
__attribute__((target("avx2"))) inline __m256d byE(__m256d a, __m256d e) {
    if constexpr (PowerOfTwo) {
        return _mm256_mul_pd(a, e);
    } else {
        return _mm256_div_pd(a, e);
    }
}

template <bool PowerOfTwo>
__attribute__((target("avx2"))) void binCoherence4(__m256d Xx, __m256d Xy, __m256d Yx, __m256d Yy, double e,
                                                   double firstThreshold, double secondThreshold,
                                                   double* out) {
    const __m256d E = _mm256_set1_pd(PowerOfTwo ? 1.0 / e : e), zero = _mm256_setzero_pd(),
                  hundred = _mm256_set1_pd(100.0);
    const __m256d xx = byE<PowerOfTwo>(Xx, E), xy = byE<PowerOfTwo>(Xy, E);
    const __m256d re =
        _mm256_add_pd(byE<PowerOfTwo>(_mm256_mul_pd(Yx, xx), E), byE<PowerOfTwo>(_mm256_mul_pd(Yy, xy), E));
    const __m256d yy = byE<PowerOfTwo>(Yy, E), yx = byE<PowerOfTwo>(Yx, E);
    const __m256d a = byE<PowerOfTwo>(_mm256_mul_pd(Yx, xy), E);
    const __m256d b = byE<PowerOfTwo>(_mm256_mul_pd(Xx, yy), E);
    const __m256d im = _mm256_sub_pd(a, b), im2 = _mm256_sub_pd(b, a);
    const __m256d den = _mm256_sqrt_pd(_mm256_mul_pd(
        _mm256_add_pd(byE<PowerOfTwo>(_mm256_mul_pd(Yy, yy), E), byE<PowerOfTwo>(_mm256_mul_pd(Yx, yx), E)),
        _mm256_add_pd(byE<PowerOfTwo>(_mm256_mul_pd(Xx, xx), E), byE<PowerOfTwo>(_mm256_mul_pd(Xy, xy), E))));
    const __m256d g = _mm256_sqrt_pd(re);
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    // std::min(v, 100.0) is (100 < v) ? 100 : v, which min_pd(100, v) matches for NaN too.
    const __m256d t = _mm256_min_pd(
        hundred, _mm256_and_pd(_mm256_div_pd(_mm256_mul_pd(hundred, _mm256_mul_pd(g, g)), den), absMask));
    const __m256d use1 = _mm256_and_pd(_mm256_cmp_pd(im, zero, _CMP_NGT_UQ),
                                       _mm256_cmp_pd(den, _mm256_set1_pd(firstThreshold), _CMP_GT_OQ));
    const __m256d use2 = _mm256_and_pd(_mm256_cmp_pd(im2, zero, _CMP_NGT_UQ),
                                       _mm256_cmp_pd(den, _mm256_set1_pd(secondThreshold), _CMP_GT_OQ));
    const __m256d sum = _mm256_add_pd(_mm256_and_pd(use1, t), _mm256_and_pd(use2, t));
    const __m256d result = _mm256_and_pd(_mm256_cmp_pd(re, zero, _CMP_GT_OQ), _mm256_min_pd(hundred, sum));
    _mm256_storeu_pd(out, result);
}
// Relaxed loads of one part of four bins, straight into a register.
__attribute__((target("avx2"))) inline __m256d gather(const complexDouble* a, const int* k, bool imaginary) {
    auto part = [&](int l) { return loadRelaxed(imaginary ? a[k[l]].y : a[k[l]].x); };
    return _mm256_set_pd(part(3), part(2), part(1), part(0));
}

// Bins first + i for i < count, four at a time; returns how many it did. The elements
// are read with relaxed loads (a step may be publishing) and gathered in registers.
template <bool PowerOfTwo>
__attribute__((target("avx2"))) int coherenceRowAvx(const complexDouble* xs, const complexDouble* ys,
                                                    int first, int count, double e, double firstThreshold,
                                                    double secondThreshold, double* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const int k[4] = {clampBin(first + i), clampBin(first + i + 1), clampBin(first + i + 2),
                          clampBin(first + i + 3)};
        binCoherence4<PowerOfTwo>(gather(xs, k, false), gather(xs, k, true), gather(ys, k, false),
                                  gather(ys, k, true), e, firstThreshold, secondThreshold, out + i);
    }
    return i;
}
// The same over spectra only this thread touches (a tick's own scratch): four bins loaded
// as two vectors of pairs each and split into parts, no clamping (the bins lie inside).
// The real and imaginary parts of four consecutive elements.
__attribute__((target("avx2"))) inline void parts(const complexDouble* a, __m256d& re, __m256d& im) {
    const __m256d lo = _mm256_loadu_pd(&a[0].x);  // x0 y0 x1 y1
    const __m256d hi = _mm256_loadu_pd(&a[2].x);  // x2 y2 x3 y3
    re = _mm256_permute4x64_pd(_mm256_unpacklo_pd(lo, hi), 0xD8);
    im = _mm256_permute4x64_pd(_mm256_unpackhi_pd(lo, hi), 0xD8);
}

template <bool PowerOfTwo>
__attribute__((target("avx2"))) int coherenceRowAvxOwn(const complexDouble* xs, const complexDouble* ys,
                                                       int first, int count, double e, double firstThreshold,
                                                       double secondThreshold, double* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m256d Xx, Xy, Yx, Yy;
        parts(xs + first + i, Xx, Xy);
        parts(ys + first + i, Yx, Yy);
        binCoherence4<PowerOfTwo>(Xx, Xy, Yx, Yy, e, firstThreshold, secondThreshold, out + i);
    }
    return i;
}
const bool kCoherenceAvx = __builtin_cpu_supports("avx2");
#endif

// The pairs of CoherenceM .. CoherenceM6: operands and whether the first half's threshold
// is the coherence level (else 0.01).
struct CoherencePair {
    int x, y;
    bool levelFirst;
};
constexpr CoherencePair kPairs[] = {
    {kStoreAX, kStoreBX, true},  {kStoreDX, kStoreEX, false}, {kStoreDX, kStoreAX, false},
    {kStoreBX, kStoreEX, false}, {kStoreDX, kStoreBX, false}, {kStoreEX, kStoreAX, false},
};
static_assert(std::size(kPairs) == 6);

}  // namespace

double AMFFT::coherence(int xType, int yType, bool soundPair, double divisor, int point,
                        double firstThreshold) {
    const int k = clampBin(point);
    const complexDouble* xs = soundPair ? impl_->soundX[0].get() : impl_->arrays[xType].get();
    const complexDouble* ys = soundPair ? impl_->soundX[1].get() : impl_->arrays[yType].get();
    return binCoherence(loadPair(xs[k]), loadPair(ys[k]), divisor, firstThreshold, CoherenceLevel);
}

double AMFFT::CoherenceM(double divisor, int point) { return coherenceOfPair(0, divisor, point); }
double AMFFT::CoherenceM2(double divisor, int point) { return coherenceOfPair(1, divisor, point); }
double AMFFT::CoherenceM3(double divisor, int point) { return coherenceOfPair(2, divisor, point); }
double AMFFT::CoherenceM4(double divisor, int point) { return coherenceOfPair(3, divisor, point); }
double AMFFT::CoherenceM5(double divisor, int point) { return coherenceOfPair(4, divisor, point); }
double AMFFT::CoherenceM6(double divisor, int point) { return coherenceOfPair(5, divisor, point); }
double AMFFT::CoherenceMSound(double divisor, int point) {
    return coherence(0, 0, true, divisor, point, CoherenceLevel);
}

double AMFFT::coherenceOfPair(int pair, double divisor, int point) {
    const CoherencePair& p = kPairs[pair];
    return coherence(p.x, p.y, false, divisor, point, p.levelFirst ? CoherenceLevel : 0.01);
}

double pairCoherence(int pair, const complexDouble* const spectra[4], double divisor, int point) {
    if (pair < 0 || pair >= static_cast<int>(std::size(kPairs)) || spectra == nullptr) return 0.0;
    // Store types AX, BX, DX, EX are CH1..CH4.
    auto channelOf = [](int type) { return type - kStoreAX; };
    const CoherencePair& p = kPairs[pair];
    const complexDouble* xs = spectra[channelOf(p.x)];
    const complexDouble* ys = spectra[channelOf(p.y)];
    if (xs == nullptr || ys == nullptr) return 0.0;
    const int k = clampBin(point);
    return binCoherence(loadPair(xs[k]), loadPair(ys[k]), divisor, p.levelFirst ? CoherenceLevel : 0.01,
                        CoherenceLevel);
}

namespace {

// coherenceRow over the spectra xs and ys of the pair; `own`: spectra no other thread
// writes meanwhile, holding bins first .. first + count - 1.
void rowOf(const complexDouble* xs, const complexDouble* ys, const CoherencePair& p, double divisor,
           double level, int first, int count, double* out, bool own = false) {
    const double firstThreshold = p.levelFirst ? level : 0.01;
    int i = 0;
#if defined(__x86_64__)
    if (kCoherenceAvx && divisor != 0.0 && std::isfinite(divisor)) {
        // Four bins at a time; from the store gathered through relaxed loads (a step may be
        // publishing).
        int exponent = 0;
        const bool powerOfTwo =
            std::fabs(std::frexp(divisor, &exponent)) == 0.5 && std::isnormal(1.0 / divisor);
        if (own)
            i = powerOfTwo ? coherenceRowAvxOwn<true>(xs, ys, first, count, divisor, firstThreshold, level, out)
                           : coherenceRowAvxOwn<false>(xs, ys, first, count, divisor, firstThreshold, level, out);
        else
            i = powerOfTwo ? coherenceRowAvx<true>(xs, ys, first, count, divisor, firstThreshold, level, out)
                           : coherenceRowAvx<false>(xs, ys, first, count, divisor, firstThreshold, level, out);
    }
#endif
    for (; i < count; ++i) {
        const int k = clampBin(first + i);
        out[i] = binCoherence(loadPair(xs[k]), loadPair(ys[k]), divisor, firstThreshold, level);
    }
}

// Ticks a reader's wish for whole rows lasts: a second of the 0.01 s tick.
constexpr uint64_t kRowsWantedTicks = 100;

}  // namespace

void AMFFT::coherenceRow(int pair, double divisor, int first, int count, double* out) {
    if (pair < 0 || pair >= static_cast<int>(std::size(kPairs)) || out == nullptr || count <= 0) return;
    const CoherencePair& p = kPairs[pair];
    const double level = CoherenceLevel;
    auto& rows = impl_->coherenceRows;
    const uint64_t tick = impl_->ticks.load(std::memory_order_relaxed);
    if (rows.wantedUntil.load(std::memory_order_relaxed) < tick + kRowsWantedTicks)
        rows.wantedUntil.store(tick + kRowsWantedTicks, std::memory_order_relaxed);
    // The row the tick made, while it still holds for these spectra and this level.
    if (rows.stamp.load(std::memory_order_acquire) == impl_->storeVersion.load(std::memory_order_relaxed) &&
        rows.divisor.load(std::memory_order_relaxed) == divisor &&
        rows.level.load(std::memory_order_relaxed) == level && first >= 0 &&
        count <= rows.half.load(std::memory_order_relaxed) - first) {
        const double* row = rows.row[pair].get() + first;
        copyRelaxedRun(out, row, static_cast<size_t>(count));
        return;
    }
    rowOf(impl_->arrays[p.x].get(), impl_->arrays[p.y].get(), p, divisor, level, first, count, out);
}

void AMFFT::makeCoherenceRows(int n, platform::WorkerPool* workers) {
    auto& rows = impl_->coherenceRows;
    const int half = n / 2;
    const double level = CoherenceLevel;
    const auto divisor = static_cast<double>(n);
    // The spectra the channel steps just published, still in their scratch.
    const complexDouble* spectra[4];
    for (int c = 0; c < 4; ++c) spectra[c] = reinterpret_cast<const complexDouble*>(impl_->channel[c].work.get());
    auto make = [&](int pair) {
        const CoherencePair& p = kPairs[pair];
        double* row = rows.row[pair].get();
        // Readers on other threads may be reading the row: where every bin goes through the
        // vector path, whose stores are those of a relaxed run, it is made in place (at the
        // large sizes a copy through a piece costs as much as making it); else it is made
        // aside in pieces, then stored as relaxed runs.
#if defined(__x86_64__) && !defined(XELO_ELEMENTWISE_RUNS)
        if (kCoherenceAvx && half % 4 == 0) {
            rowOf(spectra[p.x - kStoreAX], spectra[p.y - kStoreAX], p, divisor, level, 0, half, row, /*own=*/true);
            return;
        }
#endif
        double piece[512];
        for (int first = 0; first < half; first += 512) {
            const int count = std::min(512, half - first);
            rowOf(spectra[p.x - kStoreAX], spectra[p.y - kStoreAX], p, divisor, level, first, count, piece,
                  /*own=*/true);
            copyRelaxedRun(row + first, piece, static_cast<size_t>(count));
        }
    };
    if (workers) {
        workers->run(6, make);
    } else {
        for (int pair = 0; pair < 6; ++pair) make(pair);
    }
    rows.half.store(half, std::memory_order_relaxed);
    rows.divisor.store(divisor, std::memory_order_relaxed);
    rows.level.store(level, std::memory_order_relaxed);
    rows.stamp.store(impl_->storeVersion.load(std::memory_order_relaxed), std::memory_order_release);
}

float AMFFT::peakAVCoherenceBand(int pair, float lowF, float highF, int mode) {
    if (pair < 4 || pair > 9 || (mode != 0 && mode != 1)) return 0.0f;
    const int n = fftp.load();
    const int rate = SampleSpeed.load(std::memory_order_relaxed);
    if (n <= 0 || rate <= 0) return 0.0f;
    const float r = static_cast<float>(rate) / static_cast<float>(n);
    const float lo = lowF / r;
    const float hi = highF / r;
    // Bins from the one at or below the low edge up to the high edge, kept in the spectrum.
    // The band share reads history columns, which hold bands 0..63.
    const int last = mode == 0 ? 63 : std::min(n / 2 - 1, kSpectrumStoreSize - 1);
    // The low edge is clamped before it becomes an int: a huge or non-finite edge would
    // not fit. A NaN low edge starts at bin 0; a NaN high edge takes no bin.
    int first = 0;
    if (lo > static_cast<float>(last)) {
        first = last + 1;
    } else if (lo > 0.0f) {
        first = static_cast<int>(lo);
    }
    // Pair codes 4..9 name CoherenceM, M2, M3, M4, M6, M5.
    static constexpr int kRowOfPair[6] = {0, 1, 2, 3, 5, 4};
    if (mode == 1) {
        float sum = 0.0f;
        int count = 0;
        double row[256];
        for (int j = first; j <= last && static_cast<float>(j) <= hi;) {
            int chunk = 0;
            while (chunk < 256 && j + chunk <= last && static_cast<float>(j + chunk) <= hi) ++chunk;
            coherenceRow(kRowOfPair[pair - 4], n, j, chunk, row);
            for (int i = 0; i < chunk; ++i) sum = static_cast<float>(static_cast<double>(sum) + row[i]);
            count += chunk;
            j += chunk;
        }
        if (count == 0) count = 1;
        return sum / static_cast<float>(count);
    }
    // Band share: the brain-state histories count it.
    auto& share = analysisHooks().coherenceBandShare;
    return share ? share(pair, first, last, hi) : 0.0f;
}

AnalysisHooks& analysisHooks() {
    static AnalysisHooks hooks;
    return hooks;
}
