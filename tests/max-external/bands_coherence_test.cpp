// Band queries on sample arrays and magnitude spectra, and the pair coherence.
#include <cmath>
#include <numeric>

#include "quar_fixture.h"

namespace {

using Bands = QuarTest;

std::vector<double> sineSamples(double hz, double amplitude, int n = 512, double offset = 0) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = offset + amplitude * std::sin(2 * M_PI * hz * i / 120.0);
    return v;
}

std::vector<complexDouble> pairs(const std::vector<double>& v) {
    std::vector<complexDouble> out;
    for (double x : v) out.push_back({x, 0.0});
    return out;
}

TEST_F(Bands, ATenHertzSinePeaksAtBin42Or43) {
    auto data = pairs(sineSamples(10.0, 1000.0, 512, 300.0));
    double f = 0, v = 0;
    SpectrumPeak(data.data(), 512, 8.0, 12.0, &f, &v);
    EXPECT_TRUE(f == 42 * 0.234375 || f == 43 * 0.234375) << f;
    EXPECT_GT(v, 100.0);
    // The mean went out of the caller's array.
    double mean = 0;
    for (const auto& d : data) mean += d.x / 512;
    EXPECT_NEAR(mean, 0.0, 1e-9);
}

TEST_F(Bands, BandBinsAtThe512PointResolution) {
    // A magnitude spectrum of ones: a band's sum counts its bins.
    std::vector<double> ones(QUAR_MAX_POINTS, 0.0);
    for (int k = 0; k < 256; ++k) ones[2 * k] = 1.0;
    const struct {
        double lo, hi;
        double bins;
    } cases[] = {{50, 60, 256 - 214}, {0, 2, 9}, {-5, 2, 9}, {58, 500, 256 - 248}, {70, 80, 0}, {12, 13, 4}};
    for (const auto& c : cases) {
        double band = 0, percent = 0, total = 0;
        PowerNumbers(ones.data(), 512, c.lo, c.hi, &band, &percent, &total);
        EXPECT_EQ(band, c.bins) << c.lo << ".." << c.hi;
        EXPECT_EQ(total, 256.0);
        EXPECT_DOUBLE_EQ(percent, 100.0 * c.bins / 256);
    }
    double eye = 0, delta = 0, theta = 0, alpha = 0, low = 0, mid = 0, high = 0, ac = 0, total = 0;
    MultiPowerNumbers(ones.data(), 512, &eye, &delta, &theta, &alpha, &low, &mid, &high, &ac, &total);
    EXPECT_EQ(eye, 9.0);     // bins 0..8
    EXPECT_EQ(ac, 42.0);     // bins 214..255
    EXPECT_EQ(total, 256.0 - 4);  // 12..13 Hz belongs to no band
    // Rate as an argument: at 125 samples per second the width comes from 62.
    SampleSpeed = 125;
    double f = 0, v = 0;
    ones[2 * 100] = 5.0;
    Peak(ones.data(), 512, 20, 30, &f, &v);
    EXPECT_EQ(v, 5.0);
    EXPECT_DOUBLE_EQ(f, 100 * 62.0 / 256);
}

TEST_F(Bands, SharesAddUpToOneAndAZeroTotalGivesZeros) {
    auto data = sineSamples(10.0, 500.0);
    auto slow = sineSamples(3.0, 300.0);
    for (size_t i = 0; i < data.size(); ++i) data[i] += slow[i];
    double v[8], total = 0;
    MultiPowerPercent(data.data(), 512, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &total);
    EXPECT_NEAR(std::accumulate(v, v + 8, 0.0), 1.0, 1e-12);
    EXPECT_GT(v[3], 0.5);  // alpha
    std::vector<double> zeros(512, 42.0);  // constant: nothing left after the mean
    MultiPowerPercent(zeros.data(), 512, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &total);
    EXPECT_EQ(total, 0.0);
    for (double x : v) EXPECT_EQ(x, 0.0);
    auto constant = pairs(std::vector<double>(512, 9.0));
    double band = 1, percent = 1;
    Power(constant.data(), 512, 0, 60, &band, &percent, &total);
    EXPECT_EQ(band, 0.0);
    EXPECT_EQ(percent, 0.0);
}

TEST_F(Bands, MultiPowerPeakTwiceAlike) {
    auto data = sineSamples(20.0, 800.0, 512, 50.0);
    double a[9], b[9];
    MultiPowerPeak(data.data(), 512, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8]);
    MultiPowerPeak(data.data(), 512, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &b[8]);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(a[k], b[k], 1e-9 * (a[8] + 1)) << k;
    EXPECT_EQ(a[8], a[4]);  // the strongest band is low beta
    // FFTpack: the same transform with scalerX into the packed spectrum.
    FFTpackA(data.data(), 512, 0, 0);
    EXPECT_NEAR(complexDataPackA[2 * 85] / a[4], 1.575 / 0.390625, 1e-6);
}

TEST_F(Bands, PeakFftBandModes) {
    init(512, 'r');
    std::vector<int32_t> s(1024);
    for (int n = 0; n < 1024; ++n) s[n] = static_cast<int32_t>(4000 * std::sin(2 * M_PI * 10.0 * n / 120.0));
    setSamples(0, s);
    ploop = 1024;
    const float power = peakFFTband(0, 8.0f, 12.0f, 0);
    const float f0 = peakFFTbandF();
    const float peak = peakFFTband(0, 8.0f, 12.0f, 1);
    EXPECT_EQ(peakFFTbandF(), f0);
    EXPECT_NEAR(f0, 10.0f, 0.25f);
    EXPECT_GT(power, 0.0f);
    EXPECT_GT(peak, 0.0f);
    // Spare arrays 4..9 are read as the host left them.
    for (int i = 0; i < 512; ++i) complexDataJ[i] = {s[512 + i] * 1.0, 0.0};
    EXPECT_NEAR(peakFFTband(9, 8.0f, 12.0f, 1), peak * 4 * 32768.0 / 32767.0, 1e-3 * peak);
    // Modes and channels outside answer 0 and leave the frequency.
    peakFrequencyX = 3.0f;
    EXPECT_EQ(peakFFTband(0, 8.0f, 12.0f, 2), 0.0f);
    EXPECT_EQ(peakFFTband(10, 8.0f, 12.0f, 1), 0.0f);
    EXPECT_EQ(peakFFTband(-1, 8.0f, 12.0f, 0), 0.0f);
    EXPECT_EQ(peakFrequencyX, 3.0f);
}

using Coherence = QuarTest;

// Writes bin k of X (CH1) and Y (CH2) with magnitudes mx, my and the phase difference phi.
void setPair(int k, double mx, double my, double phiDegrees) {
    const double phi = phiDegrees * M_PI / 180.0, base = 0.3;
    complexDataAX[k] = {mx * std::cos(base + phi), mx * std::sin(base + phi)};
    complexDataBX[k] = {my * std::cos(base), my * std::sin(base)};
}

TEST_F(Coherence, PhaseDifferences) {
    const struct {
        double phi, value;
    } cases[] = {{0, 100}, {45, 100}, {90, 100}, {180, 100}, {120, 36.6}, {-30, 36.6}, {135, 0}, {-45, 0}};
    for (const auto& c : cases) {
        setPair(10, 1000, 2000, c.phi);
        EXPECT_NEAR(CoherenceM(512, 10), c.value, 0.05) << c.phi;
    }
    // Swapping X and Y changes the sign of Q: 120 degrees becomes -120, |-0.5 - 0.866|
    // limited to 100.
    setPair(10, 1000, 2000, 120);
    std::swap(complexDataAX[10], complexDataBX[10]);
    EXPECT_NEAR(CoherenceM(512, 10), 100.0, 1e-9);
}

TEST_F(Coherence, TheGateAndTheLimits) {
    // |X| |Y| must exceed 0.05 * 512^2 = 13107.2.
    setPair(3, 100, 131.07, 0);
    EXPECT_EQ(CoherenceM(512, 3), 0.0);
    setPair(3, 100, 131.08, 0);
    EXPECT_NEAR(CoherenceM(512, 3), 100.0, 1e-9);
    EXPECT_NEAR(CoherenceX(3, 0), 5.0, 1e-9);
    // A bin outside the arrays, a pair outside 0..5, a zero size.
    EXPECT_EQ(CoherenceM(512, -1), 0.0);
    EXPECT_EQ(CoherenceM(512, QUAR_MAX_POINTS), 0.0);
    EXPECT_EQ(CoherenceX(3, 6), 0.0);
    EXPECT_EQ(CoherenceX(3, -1), 0.0);
    EXPECT_EQ(CoherenceM(0, 3), 0.0);
}

TEST_F(Coherence, EachPairReadsItsSpectraInOrder) {
    complexDouble* x[6] = {complexDataAX, complexDataDX, complexDataDX, complexDataBX, complexDataDX, complexDataEX};
    complexDouble* y[6] = {complexDataBX, complexDataEX, complexDataAX, complexDataEX, complexDataBX, complexDataAX};
    double (*f[6])(double, int32_t) = {CoherenceM, CoherenceM2, CoherenceM3, CoherenceM4, CoherenceM5, CoherenceM6};
    for (int p = 0; p < 6; ++p) {
        resetQuar();
        // X leads Y by 120 degrees: 36.6; the other order would give 100 |cos - sin| = 136.6 -> 100.
        x[p][7] = {1000 * std::cos(2 * M_PI / 3), 1000 * std::sin(2 * M_PI / 3)};
        y[p][7] = {1000, 0};
        EXPECT_NEAR(f[p](512, 7), 36.6, 0.05) << p;
        EXPECT_NEAR(CoherenceX(7, p), 36.6 / 20, 0.01) << p;
    }
}

}  // namespace
