// The sound gain steps of each build as every reader takes them: the analysis's staging of
// the sound inputs, the sound displays' reciprocal and display gains and the raw-wave
// readers; a step the build's table lacks (13 or 14 from a main-build file in an
// instance, or an EEG channel step above 8) gives gain 1 and reads nothing past a table.
// Also the numbered sound windows' titles by build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "desktop/analysis/sound_gain.h"
#include "desktop/graphs/numbered_windows.h"
#include "desktop/sound-displays/AM2DBarGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundView.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "tests/analysis/fixture.h"
#include "tests/instances/edition_scope.h"

using instances::Build;

namespace {

struct GainCase {
    Build build;
    int step;
    double gain;
};
// clang-format off
constexpr GainCase kGainCases[] = {
    {Build::xelosoundC, 0, 100},   {Build::xelosoundC, 1, 50},    {Build::xelosoundC, 5, 2},
    {Build::xelosoundC, 6, 1},     {Build::xelosoundC, 12, 0.01}, {Build::xelosoundC, 13, 1},
    {Build::xelosoundC, 14, 1},    {Build::xelosoundC, -1, 1},    {Build::xelosoundA, 9, 0.1},
    {Build::xelo, 0, 400},         {Build::xelo, 1, 200},         {Build::xelo, 2, 100},
    {Build::xelo, 8, 1},           {Build::xelo, 14, 0.01},       {Build::xelo, 15, 1},
};
// clang-format on

std::string nameOf(const GainCase& c) {
    return std::string(instances::profileOf(c.build).applicationName) + " step " + std::to_string(c.step);
}

using InstanceSoundStaging = AnalysisTest;

}  // namespace

TEST_F(InstanceSoundStaging, TheSoundInputsAreScaledByTheBuildsStep) {
    for (const GainCase& c : kGainCases) {
        SCOPED_TRACE(nameOf(c));
        EditionScope edition(c.build);
        setGain1NumberSound = c.step;
        std::fill_n(outputBuffer, 512, 0.01f);
        startGetFromBuffer = 1;
        engine().getDataToBuffer(4, 0, 0);
        // The rectangular window's weight is 32767 / 32768; g × 3.05 × 0.25 on top.
        const double copy = static_cast<double>(0.01f * 100.0f * 4.0f);
        EXPECT_NEAR(magnitude(kStoreASound, 7), copy * 32767 / 32768 * c.gain * 3.05 * 0.25, 1e-9 * c.gain);
    }
}

TEST_F(InstanceSoundStaging, SwappedChannelsAnalyseTheRightInputAsTheLeft) {
    EditionScope edition(Build::xelosoundC);
    setGain1NumberSound = 6;
    std::fill_n(outputBuffer, 512, 0.01f);
    std::fill_n(outputBufferR, 512, 0.02f);
    ReversChannelSoundX = 1;
    startGetFromBuffer = 1;
    engine().getDataToBuffer(4, 0, 0);
    engine().getDataToBuffer(5, 0, 0);
    EXPECT_NEAR(magnitude(kStoreASound, 3), 2 * magnitude(kStoreBSound, 3), 1e-12);
    EXPECT_GT(magnitude(kStoreBSound, 3), 0.0);
    ReversChannelSoundX = 0;
}

TEST(InstanceSoundDisplays, ReciprocalAndDisplayGainsFollowTheBuildsTable) {
    AM2DBarGraphSoundController& bar = AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController();
    AMRawwaveGraphSoundController& raw = AMRawwaveGraphSoundController::sharedAMRawwaveGraphSoundController();
    for (const GainCase& c : kGainCases) {
        SCOPED_TRACE(nameOf(c));
        EditionScope edition(c.build);
        setGain1NumberSound = c.step;
        EXPECT_FLOAT_EQ(bar.setBar2DGain(0), static_cast<float>(1 / c.gain));
        EXPECT_FLOAT_EQ(raw.setRawWaveGain(0), static_cast<float>(1 / c.gain));
        bar.setBar2DGainAX();
        EXPECT_FLOAT_EQ(displayGainXSound[0].load(), static_cast<float>(c.gain));
    }
    // The EEG channel steps of modes 1..3: the same table in both builds, 1 past step 8.
    EditionScope edition(Build::xelosoundC);
    setGain2Number = 0;
    setGain3Number = 8;
    setGain4Number = 9;
    bar.setBar2DGainAX();
    EXPECT_FLOAT_EQ(displayGainXSound[1].load(), 10.0f);
    EXPECT_FLOAT_EQ(displayGainXSound[2].load(), 0.1f);
    EXPECT_FLOAT_EQ(displayGainXSound[3].load(), 1.0f);
    EXPECT_FLOAT_EQ(bar.setBar2DGain(3), 1.0f);
    setGain2Number = setGain3Number = setGain4Number = 5;
    setGain1NumberSound = 8;
}

TEST(InstanceSoundDisplays, RawReadersScaleAKnownBlockAndKeepTheBuffersWithoutOne) {
    struct Case {
        int step;
        float k;  // g / 8
    };
    const Case cases[] = {{0, 12.5f}, {12, 0.00125f}, {14, 0.125f}};  // 14: past the table, gain 1
    EditionScope edition(Build::xelosoundC);
    AM2DBarGraphSoundController& bar = AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController();
    fftpSound = 512;
    RawGainAJ = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        setGain1NumberSound = c.step;
        bar.setBar2DGainAX();
        for (int i = 0; i < 512; ++i) {
            outputBufferRaw[i] = i % 2 ? 0.001f : -0.001f;
            outputBufferRawR[i] = i % 2 ? 0.002f : 0.0f;
        }
        startGetFromBufferRaw = 1;
        getARawwaveSound();
        const float a = 2.0f * (0.001f * 350 * c.k);
        EXPECT_NEAR(datarawASound[1], a, 1e-5 * a);
        EXPECT_NEAR(datarawASound[0], -a, 1e-5 * a);
        EXPECT_NEAR(datarawBSound[1], 2 * a, 2e-5 * a);
        const double g = soundGainOfStep(c.step);
        EXPECT_NEAR(ARawwaveSoundPP, 2 * a * 4 / g, 1e-4 * a / g);
        EXPECT_NEAR(BRawwaveSoundPP, 2 * a * 4 / g, 1e-4 * a / g);
        // No new block: the buffers stay, both peak-to-peak values 0.
        startGetFromBufferRaw = 0;
        getARawwaveSound();
        EXPECT_NEAR(datarawASound[1], a, 1e-5 * a);
        EXPECT_EQ(ARawwaveSoundPP, 0.0);
        EXPECT_EQ(BRawwaveSoundPP, 0.0);
    }
    setGain1NumberSound = 8;
    RawGainAJ = 4.28f;
}

TEST(InstanceSoundTitles, NumberedWindowsCarryTheBuildsLetter) {
    int count = 0;
    int list[12] = {};
    WindowFrame frames[12] = {};
    const char* const kinds[] = {"RerizEreri BarGraph Window", "RerizEreri WaterFall Window",
                                 "RerizEreri Rawwave Window", "Quartz Composer RerizEreri Graph Window"};
    for (Build build : {Build::xelosoundA, Build::xelosoundB, Build::xelosoundC, Build::xelo}) {
        EditionScope edition(build);
        const std::string letter(instances::profileOf(build).titleSuffix);
        for (const char* title : kinds) {
            const NumberedWindowKind kind{title, &count, list, frames, {}, {}, nullptr, 0};
            EXPECT_EQ(numberedWindowName(kind, 3), std::string(title) + letter + " : 3");
            EXPECT_EQ(numberedWindowName(kind, 1), std::string(title) + letter + " : 1");
            // A number above eleven reads as 1.
            EXPECT_EQ(numberedWindowName(kind, 12), std::string(title) + letter + " : 1");
        }
    }
}
