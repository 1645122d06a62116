// The sound waterfall's history: steps per selection with their requests and peak moves,
// the log scale, coherence heights, the published newest rows, the clear.
#include <cmath>
#include <vector>

#include "tests/sound-waterfall/fixture.h"

namespace {

class SoundHistoryTest : public SoundWaterfallTest {
  protected:
    void SetUp() override {
        SoundWaterfallTest::SetUp();
        fftp512BandSound = 0;  // per bin unless a test says otherwise
    }
};

}  // namespace

TEST_F(SoundHistoryTest, RowsAfterStepsFromAClear) {
    int n = 0;
    input.mag = [&n](int type, int bin) { return type == kStoreASound ? 1000.0 * n + bin : -1.0; };
    model->initPositionZ();
    n = 1;
    step(3);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(model->complexDataA3B[0][k], static_cast<double>(static_cast<float>(1000 + k)));
        EXPECT_EQ(model->complexDataA3B[1][k], model->complexDataA3B[0][k]);
        for (int r = 2; r < 128; ++r) ASSERT_EQ(model->complexDataA3B[r][k], 0.0) << r;
    }
    n = 2;
    step(3);
    EXPECT_EQ(model->complexDataA3B[0][5], 2005.0);
    EXPECT_EQ(model->complexDataA3B[1][5], 2005.0);
    EXPECT_EQ(model->complexDataA3B[2][5], 1005.0);
    EXPECT_EQ(model->complexDataA3B[3][5], 0.0);
    // Every surface column c shows history column 63 - c, and SoundPowerOutA the newest row.
    for (int r = 0; r < 128; ++r)
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(model->positZ[r][63 - k], static_cast<float>(model->complexDataA3B[r][k]));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(SoundPowerOutA[i], model->positZ[0][63 - i]) << i;
}

TEST_F(SoundHistoryTest, SixtyFourColumnsLeaveTheOthersAlone) {
    model->positZ[0][100] = 7.0f;
    model->complexDataA3B[5][100] = 7.0;
    input.mag = [](int, int) { return 1.0; };
    step(3);
    model->initPositionZ();
    EXPECT_EQ(model->positZ[0][100], 7.0f);
    EXPECT_EQ(model->complexDataA3B[5][100], 7.0);
    gridZSound = 128;
    step(3);
    EXPECT_EQ(model->positZ[0][0], 1.0f);
    EXPECT_EQ(model->complexDataA3B[0][127], 1.0);
}

TEST_F(SoundHistoryTest, LogScaleHeights) {
    struct Case {
        double power;
        float height;
    };
    for (Case c :
         {Case{0.001, 0.0f}, Case{1.0, 15.0f}, Case{100.0, 25.0f}, Case{0.0001, 0.0f}, Case{0.0, 0.0f}}) {
        input.mag = [&c](int, int) { return c.power; };
        step(3, 0, 0, 1);
        EXPECT_FLOAT_EQ(model->positZ[0][0], c.height) << c.power;
        EXPECT_FLOAT_EQ(SoundPowerOutA[0], c.height) << c.power;
    }
}

TEST_F(SoundHistoryTest, FullCoherenceIsFiveOrTenInBothModes) {
    std::vector<int> pairs;
    input.coh = [&pairs](int pair, double, int) {
        pairs.push_back(pair);
        return 100.0;
    };
    struct Case {
        int bandMode, high;
        float height;
    };
    for (Case c : {Case{0, 0, 5.0f}, Case{0, 1, 10.0f}, Case{1, 0, 5.0f}, Case{1, 1, 10.0f}}) {
        fftp512BandSound = c.bandMode;
        step(7, 0, c.high);
        EXPECT_EQ(model->positCZ[0][0], c.height) << c.bandMode << c.high;
        EXPECT_EQ(model->positCZ[0][63], c.height) << c.bandMode << c.high;
    }
    // The sound pair is asked for, never an EEG pair.
    EXPECT_TRUE(std::all_of(pairs.begin(), pairs.end(), [](int p) { return p == kSoundPairType; }));
}

TEST_F(SoundHistoryTest, CoherenceHighRescalesTheWholeBandSurface) {
    fftp512BandSound = 1;
    input.coh = [](int, double, int) { return 50.0; };  // 2.5 in the band history
    step(7, 0, 0);
    step(7, 0, 1);
    EXPECT_EQ(model->positCZ[2][10], 5.0f);  // the older row takes the new factor
    fftp512BandSound = 0;
    step(7, 0, 0);
    step(7, 0, 1);
    EXPECT_EQ(model->positCZ[0][10], 5.0f);  // per bin: 50 / 10
    EXPECT_EQ(model->positCZ[2][10], 2.5f);  // 50 / 20 stays
}

TEST_F(SoundHistoryTest, AConsumerStepSitsBetweenDisplaySteps) {
    input.mag = [](int, int bin) { return static_cast<double>(bin); };
    step(3, 20, 0, 1);
    model->wavenZ(3, 2, 0, 0, 0);  // the brain-state consumer's step
    step(3, 20, 0, 1);
    const auto& h = model->complexDataA3B;
    EXPECT_FLOAT_EQ(static_cast<float>(h[0][1]), static_cast<float>(5.0 * (std::log10(21.0) + 3.0)));
    EXPECT_EQ(h[2][1], 1.0);  // linear, from bin 0
    EXPECT_FLOAT_EQ(static_cast<float>(h[3][1]), static_cast<float>(5.0 * (std::log10(21.0) + 3.0)));
}

TEST_F(SoundHistoryTest, SelectionsRequestMoveAndPublish) {
    input.mag = [](int type, int bin) { return type * 1000.0 + bin; };
    struct Case {
        int selection;
        std::vector<std::pair<int, int>> requests;
        bool movesA, movesB, movesD, movesE;
        bool outA, outB;
    };
    const Case cases[] = {
        {1, {{0, 0}, {1, 0}}, true, true, false, false, true, true},
        {2, {}, false, false, true, true, false, false},
        {3, {{0, 0}}, true, false, false, false, true, false},
        {4, {{1, 0}}, false, true, false, false, false, true},
        {5, {}, false, false, true, false, false, false},
        {6, {}, false, false, false, true, false, false},
        {7, {{0, 1}, {1, 1}}, false, false, false, false, false, false},
        {8, {}, false, false, false, false, false, false},
        {12, {}, false, false, false, false, false, false},
        {13, {}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        input.requests.clear();
        for (int slot = 0; slot < 4; ++slot)
            PeakfftPowerSound[slot][0][0].hz = 100.0f + static_cast<float>(slot);
        for (int slot = 0; slot < 4; ++slot) PeakfftPowerSound[slot][1][0].hz = 0.0f;
        SoundPowerOutA[3] = SoundPowerOutB[3] = -1.0f;
        step(c.selection);
        EXPECT_EQ(input.requests, c.requests);
        const bool moved[4] = {c.movesA, c.movesB, c.movesD, c.movesE};
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(PeakfftPowerSound[slot][1][0].hz,
                      moved[slot] ? 100.0f + static_cast<float>(slot) : 0.0f)
                << slot;
        EXPECT_EQ(SoundPowerOutA[3] != -1.0f, c.outA);
        EXPECT_EQ(SoundPowerOutB[3] != -1.0f, c.outB);
    }
    // Selection 2 reads the EEG buffers 3 and 4 as they are.
    EXPECT_EQ(model->complexDataD3B[0][0], 3000.0);
    EXPECT_EQ(model->complexDataE3B[0][63], 4063.0);
}

TEST_F(SoundHistoryTest, StartBinKeepsTheLastColumnInsideASpectrum) {
    std::vector<int> bins;
    input.mag = [&bins](int, int bin) {
        bins.push_back(bin);
        return 0.0;
    };
    step(3, 1 << 30);
    ASSERT_EQ(bins.size(), 64u);
    EXPECT_EQ(bins.back(), kRingBins - 1);
    bins.clear();
    step(3, -5);
    EXPECT_EQ(bins.front(), 0);
}

TEST_F(SoundHistoryTest, BandModeStepsSixtyFourColumnsAtMost) {
    fftp512BandSound = 1;
    gridZSound = 128;
    input.mag = [](int, int) { return 1.0; };
    step(3);
    EXPECT_EQ(complexDataA2BSound[0][63], 15.0);  // bins 241..255
    EXPECT_EQ(model->positZ[0][0], 15.0f);        // band 63 in the last stepped column, 63
    EXPECT_EQ(model->positZ[0][63], 1.0f);
    EXPECT_EQ(model->positZ[0][64], 0.0f);
}

TEST_F(SoundHistoryTest, ClearResetsTheSharedRowsAndGains) {
    displayGainXSound[0] = 4.0f;
    peakAmpLRSound[2] = 3.0f;
    timeRecZSound[128] = 9;
    PeakfftPowerSound[7][127][2].value = 5.0f;
    model->initPositionZ();
    EXPECT_EQ(displayGainXSound[0].load(), 1.0f);
    EXPECT_EQ(peakAmpLRSound[2], 1.0f);
    EXPECT_EQ(timeRecZSound[128], 0);
    EXPECT_EQ(PeakfftPowerSound[7][127][2].value, 0.0f);
}

TEST_F(SoundHistoryTest, PeakMovesNumberTheRows) {
    PeakfftPowerSound[0][0][0] = {3.0f, 440.0f, 5, 0, 3.0f};
    model->movePeakfftPowerFV(0);
    model->movePeakfftPowerFV(8);  // outside: nothing
    EXPECT_EQ(PeakfftPowerSound[0][1][0].hz, 440.0f);
    EXPECT_EQ(PeakfftPowerSound[0][0][0].hz, 440.0f);  // row 0 stays until analysed anew
    EXPECT_EQ(PeakfftPowerSound[0][1][0].row, 1);
    EXPECT_EQ(PeakfftPowerSound[0][127][2].row, 127);
}
