// The channel steps: the sample window, the transform's scale, the log scale, the cuts,
// the peak search of each family member, the rings, and host input held inside the arrays.
#include <climits>
#include <cmath>
#include <numeric>

#include "max-external/quarmix/internal.h"
#include "quar_fixture.h"

namespace {

using Channel = QuarTest;

std::vector<int32_t> ramp(int n) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST_F(Channel, TheWindowEndsJustBeforeThePosition) {
    init(512, 'r');
    setSamples(0, ramp(2000));
    const struct {
        int ppoint, first;
    } cases[] = {{300, 0}, {511, 0}, {512, 0}, {1000, 488}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppoint);
        getDataToBuffer(0, c.ppoint);
        // Rectangle weights 32767, gain index 5 (1/4).
        for (int i : {0, 511}) {
            const double want = (c.first + i) * 32767.0 / 32768.0 / 4.0;
            EXPECT_DOUBLE_EQ(complexDataAA[i], want);
            EXPECT_DOUBLE_EQ(complexDataA[i].x, want);
            EXPECT_DOUBLE_EQ(complexDataAX[i].x, want);
        }
    }
    getDataToBufferX(0, 1000);
    EXPECT_DOUBLE_EQ(complexData0[0].x, 488 * 32767.0 / 32768.0 / 4.0);
    // Other channel numbers write nothing.
    getDataToBuffer(4, 1000);
    getDataToBufferX(-1, 1000);
}

TEST_F(Channel, GainIndexTable) {
    init(512, 'r');
    setSamples(1, std::vector<int32_t>(512, 32768));
    const struct {
        int index;
        double gain;
    } cases[] = {{0, 10}, {1, 5}, {2, 3}, {3, 2}, {4, 1.5}, {5, 1}, {6, 0.5}, {7, 0.2}, {8, 0.1}, {9, 1}, {-1, 1}};
    for (const auto& c : cases) {
        setGain2Number = c.index;
        getDataToBuffer(1, 0);
        EXPECT_DOUBLE_EQ(complexDataBB[5], 32767.0 * c.gain / 4) << c.index;
    }
}

TEST_F(Channel, AConstantBlockHasOnlyItsDcBin) {
    init(512, 'r');
    const int c = 4000;
    setSamples(0, std::vector<int32_t>(600, c));
    getAndfftA(600, 0);
    const double want = 1.575 * c * 32767.0 / 32768.0 / 4.0;
    EXPECT_NEAR(complexDataA[0].x, want, 1e-9 * want);
    EXPECT_DOUBLE_EQ(DCoffsetA, complexDataA[0].x);
    for (int k : {1, 2, 100, 255}) EXPECT_NEAR(complexDataA[k].x, 0.0, 1e-9) << k;
}

TEST_F(Channel, LogScaleOfMagnitudes) {
    init(512, 'r');
    LOGpowerONed = 1;
    const struct {
        double magnitude, shown;
    } cases[] = {{0.05, 0}, {0.1, 0}, {1, 10}, {100, 30}};
    for (const auto& c : cases) {
        // A constant block whose DC bin is the magnitude: c * 1.575 * 32767/32768/4 = m.
        std::vector<complexDouble> data(512);
        for (auto& d : data) d.x = c.magnitude / 1.575;
        dofftJon(data.data(), 0, 7);
        EXPECT_NEAR(data[0].x, c.shown, 1e-9) << c.magnitude;
    }
}

// Which bins of a spectrum of ones a cut clears.
std::vector<int> cleared(int dcCut, int dc, int acCut, int ac, int rate = 120, int points = 512) {
    std::vector<complexDouble> data(QUAR_MAX_POINTS, complexDouble{1.0, 1.0});
    ACDCfilter(data.data(), dcCut, dc, acCut, ac, rate, points);
    std::vector<int> bins;
    for (int k = 0; k < QUAR_MAX_POINTS; ++k)
        if (data[k].x == 0.0 && data[k].y == 0.0) bins.push_back(k);
    return bins;
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int k = first; k <= last; ++k) v.push_back(k);
    return v;
}

TEST_F(Channel, DcAndMainsCuts) {
    const struct {
        int mode, bins;
    } dc[] = {{0, 1}, {1, 0}, {2, 2}, {3, 4}, {4, 8}, {5, 12}, {6, 17}, {7, 0}, {-1, 0}};
    for (const auto& c : dc) EXPECT_EQ(cleared(1, c.mode, 0, 0), range(0, c.bins - 1)) << "DC mode " << c.mode;
    EXPECT_EQ(cleared(1, 0, 0, 0), std::vector<int>{0});
    EXPECT_EQ(cleared(0, 6, 0, 1), std::vector<int>{});  // both switched off
    EXPECT_EQ(cleared(0, 0, 1, 1), range(251, 259));
    EXPECT_EQ(cleared(0, 0, 1, 2), range(192, 276));  // beyond the Nyquist bin 255
    EXPECT_EQ(cleared(0, 0, 1, 7), std::vector<int>{});
    // Bins at or beyond the size are never touched; a rate of 0 clears nothing.
    EXPECT_EQ(cleared(0, 0, 1, 2, 120, 256), range(96, 137));
    EXPECT_EQ(cleared(0, 0, 1, 2, 60, 64), range(48, 63));  // 48..68 held below the size
    EXPECT_EQ(cleared(1, 6, 1, 2, 0, 512), std::vector<int>{});
}

class Peaks : public QuarTest {
  protected:
    void SetUp() override {
        QuarTest::SetUp();
        init(512, 'r');
        for (int c = 0; c < 4; ++c) setSamples(c, std::vector<int32_t>(1024, 0));
    }
    // A sine of `hz` and `amplitude` on channel c.
    void sine(int c, double hz, double amplitude) {
        std::vector<int32_t> s(1024);
        for (int n = 0; n < 1024; ++n) s[n] = static_cast<int32_t>(amplitude * std::sin(2 * M_PI * hz * n / 120.0));
        setSamples(c, s);
    }
};

TEST_F(Peaks, ThreeStrongestBinsOfASine) {
    sine(0, 10.0, 4000);
    getAndfftA(1024, 0);
    EXPECT_NEAR(peakFFTA[0].f, 42 * 0.234375, 0.25);
    EXPECT_GT(peakFFTA[0].v, peakFFTA[1].v);
    EXPECT_EQ(PeakfftPower[0][0][0].v, peakFFTA[0].v);
    EXPECT_EQ(PeakfftPower[0][0][0].x, static_cast<int>(std::lround(peakFFTA[0].f / 0.234375)));
    EXPECT_EQ(peakFFTAav[0], peakFFTA[0].v);
    // The 64-band mode reports band numbers.
    fftp512Band = 1;
    getAndfftA(1024, 0);
    EXPECT_EQ(PeakfftPower[0][0][0].x, covFFT512BandFtoN(peakFFTA[0].f));
}

TEST(PeakScan, TiesAndTheScanDirection) {
    struct Case {
        const char* name;
        std::vector<double> values;  // bins 0..
        int select;
        float best[3];
        int bin[3];
    };
    const Case cases[] = {
        {"tie upwards: the lower bin first", {0, 5, 0, 5}, 2, {5, 5, 0}, {1, 3, 0}},
        {"tie downwards: the higher bin first", {0, 5, 0, 5}, 1, {5, 5, 0}, {3, 1, 0}},
        {"rising values fill only the first", {1, 2, 3}, 2, {3, 0, 0}, {2, 0, 0}},
        {"falling values fill all three", {3, 2, 1}, 2, {3, 2, 1}, {0, 1, 2}},
        {"downwards over falling values", {3, 2, 1}, 1, {3, 0, 0}, {0, 0, 0}},
        {"a later smaller value takes the free second place", {1, 4, 2, 3}, 2, {4, 3, 0}, {1, 3, 0}},
        {"no scan for other modes", {1, 2, 3}, 3, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<complexDouble> spectrum;
        for (double v : c.values) spectrum.push_back({v, 0.0});
        float best[3] = {0, 0, 0};
        int bin[3] = {0, 0, 0};
        quarmix::scanPeaks(spectrum.data(), 0, static_cast<int>(spectrum.size()), c.select, best, bin);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(best[r], c.best[r]) << r;
            EXPECT_EQ(bin[r], c.bin[r]) << r;
        }
    }
}

TEST_F(Peaks, AnEmptyRangeZeroesChannelOneAndKeepsTheOthers) {
    sine(0, 10.0, 4000);
    sine(1, 10.0, 4000);
    getAndfftA(1024, 0);
    getAndfftB(1024, 0);
    const peakFFT before = peakFFTB[0];
    ASSERT_GT(before.v, 0.0f);
    for (int c : {0, 1}) {
        UsePeakModeX[c] = 1;
        LowFX[c] = 20.0f;
        HighFX[c] = 10.0f;
    }
    getAndfftA(1024, 0);
    getAndfftB(1024, 0);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(peakFFTA[r].v, 0.0f);
        EXPECT_EQ(peakFFTA[r].f, 0.0f);
    }
    EXPECT_EQ(peakFFTB[0].v, before.v);
    EXPECT_EQ(peakFFTB[0].f, before.f);
    // A mode outside 0..3 is an empty range as well.
    UsePeakModeX[1] = 9;
    sine(1, 20.0, 4000);
    getAndfftB(1024, 0);
    EXPECT_EQ(peakFFTB[0].f, before.f);
}

TEST_F(Peaks, TheHostsRangeIsHeldInsideTheSpectrum) {
    sine(2, 50.0, 4000);
    UsePeakModeX[2] = 1;
    LowFX[2] = -1e9f;
    HighFX[2] = 1e30f;
    getAndfftD(1024, 0);
    EXPECT_NEAR(peakFFTD[0].f, 50.0, 0.25);
    // The family member writes only its own channel's records.
    EXPECT_EQ(peakFFTA[0].v, 0.0f);
    EXPECT_EQ(peakFFTE[0].v, 0.0f);
    EXPECT_EQ(PeakfftPower[3][0][0].v, 0.0f);
    sine(3, 20.0, 4000);
    const peakFFT d = peakFFTD[0];
    getAndfftE(1024, 0);
    EXPECT_NEAR(peakFFTE[0].f, 20.0, 0.25);
    EXPECT_EQ(peakFFTEav[0], peakFFTE[0].v);
    EXPECT_EQ(PeakfftPower[3][0][0].v, peakFFTE[0].v);
    EXPECT_EQ(peakFFTD[0].v, d.v);
}

TEST_F(Peaks, CoherenceModeKeepsTheComplexSpectrumOnly) {
    sine(0, 10.0, 4000);
    getAndfftA(1024, 0);
    const peakFFT peak = peakFFTA[0];
    const double dc = DCoffsetA;
    sine(0, 20.0, 4000);
    getAndfftA(1024, 1);
    EXPECT_EQ(peakFFTA[0].f, peak.f);
    EXPECT_EQ(DCoffsetA, dc);
    // The magnitude array holds the windowed samples, the coherence array the spectrum.
    EXPECT_DOUBLE_EQ(complexDataA[1].x, complexDataAA[1]);
    const double re = complexDataAX[85].x, im = complexDataAX[85].y;  // 20 Hz = bin 85.33
    EXPECT_GT(std::hypot(re, im), 1000.0);
}

TEST_F(Peaks, MovingAverageOverTheRing) {
    calculationSelectX = 1;
    AverageTime = 2;
    sine(0, 10.0, 4000);
    getAndfftA(1024, 0);
    const double first = complexDataA[42].x;  // mean of the new row and a zero row
    EXPECT_EQ(avCount[0], 1);
    getAndfftA(1024, 0);
    EXPECT_NEAR(complexDataA[42].x, 2 * first, 1e-9 * first);
    EXPECT_EQ(avCount[0], 0);
    // A count beyond the ring counts as 64 and a stray position is held inside it.
    AverageTime = 1000;
    avCount[0] = 5000;
    getAndfftA(1024, 0);
    EXPECT_EQ(avCount[0], 1);
}

TEST_F(Peaks, AutomaticGainOfAZeroRingMultipliesByAThousand) {
    calculationSelectX = 2;
    AutoGain = 4;
    calculatePeakSelectX = 0;  // no search: the ring stays zero
    sine(1, 10.0, 4000);
    getAndfftB(1024, 0);
    const double gained = complexDataB[42].x;
    calculationSelectX = 0;
    getAndfftB(1024, 0);
    EXPECT_NEAR(gained, 1000.0 * complexDataB[42].x, 1e-9 * gained);
    EXPECT_EQ(avPeakCount[1], 1);
    // Beyond the ring: counts as 64, wraps there.
    calculationSelectX = 2;
    AutoGain = 500;
    avPeakCount[1] = 63;
    getAndfftB(1024, 0);
    EXPECT_EQ(avPeakCount[1], 0);
}

TEST_F(Channel, SamplesOutsideTheHostsLengthReadAsZero) {
    init(512, 'r');
    setSamples(0, std::vector<int32_t>(600, 100));
    recBufferLength = 600;
    getDataToBuffer(0, 1000);  // samples 488..999: 112 inside, the rest outside
    EXPECT_GT(complexDataAA[0], 0.0);
    EXPECT_GT(complexDataAA[111], 0.0);
    EXPECT_EQ(complexDataAA[112], 0.0);
    EXPECT_EQ(complexDataAA[511], 0.0);
    getARawwave(1000);
    EXPECT_EQ(datarawA[112], 0);
}

TEST_F(Channel, RawWaves) {
    init(512, 'n');
    std::vector<int32_t> s(512);
    for (int n = 0; n < 512; ++n) s[n] = n % 2 == 0 ? 400 : -200;
    setSamples(1, s);
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], 100);  // 400 * 1/4, not windowed
    EXPECT_EQ(datarawB[1], -50);
    EXPECT_DOUBLE_EQ(BRawwavePP, (100 - (-50)) / 2.55);
    // Windowing needs its port condition: openPort or openPort2 for CH2.
    rawwaveWindowing = 1;
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], 100);  // no port open: not windowed
    openPort2 = 1;
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], 0);  // Hanning weight 0
    openPort2 = 0;
    openPort = 1;
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], 0);
    openPort = 0;
    // Automatic gain to a peak of 50.
    rawwaveWindowing = 0;
    autoGainRawData = 1;
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], 50);
    EXPECT_EQ(datarawB[1], -25);
    // With no positive value the values stay as they are.
    for (auto& v : s) v = -v * (v > 0 ? 1 : -1);  // all negative or zero
    setSamples(1, s);
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], -100);
    // The DC offset moves the values by half of it.
    autoGainRawData = 0;
    DCcutONed = 1;
    DCoffsetB = 20;
    for (int n = 0; n < 512; ++n) s[n] = n % 2 == 0 ? 400 : -200;
    setSamples(1, s);
    getBRawwave(0);
    EXPECT_EQ(datarawB[0], 90);
}

TEST_F(Channel, LargeSamplesTimesAGainSaturate) {
    init(512, 'r');
    setSamples(0, std::vector<int32_t>(512, INT32_MAX));
    setSamples(3, std::vector<int32_t>(512, INT32_MIN));
    setGain1Number = setGain4Number = 0;  // x 10 / 4
    getARawwave(0);
    getERawwave(0);
    EXPECT_EQ(datarawA[7], INT_MAX);
    EXPECT_EQ(datarawE[7], INT_MIN);
    autoGainRawData = 1;
    getARawwave(0);
    EXPECT_EQ(datarawA[7], 50);
}

}  // namespace
