#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "tests/analysis/fixture.h"

namespace {

// Puts cos(2 pi bin i / n + phase) into the complex array of channel c (0..3) and
// transforms it in place: bin `bin` becomes (n/2) e^{-i phase} (positive exponent).
void complexSpectrum(int c, int bin, double phase, double amplitude = 1.0) {
    const int n = fftp;
    AMFFT& e = AMFFT::sharedAMFFT();
    for (int i = 0; i < n; ++i) {
        e.putcomplexDoubleToBuffer(kStoreAX + c, i, amplitude * std::cos(2.0 * M_PI * bin * i / n + phase));
    }
    e.doCoherence(c);
}

class Coherence : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        scalerX = 1.0;
        SampleSpeed = 256;  // 1 Hz per bin at 256 points
    }
};

TEST_F(Coherence, PhaseRelations) {
    struct Case {
        const char* name;
        double phaseY;
        double expected;
    } cases[] = {
        {"identical", 0.0, 100.0},
        {"opposite", M_PI, 0.0},
        {"quarter turn", -M_PI / 2, 0.0},
        {"60 degrees", -M_PI / 3, 50.0},
    };
    for (const auto& c : cases) {
        complexSpectrum(0, 10, 0.0);
        complexSpectrum(1, 10, c.phaseY);
        EXPECT_NEAR(engine().CoherenceM(256, 10), c.expected, 1e-6) << c.name;
    }
}

TEST_F(Coherence, WeakBinsAndThresholdsPerPair) {
    // X leads Y by 60 degrees, so im < 0 and the first half applies. With divisor e the
    // magnitude product is (128 / e)^2; pick e so that it is 0.03: above pair 3-4's fixed
    // 0.01, below pair 1-2's level of 0.05.
    const double e = 128.0 / std::sqrt(0.03);
    complexSpectrum(0, 10, M_PI / 3);
    complexSpectrum(1, 10, 0.0);
    complexSpectrum(2, 10, M_PI / 3);
    complexSpectrum(3, 10, 0.0);
    EXPECT_NEAR(engine().CoherenceM2(e, 10), 50.0, 1e-6);  // CH3 against CH4
    EXPECT_EQ(engine().CoherenceM(e, 10), 0.0);            // CH1 against CH2
    // A bin where either spectrum is zero, a zero divisor and a far bin give 0.
    EXPECT_EQ(engine().CoherenceM(256, 11), 0.0);
    EXPECT_EQ(engine().CoherenceM(0.0, 10), 0.0);
    EXPECT_EQ(engine().CoherenceM(256, 1 << 30), 0.0);
}

TEST_F(Coherence, OperandOrderOfEveryPair) {
    // CH1 leads everything by 60 degrees; which operand is X decides the sign of im and
    // so whether the strict first threshold or the level applies; use a level that
    // blocks the second half only.
    CoherenceLevel = 1.0e9;
    complexSpectrum(0, 10, M_PI / 3);
    complexSpectrum(1, 10, 0.0);
    complexSpectrum(2, 10, 0.0);
    complexSpectrum(3, 10, 0.0);
    // X = CH1 (leading) -> im < 0 -> first half (0.01) counts: pair 1-2 uses the level.
    EXPECT_EQ(engine().CoherenceM(256, 10), 0.0);
    // X = CH3, Y = CH1: X lags -> im > 0 -> second half, blocked by the level.
    EXPECT_EQ(engine().CoherenceM3(256, 10), 0.0);
    EXPECT_EQ(engine().CoherenceM6(256, 10), 0.0);  // X = CH4, Y = CH1
    // Pairs without CH1 are identical spectra: im = 0, first half counts alone.
    EXPECT_NEAR(engine().CoherenceM2(256, 10), 100.0, 1e-6);
    EXPECT_NEAR(engine().CoherenceM4(256, 10), 100.0, 1e-6);
    EXPECT_NEAR(engine().CoherenceM5(256, 10), 100.0, 1e-6);
    CoherenceLevel = 0.05;
    EXPECT_NEAR(engine().CoherenceM3(256, 10), 50.0, 1e-6);
    EXPECT_NEAR(engine().CoherenceM6(256, 10), 50.0, 1e-6);
}

// The per-bin rule written out step by step, as a reference for the engine's form.
double referenceCoherence(complexDouble X, complexDouble Y, double e, double th1, double th2) {
    auto pr = [e](double a, double b) { return a * (b / e) / e; };
    const double re = pr(Y.x, X.x) + pr(Y.y, X.y);
    const double im = pr(Y.x, X.y) - pr(X.x, Y.y);
    const double im2 = pr(X.x, Y.y) - pr(Y.x, X.y);
    const double den = std::sqrt((pr(Y.y, Y.y) + pr(Y.x, Y.x)) * (pr(X.x, X.x) + pr(X.y, X.y)));
    const double g = re >= 0 ? std::sqrt(re) : 0;
    const double p = im >= 0 ? std::sqrt(im) : 0;
    const double q = im2 >= 0 ? std::sqrt(im2) : 0;
    double t1 = den > th1 ? 100 * (p * p + g * g) / den : 0;
    t1 = std::fabs(t1);
    if (t1 > 100) t1 = 100;
    if (p > 0) t1 = 0;
    double t2 = den > th2 ? 100 * (q * q + g * g) / den : 0;
    t2 = std::fabs(t2);
    if (t2 > 100) t2 = 100;
    if (q > 0) t2 = 0;
    return std::min(t1 + t2, 100.0);
}

TEST_F(Coherence, EveryBinOfRandomSpectraMatchesTheRuleExactly) {
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 2001) - 1000.0;
    };
    for (int c : {0, 1, 2}) {
        for (int i = 0; i < 256; ++i) engine().putcomplexDoubleToBuffer(kStoreAX + c, i, next());
        engine().doCoherence(c);
    }
    for (double e : {256.0, 5000.0, 1.0e6}) {
        for (int k = 0; k < 128; ++k) {
            const complexDouble a = engine().getcomplexDoubleFromBuffer(kStoreAX, k);
            const complexDouble b = engine().getcomplexDoubleFromBuffer(kStoreBX, k);
            const complexDouble d = engine().getcomplexDoubleFromBuffer(kStoreDX, k);
            EXPECT_EQ(engine().CoherenceM(e, k), referenceCoherence(a, b, e, CoherenceLevel, CoherenceLevel))
                << k;
            EXPECT_EQ(engine().CoherenceM3(e, k), referenceCoherence(d, a, e, 0.01, CoherenceLevel)) << k;
        }
    }
}

// Whole rows, four bins at a time, give exactly what the per-bin calls give, for every
// pair, around the store's ends and for divisors that make every bin 0.
TEST_F(Coherence, RowsMatchTheBinByBinValuesExactly) {
    unsigned seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 2001) - 1000.0;
    };
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 256; ++i) engine().putcomplexDoubleToBuffer(kStoreAX + c, i, next());
        engine().doCoherence(c);
    }
    using Method = double (AMFFT::*)(double, int);
    const Method methods[6] = {&AMFFT::CoherenceM,  &AMFFT::CoherenceM2, &AMFFT::CoherenceM3,
                               &AMFFT::CoherenceM4, &AMFFT::CoherenceM5, &AMFFT::CoherenceM6};
    struct Span {
        int first, count;
    };
    const Span spans[] = {{0, 128}, {3, 37}, {-5, 9}, {kSpectrumStoreSize - 3, 6}, {100, 1}};
    // Powers of two take the multiplying path; 2^1000 drives the products into the
    // subnormal range, where both paths must still round alike.
    for (double e :
         {256.0, 65536.0, 0x1p+1000, 0x1p-20, -512.0, 5000.0, 0.0, std::numeric_limits<double>::infinity()}) {
        for (int pair = 0; pair < 6; ++pair) {
            for (const Span& span : spans) {
                std::vector<double> row(static_cast<size_t>(span.count), -1.0);
                engine().coherenceRow(pair, e, span.first, span.count, row.data());
                for (int i = 0; i < span.count; ++i) {
                    const double single = (engine().*methods[pair])(e, span.first + i);
                    EXPECT_EQ(row[static_cast<size_t>(i)], single)
                        << pair << " " << span.first + i << " " << e;
                }
            }
        }
    }
}

TEST_F(Coherence, MainsCutBinIsZeroForEveryPair) {
    ACcutONed = 1;
    setACNumber = 1;  // 59..61 Hz at 1 Hz per bin
    for (int c = 0; c < 4; ++c) complexSpectrum(c, 60, 0.0);
    EXPECT_EQ(engine().CoherenceM(256, 60), 0.0);
    EXPECT_EQ(engine().CoherenceM2(256, 60), 0.0);
}

TEST_F(Coherence, BandMeanOverBins) {
    complexSpectrum(0, 7, 0.0);
    complexSpectrum(1, 7, 0.0);
    struct Case {
        float low, high, expected;
    } cases[] = {
        {7.0f, 7.0f, 100.0f},  // one exact bin
        {7.5f, 7.9f, 100.0f},  // the bin below the low edge is included
        {7.5f, 6.5f, 0.0f},    // no bin at all
        {6.0f, 8.0f, 100.0f / 3.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(engine().peakAVCoherenceBand(4, c.low, c.high, 1), c.expected, 1e-4)
            << c.low << ".." << c.high;
    }
    EXPECT_EQ(engine().peakAVCoherenceBand(3, 6.0f, 8.0f, 1), 0.0f);
    EXPECT_EQ(engine().peakAVCoherenceBand(4, 6.0f, 8.0f, 2), 0.0f);
    // Edges far past the spectrum are kept inside it.
    EXPECT_NEAR(engine().peakAVCoherenceBand(4, 0.0f, 1.0e9f, 1), 100.0f / 128.0f, 1e-4);
}

// Huge and non-finite edges are clamped before they become bin numbers, in both modes.
TEST_F(Coherence, BandEdgesBeyondAnyIntAreClamped) {
    complexSpectrum(0, 7, 0.0);
    complexSpectrum(1, 7, 0.0);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float wholeSpectrum = 100.0f / 128.0f;
    struct Case {
        const char* name;
        float low, high, mean;
    } cases[] = {
        {"huge low", 1.0e30f, 1.0e31f, 0.0f},
        {"low past the last bin", 3.0e9f, inf, 0.0f},
        {"infinite low", inf, inf, 0.0f},
        {"huge negative low", -1.0e30f, 1.0e30f, wholeSpectrum},
        {"minus infinity to infinity", -inf, inf, wholeSpectrum},
        {"NaN low starts at bin 0", nan, 7.0f, 100.0f / 8.0f},
        {"NaN high takes no bin", 0.0f, nan, 0.0f},
        {"largest float", std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(engine().peakAVCoherenceBand(4, c.low, c.high, 1), c.mean, 1e-4) << c.name;
        const float share = engine().peakAVCoherenceBand(4, c.low, c.high, 0);
        EXPECT_TRUE(share >= 0.0f && share <= 100.0f) << c.name;
    }
}

TEST_F(Coherence, BandShareWithoutRowsToCountIsZero) {
    maxBScount = 4;
    coherenceSWoffset = 5.0f;
    EXPECT_EQ(engine().peakAVCoherenceBand(4, 0.0f, 10.0f, 0), 0.0f);
    maxBScount = 64;
    EXPECT_EQ(engine().peakAVCoherenceBand(4, 0.0f, 10.0f, 0), 0.0f);  // empty histories
}

class BandQueries : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        SampleSpeed = 256;
    }
};

std::vector<double> cosineBlock(int n, std::initializer_list<std::pair<int, double>> bins,
                                double offset = 0.0) {
    std::vector<double> v(static_cast<size_t>(n), offset);
    for (auto [bin, amp] : bins) {
        for (int i = 0; i < n; ++i) v[i] += amp * std::cos(2.0 * M_PI * bin * i / n);
    }
    return v;
}

TEST_F(BandQueries, FixedBandsAt1HzPerBin) {
    scalerY = 1.0;
    auto block = cosineBlock(256, {{9, 2.0}, {12, 8.0}, {13, 4.0}}, 5.0);
    double eye, delta, theta, alpha, low, mid, high, ac, total;
    engine().MultiPower(block.data(), 256, eye, delta, theta, alpha, low, mid, high, ac, total);
    EXPECT_NEAR(alpha, 1.0, 1e-9);  // bins 7..11
    EXPECT_NEAR(low, 2.0, 1e-9);    // bins 13..24; 12 Hz belongs to no band
    EXPECT_NEAR(eye, 0.0, 1e-9);    // the mean was removed
    EXPECT_NEAR(total, 3.0, 1e-9);
    EXPECT_NEAR(block[0], 2.0 + 8.0 + 4.0, 1e-9);  // mean-free samples written back

    auto peaks = cosineBlock(256, {{8, 2.0}, {9, 6.0}, {30, 4.0}});
    engine().MultiPowerPeak(peaks.data(), 256, eye, delta, theta, alpha, low, mid, high, ac, total);
    EXPECT_NEAR(alpha, 3.0, 1e-9);
    EXPECT_NEAR(mid, 2.0, 1e-9);
    EXPECT_NEAR(total, 3.0, 1e-9);

    auto alphaOnly = cosineBlock(256, {{9, 2.0}});
    engine().MultiPowerPercent(alphaOnly.data(), 256, eye, delta, theta, alpha, low, mid, high, ac, total);
    EXPECT_NEAR(alpha, 1.0, 1e-9);
    EXPECT_NEAR(theta + low + mid + high + ac + eye + delta, 0.0, 1e-9);

    std::vector<double> flat(256, 3.0);
    engine().MultiPowerPercent(flat.data(), 256, eye, delta, theta, alpha, low, mid, high, ac, total);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(alpha, 0.0);  // nothing to share: 0, not a division by zero
}

TEST_F(BandQueries, PeakAndPowerOfPairBlocks) {
    auto samples = cosineBlock(256, {{10, 2.0}, {11, 2.0}, {40, 1.0}});
    std::vector<complexDouble> block(256);
    for (int i = 0; i < 256; ++i) block[i] = {samples[i], 0.0};
    double f = -1, v = -1;
    scalerX = 1.0;
    engine().SpectrumPeak(block.data(), 256, 5.0, 20.0, f, v);
    EXPECT_TRUE(f == 10.0 || f == 11.0);
    EXPECT_NEAR(v, 1.0, 1e-9);
    // Equal magnitudes: the lower bin wins.
    std::vector<double> mags(256, 0.0);
    mags[2 * 10] = mags[2 * 11] = 1.0;
    Peak(mags.data(), 256, 5.0, 20.0, f, v);
    EXPECT_EQ(f, 10.0);
    EXPECT_EQ(v, 1.0);
    engine().SpectrumPeak(block.data(), 256, 12.0, 12.0, f, v);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(v, 0.0);
    double band, percent, total;
    scalerY = 1.0;
    engine().Power(block.data(), 256, 10.0, 12.0, band, percent, total);
    EXPECT_NEAR(band, 2.0, 1e-9);
    EXPECT_NEAR(total, 2.5, 1e-9);
    EXPECT_NEAR(percent, 80.0, 1e-9);
    std::vector<complexDouble> constant(256, {7.0, 0.0});
    engine().Power(constant.data(), 256, 0.0, 100.0, band, percent, total);
    EXPECT_EQ(percent, 0.0);
    EXPECT_NEAR(band, 0.0, 1e-12);
}

TEST_F(BandQueries, ChannelBandQueryAndPeakFrequency) {
    fillChannel(1, 256, [](int i) { return 1000 * std::cos(2.0 * M_PI * 9 * i / 256); });
    ploop = 256;
    // Mode 1: the band peak of the scalerX spectrum.
    const float peak = engine().peakFFTband(0, 7.0f, 12.0f, 1);
    const double staged = 1000 * 32767.0 / 32768.0 * 0.25;
    EXPECT_NEAR(peak, staged / 2 * scalerX, 1e-2);
    EXPECT_FLOAT_EQ(peakFFTbandF(), 9.0f);
    // Mode 0: the scalerY band sum, with the peak frequency of the scalerX spectrum.
    const float sum = engine().peakFFTband(0, 7.0f, 12.0f, 0);
    EXPECT_NEAR(sum, staged / 2 * scalerY, 1e-2);
    EXPECT_FLOAT_EQ(peakFFTbandF(), 9.0f);
    // low = high: nothing, and the peak frequency drops to 0.
    EXPECT_EQ(engine().peakFFTband(0, 9.0f, 9.0f, 1), 0.0f);
    EXPECT_EQ(peakFFTbandF(), 0.0f);
    // Spare sources without samples, and sources or modes outside the contract.
    EXPECT_EQ(engine().peakFFTband(6, 7.0f, 12.0f, 0), 0.0f);
    EXPECT_EQ(engine().peakFFTband(10, 7.0f, 12.0f, 0), 0.0f);
    EXPECT_EQ(engine().peakFFTband(0, 7.0f, 12.0f, 2), 0.0f);
}

TEST_F(BandQueries, SpareSourceGetsItsMeanRemoved) {
    for (int i = 0; i < 256; ++i)
        engine().putcomplexDoubleToBuffer(kStoreC, i, 5.0 + std::cos(2.0 * M_PI * 20 * i / 256));
    scalerX = 1.0;
    EXPECT_NEAR(engine().peakFFTband(4, 15.0f, 25.0f, 1), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(peakFFTbandF(), 20.0f);
    EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(kStoreC, 0).x, 1.0, 1e-9);
}

TEST_F(BandQueries, SeveralBandsAtOnceGiveWhatEachBandQueryGives) {
    fillChannel(1, 256, [](int i) {
        return 1000 * std::cos(2.0 * M_PI * 9 * i / 256) + 300 * std::cos(2.0 * M_PI * 25 * i / 256);
    });
    for (int i = 0; i < 256; ++i)
        engine().putcomplexDoubleToBuffer(kStoreC, i, 5.0 + std::cos(2.0 * M_PI * 20 * i / 256));
    ploop = 256;
    const float limits[4][2] = {{0, 1.9f}, {4, 11.9f}, {20, 30.9f}, {49, 120}};
    for (int source : {0, 4, 10}) {
        float many[4];
        engine().peakFFTbands(source, limits, 4, many);
        for (int b = 0; b < 4; ++b) {
            const float one = engine().peakFFTband(source, limits[b][0], limits[b][1], 1);
            // A pair's samples are made mean-free again by each query: equal up to rounding.
            EXPECT_NEAR(many[b], one, 1e-6 * (1 + std::fabs(one))) << "source " << source << " band " << b;
        }
    }
}

TEST_F(BandQueries, ConcurrentCallersDoNotMixTheirSamples) {
    fillChannel(1, 256, [](int i) { return 1000 * std::cos(2.0 * M_PI * 9 * i / 256); });
    fillChannel(2, 256, [](int i) { return 1000 * std::cos(2.0 * M_PI * 30 * i / 256); });
    ploop = 256;
    const float a = engine().peakFFTband(0, 0.0f, 100.0f, 1);
    const float b = engine().peakFFTband(1, 0.0f, 100.0f, 1);
    auto hammer = [&](int source, float expected, bool& ok) {
        ok = true;
        for (int i = 0; i < 300; ++i) ok = ok && engine().peakFFTband(source, 0.0f, 100.0f, 1) == expected;
    };
    bool okA = false, okB = false;
    std::thread t1(hammer, 0, a, std::ref(okA));
    std::thread t2(hammer, 1, b, std::ref(okB));
    t1.join();
    t2.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(BlockStatistics, MeanAndRootMeanSquare) {
    const double values[] = {1.5, 2.5, 3.9, -0.4};
    EXPECT_EQ(AverageA(values, 4), 1);  // 7.5 / 4 = 1.875 -> 1
    const double squares[] = {3.0, 4.0};
    EXPECT_EQ(RMS(squares, 2), 3);  // sqrt(12.5) = 3.54 -> 3
    EXPECT_EQ(AverageA(values, 0), 0);
    EXPECT_EQ(RMS(values, 0), 0);
}

}  // namespace
