// The 2D history: the step per selection, the gate, the peak-slot moves and the clear.
#include <algorithm>
#include <vector>

#include "tests/spectrum2d/fixture.h"

class HistoryTest : public Waterfall2DTest {
  protected:
    void step(int selection, int start = 0, int high = 0) { model->getpositionZ(selection, 0, start, high); }
    static bool allZero(const AM2DSpectrum::History& h) {
        for (auto& row : h)
            for (double v : row)
                if (v != 0.0) return false;
        return true;
    }
};

TEST_F(HistoryTest, RowsAfterNStepsFromAClear) {
    int n = 0;
    input.mag = [&n](int type, int bin) { return type == 0 ? 1000.0 * n + bin : -1.0; };
    constexpr int steps = 20;
    for (n = 1; n <= steps; ++n) step(3);
    const auto& h = model->complexDataA3B;
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(h[0][k], 1000.0 * steps + k);
        EXPECT_EQ(h[1][k], h[0][k]);
        for (int r = 2; r <= steps; ++r) ASSERT_EQ(h[r][k], 1000.0 * (steps - r + 1) + k) << r;
        for (int r = steps + 1; r < 128; ++r) ASSERT_EQ(h[r][k], 0.0) << r;
        // Every height row is its history row, mirrored.
        for (int r = 0; r < 128; ++r) ASSERT_EQ(model->positZ[r][63 - k], static_cast<float>(h[r][k]));
    }
    EXPECT_TRUE(allZero(model->complexDataB3B));
}

TEST_F(HistoryTest, PairSelectionStepsBothChannelsFromTheStartBin) {
    input.mag = [](int type, int bin) { return type * 1000.0 + bin; };
    step(2, 100);  // CH3 and CH4
    EXPECT_EQ(model->complexDataD3B[0][0], 3100.0);
    EXPECT_EQ(model->complexDataE3B[1][63], 4163.0);
    EXPECT_EQ(model->positEZ[0][0], 4163.0f);
    EXPECT_TRUE(allZero(model->complexDataA3B));
}

TEST_F(HistoryTest, NarrowGridMirrorsSixteenColumns) {
    gridZ = 16;
    model->positZ[0][40] = 7.0f;
    model->complexDataA3B[0][40] = 7.0;
    input.mag = [](int, int bin) { return static_cast<double>(bin); };
    step(3, 50);
    EXPECT_EQ(model->positZ[0][15], 50.0f);
    EXPECT_EQ(model->positZ[0][0], 65.0f);
    EXPECT_EQ(model->complexDataA3B[0][15], 65.0);
    EXPECT_EQ(model->positZ[0][40], 7.0f);
    EXPECT_EQ(model->complexDataA3B[0][40], 7.0);
    EXPECT_EQ(model->complexDataA3B[0][16], 0.0);
}

TEST_F(HistoryTest, StartBinKeepsTheLastColumnInsideASpectrum) {
    std::vector<int> bins;
    input.mag = [&bins](int, int bin) {
        bins.push_back(bin);
        return 0.0;
    };
    step(3, 40000);
    ASSERT_EQ(bins.size(), 64u);
    EXPECT_EQ(bins.back(), 32767);
    bins.clear();
    step(3, -5);
    EXPECT_EQ(bins.front(), 0);
}

TEST_F(HistoryTest, FullCoherenceIsFiveOrTenInBothModes) {
    input.coh = [](int, double, int) { return 100.0; };
    struct Case {
        int bandMode, high;
        float height;
    };
    for (Case c : {Case{0, 0, 5.0f}, Case{0, 1, 10.0f}, Case{1, 0, 5.0f}, Case{1, 1, 10.0f}}) {
        fftp512Band = c.bandMode;
        for (int selection = 7; selection <= 12; ++selection) {
            step(selection, 0, c.high);
            const int source = selection == 7 ? 2 : selection - 3;
            EXPECT_EQ(model->meshes[source][0][0], c.height) << selection << " band " << c.bandMode;
            EXPECT_EQ(model->meshes[source][127][63], 0.0f);
        }
    }
}

TEST_F(HistoryTest, CoherenceQueriesFollowTheSourceOrder) {
    struct Seen {
        int pair;
        double divisor;
    };
    std::vector<Seen> seen;
    input.coh = [&seen](int pair, double divisor, int) {
        seen.push_back({pair, divisor});
        return 0.0;
    };
    const int pairs[6] = {0, 1, 2, 3, 5, 4};  // selections 7..12
    for (int i = 0; i < 6; ++i) {
        seen.clear();
        step(7 + i);
        ASSERT_EQ(seen.size(), 64u);
        EXPECT_EQ(seen[0].pair, pairs[i]);
        EXPECT_EQ(seen[0].divisor, 256.0);
    }
}

TEST_F(HistoryTest, BandModeFoldsTheNewestRowAndIgnoresTheStartBin) {
    fftp = 512;
    fftp512Band = 1;
    input.mag = [](int type, int bin) { return type == 1 ? static_cast<double>(bin) : 0.0; };
    step(4, 100);
    EXPECT_EQ(complexDataB2B[0][0], 0.0);
    EXPECT_EQ(complexDataB2B[0][40], 56.0);  // largest of bins 52..56
    EXPECT_EQ(complexDataB2B[1][40], 56.0);
    EXPECT_EQ(model->positBZ[0][63 - 40], 56.0f);
    EXPECT_TRUE(allZero(model->complexDataB3B));  // the normal family stands still
}

TEST_F(HistoryTest, PeakSlotsMoveBeforeTheRowsPerSelection) {
    // Selection -> slots that move.
    const std::vector<std::vector<int>> moved = {{0, 1}, {2, 3}, {0}, {1}, {2}, {3}, {}, {}, {}, {}, {}, {}};
    for (int selection = 1; selection <= 12; ++selection) {
        resetWaterfall2DGlobals();
        for (int slot = 0; slot < 4; ++slot) PeakfftPower[slot][0][1] = PeakRecord{2.0f, 3.0f, 4, 0, 2.0f};
        step(selection);
        for (int slot = 0; slot < 8; ++slot) {
            const bool moves = std::find(moved[selection - 1].begin(), moved[selection - 1].end(), slot) !=
                               moved[selection - 1].end();
            EXPECT_EQ(PeakfftPower[slot][127][2].row, moves ? 127 : 0) << selection << "/" << slot;
            EXPECT_EQ(PeakfftPower[slot][0][0].row, 0);
            if (slot < 4) {
                EXPECT_EQ(PeakfftPower[slot][1][1].value, moves ? 2.0f : 0.0f);
            }
        }
    }
}

TEST_F(HistoryTest, SelectionsOutsideTheTableChangeNothing) {
    input.mag = [](int, int) { return 3.0; };
    input.coh = [](int, double, int) { return 50.0; };
    PeakfftPower[0][0][0] = PeakRecord{2.0f, 3.0f, 4, 0, 2.0f};
    for (int selection : {0, 13, -1}) step(selection);
    for (auto& h : model->histories) EXPECT_TRUE(allZero(h));
    EXPECT_EQ(PeakfftPower[0][1][0].value, 0.0f);
    EXPECT_EQ(PeakfftPower[0][127][0].row, 0);
    EXPECT_EQ(input.magnitudeReads + input.coherenceReads, 0);
}

TEST_F(HistoryTest, GateStepsOnlyOnMonoAndFirstEyePasses) {
    struct Case {
        int marker;
        bool steps;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
        FirstOne2D = c.marker;
        input.magnitudeReads = 0;
        model->wavenZ(3, 0, 0, 0);
        EXPECT_EQ(input.magnitudeReads > 0, c.steps) << c.marker;
    }
}

TEST_F(HistoryTest, ClearZeroesTheUsedColumnsAndResetsTheGains) {
    gridZ = 32;
    input.mag = [](int, int) { return 9.0; };
    step(1);
    step(1);
    fftp512Band = 1;
    step(1);
    timeRecZ[128] = 5;
    timeRecZ[129] = 6;
    PeakfftPower[6][10][2].value = 1.0f;
    displayGainX[2] = 3.0f;
    peakAmpLR[3] = 0.25f;
    model->complexDataA3B[5][40] = 1.5;
    model->initPositionZ();
    EXPECT_EQ(model->complexDataA3B[5][40], 1.5);  // beyond gridZ: kept
    model->complexDataA3B[5][40] = 0.0;
    gridZ = 64;
    for (int s = 0; s < 10; ++s) {
        EXPECT_TRUE(allZero(model->histories[s]));
        EXPECT_TRUE(allZero(bandHistories2D[s]));
        for (auto& row : model->meshes[s])
            for (int c = 0; c < 32; ++c) ASSERT_EQ(row[c], 0.0f);
    }
    EXPECT_EQ(timeRecZ[128], 0);
    EXPECT_EQ(timeRecZ[129], 6);
    EXPECT_EQ(PeakfftPower[6][10][2].value, 0.0f);
    EXPECT_EQ(PeakfftPower[0][127][0].row, 0);
    for (float g : displayGainX) EXPECT_EQ(g, 1.0f);
    for (float a : peakAmpLR) EXPECT_EQ(a, 1.0f);
    timeRecZ[129] = 0;
}
