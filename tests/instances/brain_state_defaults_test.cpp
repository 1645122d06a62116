// The instance's default brain-state bands: BS7 and BS8 end below 30 Hz. A sine through the
// analysis and the brain-state step lands in the state the defaults give it.
#include <cmath>
#include <numbers>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "tests/brainstate/fixture.h"
#include "tests/instances/edition_scope.h"

using instances::Build;

namespace {

struct Defaults : ::testing::Test {
    void SetUp() override {
        resetBrainStateGlobals();
        AMFFT::sharedAMFFT().resetForTesting();
        AMFFT::sharedAMFFT().fftinit(fftpX.load(), windSape.load());
    }
    void TearDown() override {
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        AMFFT::sharedAMFFT().resetForTesting();
        resetBrainStateGlobals();
        initbrainSWX();
    }
    // The states BS1..BS8 that a sine of `hz` on CH1 counts for after 64 steps.
    std::vector<int> statesOfSine(double hz) {
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        initbrainSWX();
        AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
        port.initMalloc(20000);
        port.recCleare();
        port.PPvolt = static_cast<float>(6.144 * 20.0);
        port.sinwaveTest(static_cast<float>(SampleSpeed.load() / (2.0 * std::numbers::pi * hz)), 0);
        AM3DSpectrumGLView& view = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
        for (int i = 0; i < 64; ++i) {
            ploop = 1000 + 7 * i;
            AMFFT::sharedAMFFT().getAndfftA(ploop.load(), 0, 0);
            view.waven3DBSQC(0);
        }
        std::vector<int> states;
        for (int k = 1; k <= 8; ++k)
            if (brainStateLevel(0, k) > 0.0f) states.push_back(k);
        return states;
    }
};

}  // namespace

TEST_F(Defaults, ASineCountsInTheStateOfItsBuildsDefaults) {
    struct Case {
        Build build;
        double hz;
        std::vector<int> states;
    } cases[] = {
        {Build::xelosoundC, 28.0, {8}},
        {Build::xelo, 28.0, {7}},
        {Build::xelosoundC, 31.0, {}},
        {Build::xelosoundA, 10.0, {4}},
    };
    for (const Case& c : cases) {
        EditionScope scope(c.build);
        EXPECT_EQ(statesOfSine(c.hz), c.states) << c.hz << " Hz in " << instances::currentProfile().applicationName;
    }
}

TEST_F(Defaults, BothResetsTakeTheInstanceBandsOnEveryRow) {
    auto low = [](int row, int k) { return brainSWX[row][bsw::FLX + k - 1].f(); };
    auto high = [](int row, int k) { return brainSWX[row][bsw::FHX + k - 1].f(); };
    {
        EditionScope scope(Build::xelosoundB);
        initbrainSWX();
        for (int row : {0, 3, 4, 9}) {
            EXPECT_FLOAT_EQ(low(row, 7), 20.072f) << row;
            EXPECT_FLOAT_EQ(high(row, 7), 27.246f) << row;
            EXPECT_FLOAT_EQ(low(row, 8), 27.464f) << row;
            EXPECT_FLOAT_EQ(high(row, 8), 29.783f) << row;
            EXPECT_FLOAT_EQ(low(row, 1), 0.29f) << row;
            // The switch panel's one-row reset reads the same table.
            const BrainStateLimits d = brainStateDefaultLimits(row, 6);  // BS7
            EXPECT_FLOAT_EQ(d.freqLow, 20.072f);
            EXPECT_FLOAT_EQ(d.freqHigh, 27.246f);
        }
    }
    // The main build: pair rows keep the 20 Hz edge of the whole-table reset.
    initbrainSWX();
    EXPECT_FLOAT_EQ(low(0, 7), 20.072f);
    EXPECT_FLOAT_EQ(low(4, 7), 20.0f);
    EXPECT_FLOAT_EQ(high(4, 8), 50.0f);
    EXPECT_FLOAT_EQ(brainStateDefaultLimits(4, 6).freqLow, 20.072f);
}
