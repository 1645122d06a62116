// The step entries: the analysis entry, the draw-pass gate and the paced entry.
#include <atomic>
#include <thread>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "tests/brainstate/fixture.h"

class EntriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetBrainStateGlobals();
        initbrainSWX();
        input.mag = [this](int, int) { return static_cast<double>(++value); };
        input.coh = [](int, double, int) { return 50.0; };
        shared.setInput(&input);
        shared.initPosition();
    }
    void TearDown() override {
        shared.setInput(nullptr);
        shared.initPosition();
        resetBrainStateGlobals();
    }
    // Rows of CH1's history that have been filled.
    double newestCH1() const { return shared.complexDataA3[0][0]; }

    AM3DSpectrum& shared = AM3DSpectrum::sharedAM3DSpectrum();
    AM3DSpectrumGLView& view = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
    FakeInput input;
    int value = 0;
};

TEST_F(EntriesTest, AnalysisEntryStepsOneSource) {
    view.waven3DBSQC(0);
    EXPECT_EQ(input.magnitudeReads, 64);
    EXPECT_NE(newestCH1(), 0.0);
    EXPECT_EQ(peakSWfftCount[0][1][0].row, 19);  // row 0 of the power table refreshed
    EXPECT_EQ(PeakfftPowerFV[0][63][0].row, 63);

    view.waven3DBSQC(9);
    EXPECT_EQ(input.coherenceReads, 64);
    EXPECT_NE(shared.complexDataJ3[0][0], 0.0);
}

TEST_F(EntriesTest, AnalysisEntryGates) {
    for (int n : {10, -1, 1000}) view.waven3DBSQC(n);
    EXPECT_EQ(input.magnitudeReads + input.coherenceReads, 0);

    ShowWindow3DWaterFallBS = 1;
    for (int n = 0; n < 10; ++n) view.waven3DBSQC(n);
    ShowWindow3DWaterFallBS = 0;
    setPauseX = 1;
    for (int n = 0; n < 10; ++n) view.waven3DBSQC(n);
    EXPECT_EQ(input.magnitudeReads + input.coherenceReads, 0);

    // The draw-pass marker belongs to the 3D view only.
    setPauseX = 0;
    FirstOne = 0;
    view.waven3DBSQC(1);
    EXPECT_EQ(input.magnitudeReads, 64);
}

TEST_F(EntriesTest, DrawPassGateFollowsTheMarker) {
    const int markers[][2] = {{0, 0}, {2, 0}, {1, 64}, {3, 64}, {-1, 0}};
    for (auto [marker, reads] : markers) {
        input.magnitudeReads = 0;
        FirstOne = marker;
        shared.waven(0, 0, 2, 0, 1);
        EXPECT_EQ(input.magnitudeReads, reads) << "marker " << marker;
    }
}

TEST_F(EntriesTest, PacedEntryInRecordMode) {
    AM3DSpectrumGLView v;
    v.setDemoNumber(2);  // CH1 alone
    setRecX = 1;
    tploop = 4;
    tploopBB = 100;
    ploop = 103;
    v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 0);
    EXPECT_EQ(tploopBB, 100);

    ploop = 104;  // a row is due, but port 1 is closed
    v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 0);
    EXPECT_EQ(tploopBB, 104);

    openPort = 1;
    ploop = 107;
    v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 0);
    ploop = 108;
    v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 64);
    EXPECT_EQ(tploopBB, 108);

    setPauseX = 1;  // paused: no row, mark still moves
    ploop = 112;
    v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 64);
    EXPECT_EQ(tploopBB, 112);
}

TEST_F(EntriesTest, PacedEntryInPlayModeRunsOnEveryCall) {
    AM3DSpectrumGLView v;
    v.setDemoNumber(2);
    setRecX = 0;
    tploopBB = 55;
    for (int i = 0; i < 3; ++i) v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 3 * 64);
    EXPECT_EQ(tploopBB, 55);
    setPauseX = 1;
    v.waven3DBS();
    EXPECT_EQ(input.magnitudeReads, 3 * 64);
}

TEST_F(EntriesTest, ViewSelections) {
    AM3DSpectrumGLView v;
    const int demo[][4] = {{0, 1, 0, 0},   {1, 1, 0, 1},  {2, 0, 0, 2},
                           {11, 0, 0, 11}, {12, 0, 0, 0}, {13, 0, 1, 0}};
    for (auto [n, one, two, shape] : demo) {
        v.setDemoNumber(n);
        EXPECT_EQ(v.oneBrainwave, one) << n;
        EXPECT_EQ(v.towBrainwave, two) << n;
        EXPECT_EQ(v.shapeChange, shape) << n;
    }
    const int viewX[][4] = {{0, 1, 0, 0}, {1, 1, 0, 1}, {2, 0, 0, 0},
                            {3, 0, 1, 0}, {4, 0, 0, 2}, {11, 0, 0, 9}};
    for (auto [x, one, two, shape] : viewX) {
        v.setViewX(x);
        EXPECT_EQ(v.oneBrainwave, one) << x;
        EXPECT_EQ(v.towBrainwave, two) << x;
        EXPECT_EQ(v.shapeChange, shape) << x;
    }
    v.setViewX(12);
    EXPECT_EQ(v.shapeChange, 9);
}

// Outputs, MIDI threads and the main thread all request steps; one runs at a time,
// so every request adds exactly one row and no row is torn.
TEST_F(EntriesTest, ConcurrentRequestsAreSerialised) {
    std::atomic<int> calls{0};
    input.mag = [&calls](int type, int) {
        calls.fetch_add(1, std::memory_order_relaxed);
        return 1.0 + type;
    };
    constexpr int kThreads = 4, kSteps = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < kSteps; ++i) {
                view.waven3DBSQC(0);
                (void)brainStateLevel(0, 4);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(calls.load(), kThreads * kSteps * 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) ASSERT_EQ(shared.complexDataA3[r][c], 1.0);
}
