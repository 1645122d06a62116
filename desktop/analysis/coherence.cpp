// Coherence of channel pairs: the positive real part of the normalised cross spectrum
// per bin, 0..100, and the band query over it.
#include <algorithm>
#include <cmath>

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

}  // namespace

double AMFFT::coherence(int xType, int yType, bool soundPair, double divisor, int point,
                        double firstThreshold) {
    const int k = clampBin(point);
    const complexDouble* xs = soundPair ? impl_->soundX[0].get() : impl_->arrays[xType].get();
    const complexDouble* ys = soundPair ? impl_->soundX[1].get() : impl_->arrays[yType].get();
    return binCoherence(loadPair(xs[k]), loadPair(ys[k]), divisor, firstThreshold, CoherenceLevel);
}

double AMFFT::CoherenceM(double divisor, int point) {
    return coherence(kStoreAX, kStoreBX, false, divisor, point, CoherenceLevel);
}
double AMFFT::CoherenceM2(double divisor, int point) {
    return coherence(kStoreDX, kStoreEX, false, divisor, point, 0.01);
}
double AMFFT::CoherenceM3(double divisor, int point) {
    return coherence(kStoreDX, kStoreAX, false, divisor, point, 0.01);
}
double AMFFT::CoherenceM4(double divisor, int point) {
    return coherence(kStoreBX, kStoreEX, false, divisor, point, 0.01);
}
double AMFFT::CoherenceM5(double divisor, int point) {
    return coherence(kStoreDX, kStoreBX, false, divisor, point, 0.01);
}
double AMFFT::CoherenceM6(double divisor, int point) {
    return coherence(kStoreEX, kStoreAX, false, divisor, point, 0.01);
}
double AMFFT::CoherenceMSound(double divisor, int point) {
    return coherence(0, 0, true, divisor, point, CoherenceLevel);
}

float AMFFT::peakAVCoherenceBand(int pair, float lowF, float highF, int mode) {
    if (pair < 4 || pair > 9 || (mode != 0 && mode != 1)) return 0.0f;
    const int n = fftp.load();
    const int rate = SampleSpeed.load(std::memory_order_relaxed);
    if (n <= 0 || rate <= 0) return 0.0f;
    const float r = static_cast<float>(rate) / static_cast<float>(n);
    const float lo = lowF / r;
    const float hi = highF / r;
    if (!std::isfinite(lo) || !std::isfinite(hi)) return 0.0f;
    // Bins from the one at or below the low edge up to the high edge, kept in the spectrum.
    // The band share reads history columns, which hold bands 0..63.
    const int last = mode == 0 ? 63 : std::min(n / 2 - 1, kSpectrumStoreSize - 1);
    int first = static_cast<int>(lo);
    if (first < 0) first = 0;
    using Method = double (AMFFT::*)(double, int);
    static constexpr Method kMethods[6] = {&AMFFT::CoherenceM,  &AMFFT::CoherenceM2, &AMFFT::CoherenceM3,
                                           &AMFFT::CoherenceM4, &AMFFT::CoherenceM6, &AMFFT::CoherenceM5};
    if (mode == 1) {
        float sum = 0.0f;
        int count = 0;
        for (int j = first; j <= last && static_cast<float>(j) <= hi; ++j) {
            sum = static_cast<float>(static_cast<double>(sum) + (this->*kMethods[pair - 4])(n, j));
            ++count;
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
