#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "desktop/analysis/globals.h"
#include "tests/analysis/fixture.h"

namespace {

// Runs the cuts on two arrays of ones and returns the zeroed entries as ranges.
std::vector<std::pair<int, int>> cutRanges(int dcOn, int dc, int acOn, int ac, int rate, int n) {
    std::vector<complexDouble> m(static_cast<size_t>(n), {1.0, 1.0}), x(static_cast<size_t>(n), {1.0, 1.0});
    AMFFT::sharedAMFFT().ACDCfilter(m.data(), x.data(), dcOn, dc, acOn, ac, rate, n);
    std::vector<std::pair<int, int>> ranges;
    for (int k = 0; k < n; ++k) {
        const bool zeroM = m[k].x == 0.0 && m[k].y == 0.0;
        const bool zeroX = x[k].x == 0.0 && x[k].y == 0.0;
        EXPECT_EQ(zeroM, zeroX) << k;
        if (!zeroM) continue;
        if (!ranges.empty() && ranges.back().second == k - 1) {
            ranges.back().second = k;
        } else {
            ranges.push_back({k, k});
        }
    }
    return ranges;
}

TEST(Cuts, WorkedBins) {
    using R = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        int dcOn, dc, acOn, ac, rate, n;
        R expected;
    } cases[] = {
        {"AC 0 at 0.5 Hz", 0, 0, 1, 0, 128, 256, R{{98, 101}}},
        {"AC 7 at 0.5 Hz", 0, 0, 1, 7, 128, 256, R{{110, 139}}},
        {"DC 3 at 0.5 Hz", 1, 3, 0, 0, 128, 256, R{{0, 1}}},
        {"DC 10 is the whole spectrum", 1, 10, 0, 0, 128, 256, R{{0, 127}}},
        {"DC 1 below one bin", 1, 1, 0, 0, 120, 256, R{}},
        {"DC 0 is bin 0", 1, 0, 0, 0, 120, 256, R{{0, 0}}},
        {"both", 1, 0, 1, 1, 128, 256, R{{0, 0}, {118, 121}}},
        {"switched off", 0, 5, 0, 3, 128, 256, R{}},
        {"unknown indexes", 1, 11, 1, 8, 128, 256, R{}},
        {"no rate", 1, 10, 1, 7, 0, 256, R{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cutRanges(c.dcOn, c.dc, c.acOn, c.ac, c.rate, c.n), c.expected) << c.name;
    }
}

TEST(Cuts, LargestTransformStaysInsideTheStore) {
    // 70 Hz at 120 samples per second lies at bin 38229 of 65,536 points.
    const auto ranges = cutRanges(0, 0, 1, 7, 120, 65536);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, 30037);
    EXPECT_EQ(ranges[0].second, 38228);
    // A band beyond the arrays handed in stops at their end.
    EXPECT_EQ(cutRanges(0, 0, 1, 7, 60, 128), (std::vector<std::pair<int, int>>{{117, 127}}));
}

using SoundStep = AnalysisTest;

TEST_F(SoundStep, StagingGainAndWindow) {
    startGetFromBuffer = 1;
    std::fill_n(outputBuffer, 512, 0.01f);
    engine().getDataToBuffer(4, 0, 0);
    const double expected = static_cast<double>(0.01f * 100.0f * 4.0f) * 32767 / 32768 * 0.7625;
    EXPECT_NEAR(magnitude(kStoreASound, 7), expected, 1e-9);
    EXPECT_NEAR(magnitude(kStoreASound, 7), 0.01 * 400 * 32767 / 32768 * 0.7625, 1e-6);
    EXPECT_EQ(startGetFromBuffer.load(), 1);  // no audio running: the flag stays set
    startSound = 1;
    engine().getDataToBuffer(5, 0, 0);
    EXPECT_EQ(startGetFromBuffer.load(), 0);
    stopWindFunction = 1;
    engine().getDataToBuffer(4, 0, 0);
    EXPECT_EQ(magnitude(kStoreASound, 7), 0.0);
}

// A cosine on `bin` of fftpSound points in the left (or right) input.
void soundCosine(float* buffer, int n, int bin, double amplitude) {
    for (int i = 0; i < n; ++i)
        buffer[i] = static_cast<float>(amplitude * std::cos(2.0 * M_PI * bin * i / n));
}

TEST_F(SoundStep, MainsCutTable) {
    fftpSound = 32768;
    engine().fftinit2(15, 'r');
    for (int i = 0; i < 32768; ++i) outputBuffer[i] = static_cast<float>((i % 97) * 0.001);
    startGetFromBuffer = 1;
    ACcutAJX = 60;
    engine().getAndfftASound(0, 0, 0);
    for (int k = 40; k <= 52; ++k) {
        if (k == 45 || k == 47) {
            EXPECT_EQ(magnitude(kStoreASound, k), 0.0) << k;
        } else {
            EXPECT_NE(magnitude(kStoreASound, k), 0.0) << k;
        }
    }
    fftpSound = 4096;
    engine().fftinit2(12, 'r');
    startGetFromBuffer = 1;
    engine().getAndfftASound(0, 0, 0);
    for (int k = 1; k < 100; ++k) EXPECT_NE(magnitude(kStoreASound, k), 0.0) << k;
}

TEST_F(SoundStep, LowFrequencyGains) {
    fftpSound = 16384;
    engine().fftinit2(14, 'r');
    DCcutONed = 0;
    for (int i = 0; i < 16384; ++i) outputBuffer[i] = static_cast<float>(0.5 + (i % 31) * 0.001);
    startGetFromBuffer = 1;
    engine().getAndfftASound(0, 0, 0);
    std::vector<double> plain(20);
    for (int k = 0; k < 20; ++k) plain[k] = magnitude(kStoreASound, k);
    LowFrequencyAJX = 1;
    setRecordingC20SliderX = 2.0f;
    engine().getAndfftASound(0, 0, 0);
    for (int k = 0; k < 20; ++k) {
        const double factor = (k >= 6 && k <= 9) ? 2.0 : 1.0;
        EXPECT_DOUBLE_EQ(magnitude(kStoreASound, k), plain[k] * factor) << k;
    }
}

TEST_F(SoundStep, SwappedChannelsAndOwnPositions) {
    fftpSound = 512;
    soundCosine(outputBufferR, 512, 20, 0.1);
    startGetFromBuffer = 1;
    ReversChannelSoundX = 1;
    calculationSelectX = 1;
    AverageTime = 4;
    engine().getAndfftASound(0, 0, 0);
    EXPECT_GT(magnitude(kStoreASound, 20), 0.0);  // left step sees the right input
    EXPECT_EQ(magnitude(kStoreBSound, 20), 0.0);
    engine().getAndfftBSound(0, 0, 0);
    EXPECT_EQ(magnitude(kStoreBSound, 20), 0.0);  // right step sees the (silent) left one
    // Each input advanced its own averaging position once.
    EXPECT_EQ(avCountSound[0].load(), 1);
    EXPECT_EQ(avCountSound[1].load(), 1);
    EXPECT_EQ(avCount[0].load(), 0);
}

TEST_F(SoundStep, PeaksDcAndHistoryRows) {
    fftpSound = 512;
    fftp512BandSound = 0;
    mSampleRateSound = 512;  // 1 Hz per bin
    soundCosine(outputBuffer, 512, 30, 0.1);
    startGetFromBuffer = 1;
    DCoffsetA = 123.0;
    engine().getAndfftASound(0, 0, 0);
    EXPECT_FLOAT_EQ(peakFFTASound[0].hz.load(), 30.0f);
    EXPECT_GT(peakFFTASound[0].value.load(), 0.0f);
    EXPECT_EQ(PeakfftPowerSound[0][0][0].bin, 30);
    EXPECT_EQ(PeakfftPowerSound[0][0][0].value, peakFFTASound[0].value.load());
    EXPECT_EQ(peakFFTAavSound[0], static_cast<double>(peakFFTASound[0].value.load()));
    // The sound step keeps its own DC value; CH1's is left alone.
    EXPECT_EQ(DCoffsetA.load(), 123.0);
    // Peak target 1 writes no history row.
    PeakfftPowerSound[0][0][0] = {};
    engine().getAndfftASound(0, 0, 1);
    EXPECT_EQ(PeakfftPowerSound[0][0][0].bin, 0);
    // An empty range publishes zeros in both records.
    UsePeakModeX[0] = 4;
    engine().getAndfftASound(0, 0, 0);
    engine().getAndfftBSound(0, 0, 0);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(peakFFTASound[j].value.load(), 0.0f);
        EXPECT_EQ(peakFFTBSound[j].hz.load(), 0.0f);
    }
}

TEST_F(SoundStep, AutomaticGainUsesTheInputsOwnHistory) {
    fftpSound = 512;
    mSampleRateSound = 512;
    soundCosine(outputBuffer, 512, 30, 0.1);
    startGetFromBuffer = 1;
    calculationSelectX = 2;
    AutoGain = 2;
    engine().getAndfftASound(0, 0, 0);
    EXPECT_EQ(avPeakCountSound[0].load(), 1);
    EXPECT_EQ(avPeakCountSound[1].load(), 0);
    // Mean of (peak, 0) is peak / 2: the strongest bin comes out at 40.
    EXPECT_NEAR(magnitude(kStoreASound, 30), 40.0, 1e-6);
    // A silent input: mean 0 becomes 0.01, no division by zero.
    engine().getAndfftBSound(0, 0, 0);
    EXPECT_EQ(magnitude(kStoreBSound, 30), 0.0);
}

TEST_F(SoundStep, TestSine) {
    engine().sinwaveSoundTestPower(500.0f);
    EXPECT_FLOAT_EQ(PPvoltSound.load(), static_cast<float>(500.0f * 0.1085 / 100));
    fftpSound = 512;
    startGetFromBuffer = 0;
    engine().sinwaveSoundTest(439.0f, 90);
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    // q = 44100 / 439 / 72 = 1.3952, d = trunc(q * 18) = 25
    for (int i = 0; i < 25; ++i) EXPECT_EQ(outputBufferR[i], 0.0f) << i;
    const float volt = PPvoltSound;
    for (int i : {1, 10, 100}) {
        const float expected = static_cast<float>(volt * std::sin(static_cast<float>(i) * 439.0f / 7000.0));
        EXPECT_FLOAT_EQ(outputBuffer[i], expected);
        EXPECT_FLOAT_EQ(outputBufferBar[i], expected);
        EXPECT_FLOAT_EQ(outputBufferRaw[i], expected);
        EXPECT_FLOAT_EQ(outputBufferR[25 + i], expected);
        EXPECT_FLOAT_EQ(outputBufferRawR[25 + i], expected);
    }
    ReversPolaritySoundX = 1;
    engine().sinwaveSoundTest(439.0f, 100);  // not a listed phase: no delay
    EXPECT_FLOAT_EQ(outputBufferR[10], -outputBuffer[10]);
    engine().sinwaveSoundTest(0.0f, 90);  // 0 Hz: silence, no delay computed from it
    EXPECT_EQ(outputBuffer[10], 0.0f);
    EXPECT_EQ(outputBufferR[10], 0.0f);
}

}  // namespace
