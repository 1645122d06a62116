// From the record buffers to the brain-state levels: a 10 Hz test sine, analysed by
// the spectral engine and stepped through the analysis entry, is alpha (BS4) on CH1.
#include <cmath>
#include <numbers>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "tests/brainstate/fixture.h"

namespace {

struct EndToEnd : ::testing::Test {
    void SetUp() override {
        resetBrainStateGlobals();
        AMFFT::sharedAMFFT().resetForTesting();
        AMFFT::sharedAMFFT().fftinit(fftpX.load(), windSape.load());
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        initbrainSWX();
    }
    void TearDown() override {
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        AMFFT::sharedAMFFT().resetForTesting();
        resetBrainStateGlobals();
    }

    // Fills the record buffers with a sine of `hz` at amplitude `p` test-power units,
    // then analyses and steps CH1 `steps` times while the position advances.
    void runSine(double hz, float p, int steps) {
        AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
        port.initMalloc(20000);
        port.recCleare();
        port.PPvolt = static_cast<float>(6.144 * p);
        port.sinwaveTest(static_cast<float>(SampleSpeed.load() / (2.0 * std::numbers::pi * hz)), 0);
        AM3DSpectrumGLView& view = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
        for (int i = 0; i < steps; ++i) {
            ploop = 1000 + 7 * i;
            AMFFT::sharedAMFFT().getAndfftA(ploop.load(), 0, 0);
            view.waven3DBSQC(0);
        }
    }
};

TEST_F(EndToEnd, TenHertzSineIsAlphaOnCH1) {
    // Amplitude 122.88 sample units puts the 10 Hz bins inside the default 2.52..15.05.
    runSine(10.0, 20.0f, 64);
    float best = -1.0f;
    int bestState = 0;
    for (int k = 1; k <= 8; ++k) {
        const float level = brainStateLevel(0, k);
        if (level > best) best = level, bestState = k;
    }
    EXPECT_EQ(bestState, 4);
    EXPECT_EQ(brainStateLevel(0, 4), 64.0f);
    const BSCountRecord& place = peakSWfftCount[0][4][0];
    EXPECT_GE(place.hz, 8.0f);
    EXPECT_LE(place.hz, 12.1f);
    // The peak ring of CH1 moved with every step.
    EXPECT_EQ(PeakfftPowerFV[0][63][0].row, 63);
}

TEST_F(EndToEnd, SineFrequencySelectsItsState) {
    const std::pair<double, int> cases[] = {{6.5, 3}, {10.0, 4}, {17.5, 6}};
    for (auto [hz, state] : cases) {
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        runSine(hz, 20.0f, 64);
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(brainStateLevel(0, k), k == state ? 64.0f : 0.0f) << hz << " Hz, BS" << k;
    }
}

}  // namespace
