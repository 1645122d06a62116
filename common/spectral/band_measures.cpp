#include "common/spectral/band_measures.h"

#include <cmath>

namespace spectral {

namespace {

// The smallest bin k >= 0 with k >= v, kept within [0, half].
int binAtOrAbove(double v, int half) {
    if (!(v > 0.0)) return 0;
    if (v >= half) return half;
    return static_cast<int>(std::ceil(v));
}

struct FixedBand {
    double low, high;
};
constexpr FixedBand kFixedBands[kFixedBandCount] = {{0, 2},   {2, 4},   {4, 7},   {7, 12},
                                                    {13, 25}, {25, 35}, {35, 50}, {50, 60}};

}  // namespace

bool validBlock(int n) { return n >= 2 && n <= 65536 && (n & (n - 1)) == 0; }

double binWidth(int rate, int n) { return static_cast<double>(rate / 2) / static_cast<double>(n / 2); }

void bandBins(int rate, int n, double low, double high, int& a, int& b) {
    const double x = binWidth(rate, n);
    const int half = n / 2;
    if (!(x > 0.0) || !std::isfinite(x)) {
        a = b = 0;
        return;
    }
    a = binAtOrAbove(low / x, half);
    b = binAtOrAbove(high / x, half);
}

void peak(const double* magnitudes, int n, int rate, double lowF, double highF, double& peakF, double& peakV) {
    peakF = 0.0;
    peakV = 0.0;
    if (magnitudes == nullptr || !validBlock(n)) return;
    int a = 0, b = 0;
    bandBins(rate, n, lowF, highF, a, b);
    double value = 0.0;
    int bin = 0;
    for (int k = a; k < b; ++k) {
        if (magnitudes[2 * k] > value) {
            value = magnitudes[2 * k];
            bin = k;
        }
    }
    peakV = value;
    peakF = value > 0.0 ? bin * binWidth(rate, n) : 0.0;
}

void powerNumbers(const double* magnitudes, int n, int rate, double lowF, double highF, double& bandP,
                  double& percentP, double& totalP) {
    bandP = percentP = totalP = 0.0;
    if (magnitudes == nullptr || !validBlock(n)) return;
    int a = 0, b = 0;
    bandBins(rate, n, lowF, highF, a, b);
    for (int k = a; k < b; ++k) bandP += magnitudes[2 * k];
    for (int k = 0; k < n / 2; ++k) totalP += magnitudes[2 * k];
    percentP = totalP > 0.0 ? 100.0 * bandP / totalP : 0.0;
}

void fixedBands(const double* magnitudes, int n, int rate, bool peak, double out[kFixedBandCount]) {
    for (int b = 0; b < kFixedBandCount; ++b) out[b] = 0.0;
    if (magnitudes == nullptr || !validBlock(n)) return;
    for (int b = 0; b < kFixedBandCount; ++b) {
        int lo = 0, hi = 0;
        bandBins(rate, n, kFixedBands[b].low, kFixedBands[b].high, lo, hi);
        double v = 0.0;
        for (int k = lo; k < hi; ++k) {
            if (peak) {
                if (magnitudes[2 * k] > v) v = magnitudes[2 * k];
            } else {
                v += magnitudes[2 * k];
            }
        }
        out[b] = v;
    }
}

void multiPowerNumbers(const double* magnitudes, int n, int rate, double out[kFixedBandCount], double& totalP) {
    fixedBands(magnitudes, n, rate, false, out);
    totalP = 0.0;
    for (int b = 0; b < kFixedBandCount; ++b) totalP += out[b];
}

void multiPowerPercentNumbers(const double* magnitudes, int n, int rate, double out[kFixedBandCount],
                              double& totalP) {
    multiPowerNumbers(magnitudes, n, rate, out, totalP);
    for (int b = 0; b < kFixedBandCount; ++b) out[b] = totalP > 0.0 ? out[b] / totalP : 0.0;
}

}  // namespace spectral
