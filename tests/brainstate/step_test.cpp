// The brain-state step: histories, meshes, peak ring and reset.
#include <cstring>
#include <memory>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "tests/brainstate/fixture.h"

class StepTest : public BrainStateTest {
  protected:
    void SetUp() override {
        BrainStateTest::SetUp();
        initbrainSWX();
    }
    void step(int shapeC, int start = 0, int oneBrain = 0, int towBrain = 0) {
        model->getposition(oneBrain, towBrain, shapeC, start, 1);
    }
    static bool allZero(const AM3DSpectrum::History& h) {
        for (auto& row : h)
            for (double v : row)
                if (v != 0.0) return false;
        return true;
    }
};

TEST_F(StepTest, ChannelHistoryAndMirroredMesh) {
    input.mag = [](int type, int bin) { return type == 0 ? static_cast<double>(bin) : -1.0; };
    step(2);
    const auto& h = model->complexDataA3;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(h[0][i], i);
        EXPECT_EQ(model->posit[0][i], 63 - i);
        for (int r = 1; r < 64; ++r) ASSERT_EQ(h[r][i], 0.0);
    }
    for (auto& row : model->posit0)
        for (float v : row) ASSERT_EQ(v, 0.1f);

    input.mag = [](int, int) { return 1.0; };
    step(2);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(h[0][i], 1.0);
        EXPECT_EQ(h[1][i], i);
        EXPECT_EQ(model->posit[1][63 - i], i);
        EXPECT_EQ(h[2][i], 0.0);
    }
    // The step counted CH1 into row 0 of the power table with relief 0.
    EXPECT_EQ(model->positX[0][0], 0.63492066f);
}

TEST_F(StepTest, SixtyFifthStepDropsTheOldestRow) {
    int n = 0;
    input.mag = [&n](int, int) { return static_cast<double>(n); };
    for (n = 1; n <= 65; ++n) step(2);
    const auto& h = model->complexDataA3;
    EXPECT_EQ(h[0][5], 65.0);
    EXPECT_EQ(h[63][5], 2.0);  // row of step 1 dropped
}

TEST_F(StepTest, StartBinShiftsColumnsInNormalModeOnly) {
    input.mag = [](int, int bin) { return static_cast<double>(bin); };
    step(3, 100);
    EXPECT_EQ(model->complexDataB3[0][0], 100.0);
    EXPECT_EQ(model->complexDataB3[0][63], 163.0);
    step(3, -20);  // clamped
    EXPECT_EQ(model->complexDataB3[0][0], 0.0);

    fftp = 512;
    fftp512Band = 1;
    step(3, 100);
    EXPECT_EQ(model->complexDataB3[0][0], 0.0);    // band 0 = bin 0
    EXPECT_EQ(model->complexDataB3[0][40], 56.0);  // largest of bins 52..56
}

TEST_F(StepTest, PairHistoryHoldsCoherenceOverTwenty) {
    input.coh = [](int pair, double divisor, int bin) {
        EXPECT_EQ(pair, 0);
        EXPECT_EQ(divisor, 256.0);
        return bin < 32 ? 100.0 : 37.0;
    };
    step(6);
    const auto& h = model->complexDataC3;
    EXPECT_EQ(h[0][0], 5.0);
    EXPECT_EQ(model->positC[0][63], 10.0f);
    EXPECT_EQ(h[0][40], static_cast<double>(37.0f / 20.0f));
    EXPECT_EQ(model->positC[0][63 - 40], 3.7f);
    // The pair mesh moves its own rows in normal mode.
    step(6);
    EXPECT_EQ(model->positC[1][63 - 40], 3.7f);
    EXPECT_EQ(model->posit0[0][0], 0.0f);  // only channels mark the base mesh
}

TEST_F(StepTest, SelectionCodeFiveStepsOnlyCH4) {
    input.mag = [](int type, int) { return type == 4 ? 7.0 : 1.0; };
    PeakfftPowerFV[3][0][0].value = 12.5f;
    step(5);
    EXPECT_EQ(model->complexDataE3[0][10], 7.0);
    EXPECT_EQ(model->positE[0][10], 7.0f);
    for (int h = 0; h < 10; ++h) {
        if (h == 4) continue;
        EXPECT_TRUE(allZero(model->histories[h])) << "history " << h;
    }
    EXPECT_EQ(PeakfftPowerFV[3][1][0].value, 12.5f);  // ring 3 moved
    EXPECT_EQ(PeakfftPowerFV[2][1][0].value, 0.0f);
    EXPECT_EQ(PeakfftPowerFV[3][1][0].row, 1);
    EXPECT_EQ(peakSWfftCount[3][0][0].row, 59);  // row 3 of the table written
}

TEST_F(StepTest, EveryAnalysisSelectionStepsItsSource) {
    // Source n -> history index.
    const int historyOf[10] = {0, 1, 3, 4, 2, 5, 6, 7, 8, 9};
    const int pairTypeOf[10] = {-1, -1, -1, -1, 0, 1, 2, 3, 5, 4};
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        for (auto& h : model->histories) std::memset(&h, 0, sizeof h);
        int asked = -2;
        input.mag = [&](int type, int) {
            asked = type;
            return 3.0;
        };
        input.coh = [&](int pair, double, int) {
            asked = pair;
            return 60.0;
        };
        model->getposition(0, 0, n + 2, 0, 1);
        EXPECT_EQ(asked, n < 4 ? historyOf[n] : pairTypeOf[n]);
        for (int h = 0; h < 10; ++h) EXPECT_EQ(allZero(model->histories[h]), h != historyOf[n]) << h;
    }
}

TEST_F(StepTest, FrontPairCH3CH4ShowsTheHistoryItselfInNormalMode) {
    input.coh = [](int, double, int) { return 100.0; };
    step(1, 0, /*oneBrain*/ 1);
    EXPECT_EQ(model->complexDataF3[0][0], 5.0);
    EXPECT_EQ(model->positC[0][0], 5.0f);
    step(1, 0, 1);
    EXPECT_EQ(model->positC[1][0], 5.0f);
    // The same pair on its own mesh in the four-channel display shows twice the history.
    step(0, 0, 0, /*towBrain*/ 1);
    EXPECT_EQ(model->positF[0][0], 10.0f);
    // In 64-band mode every pair mesh shows twice the history.
    fftp = 512;
    fftp512Band = 1;
    step(1, 0, 1);
    EXPECT_EQ(model->positC[0][0], 10.0f);
    EXPECT_EQ(model->positC[1][0], 10.0f);
}

TEST_F(StepTest, FourChannelDisplayAdvancesAllTenSources) {
    input.mag = [](int, int) { return 5.0; };
    input.coh = [](int, double, int) { return 95.0; };
    step(0, 0, 0, 1);
    for (int h = 0; h < 10; ++h) EXPECT_FALSE(allZero(model->histories[h])) << h;
    for (int row = 0; row < 4; ++row) EXPECT_EQ(peakSWfftCount[row][0][0].level, 1.0f) << row;
    for (int row = 4; row < 10; ++row) EXPECT_EQ(peakSWcoherenceCount[row][0][0].level, 1.0f) << row;
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(PeakfftPowerFV[slot][63][0].row, 63);
}

TEST_F(StepTest, ThreeChannelDisplayMeshes) {
    input.mag = [](int type, int) { return 10.0 + type; };
    input.coh = [](int pair, double, int) { return 20.0 * (pair + 1); };
    step(0);                                     // oneBrain 0, towBrain 0
    EXPECT_EQ(model->posit[0][0], 10.0f);        // CH1
    EXPECT_EQ(model->positB[0][0], 11.0f);       // CH2
    EXPECT_EQ(model->positC[0][0], 2.0f);        // pair 1-2, 20 / 10
    EXPECT_EQ(model->positD[0][0], 6.0f);        // pair 1-3
    EXPECT_EQ(model->positE[0][0], 10.0f);       // pair 2-3
    EXPECT_EQ(model->positF[0][0], 13.0f);       // CH3
    EXPECT_TRUE(allZero(model->complexDataE3));  // CH4 untouched
}

TEST_F(StepTest, GridLimitsTheColumns) {
    input.mag = [](int, int) { return 2.0; };
    grid = 16;
    step(2);
    EXPECT_EQ(model->complexDataA3[0][15], 2.0);
    EXPECT_EQ(model->complexDataA3[0][16], 0.0);
    EXPECT_EQ(model->posit[0][0], 2.0f);
    EXPECT_EQ(model->posit[0][16], 0.0f);
}

TEST_F(StepTest, PeakRingMove) {
    PeakfftPowerFV[0][0][0] = PeakRecord{12.5f, 10.0f, 10, 0, 12.5f};
    PeakfftPowerFV[1][5][1].value = 3.0f;
    model->movePeakfftPowerFV(0);
    for (int r : {0, 1}) {
        EXPECT_EQ(PeakfftPowerFV[0][r][0].value, 12.5f);
        EXPECT_EQ(PeakfftPowerFV[0][r][0].hz, 10.0f);
        EXPECT_EQ(PeakfftPowerFV[0][r][0].bin, 10);
        EXPECT_EQ(PeakfftPowerFV[0][r][0].row, r);
        EXPECT_EQ(PeakfftPowerFV[0][r][0].value2, 12.5f);
    }
    for (int r = 2; r < 64; ++r) {
        EXPECT_EQ(PeakfftPowerFV[0][r][0].value, 0.0f);
        EXPECT_EQ(PeakfftPowerFV[0][r][2].row, r);
    }
    for (int i = 0; i < 63; ++i) model->movePeakfftPowerFV(0);
    for (int r = 0; r < 64; ++r) EXPECT_EQ(PeakfftPowerFV[0][r][0].value, 12.5f);
    EXPECT_EQ(PeakfftPowerFV[1][5][1].value, 3.0f);
    EXPECT_EQ(PeakfftPowerFV[1][5][1].row, 0);  // other slots untouched
    model->movePeakfftPowerFV(8);
    model->movePeakfftPowerFV(-1);
}

TEST_F(StepTest, ResetClearsWhatTheAnalysisAccumulated) {
    input.mag = [](int, int) { return 5.0; };
    input.coh = [](int, double, int) { return 99.0; };
    step(0, 0, 0, 1);
    PeakfftPower[0][3][0].value = 4.0f;
    positAX[5][5] = 1.0f;
    timeRec[64] = 7;
    timeRec[65] = 9;
    displayGainX[2] = 0.2f;
    AM3DSpectrum::Mesh relief;
    std::memcpy(&relief, &model->positX, sizeof relief);

    model->initPosition();
    for (int h = 0; h < 10; ++h) EXPECT_TRUE(allZero(model->histories[h]));
    for (auto& m : model->meshes)
        for (auto& row : m)
            for (float v : row) ASSERT_EQ(v, 0.0f);
    for (auto& row : model->posit0)
        for (float v : row) ASSERT_EQ(v, 0.0f);
    for (int row = 0; row < 10; ++row)
        for (int s = 0; s < 12; ++s)
            for (int p = 0; p < 3; ++p) {
                ASSERT_EQ(peakSWfftCount[row][s][p].level, 0.0f);
                ASSERT_EQ(peakSWcoherenceCount[row][s][p].band, 0);
                ASSERT_EQ(peakSWcoherenceCount[row][s][p].row, 0);
            }
    EXPECT_EQ(PeakfftPowerFV[0][63][0].row, 0);
    EXPECT_EQ(positAX[5][5], 0.0f);
    EXPECT_EQ(timeRec[64], 0);
    EXPECT_EQ(timeRec[65], 9);
    for (float g : displayGainX) EXPECT_EQ(g, 1.0f);
    // Reliefs and the 2D ring stay.
    EXPECT_EQ(std::memcmp(&relief, &model->positX, sizeof relief), 0);
    EXPECT_EQ(PeakfftPower[0][3][0].value, 4.0f);
    PeakfftPower[0][3][0].value = 0.0f;
    timeRec[65] = 0;
}

TEST_F(StepTest, TwoDimensionalRingMoveAndReset) {
    AM2DSpectrum& twoD = AM2DSpectrum::sharedAM2DSpectrum();
    PeakfftPower[1][0][2] = PeakRecord{4.0f, 8.0f, 17, 0, 4.0f};
    twoD.movePeakfftPowerFV(1);
    EXPECT_EQ(PeakfftPower[1][1][2].value, 4.0f);
    EXPECT_EQ(PeakfftPower[1][1][2].row, 1);
    EXPECT_EQ(PeakfftPower[1][0][2].row, 0);
    EXPECT_EQ(PeakfftPower[1][127][0].row, 127);
    EXPECT_EQ(PeakfftPower[0][127][0].row, 0);
    twoD.movePeakfftPowerFV(8);
    displayGainX[1] = 3.0f;
    twoD.initPositionZ();
    EXPECT_EQ(PeakfftPower[1][1][2].value, 0.0f);
    EXPECT_EQ(PeakfftPower[1][127][0].row, 0);
    EXPECT_EQ(displayGainX[1], 1.0f);
}

// Selections that step one history into different meshes in turn: every mesh and relief
// and the count tables must equal those a full redraw from the histories gives (the
// reference model forgets what its meshes and reliefs show before each step, so it redraws
// them whole and counts again).
TEST_F(StepTest, MixedSelectionsLeaveEveryMeshAsAFullRedrawWould) {
    struct Selection {
        int oneBrain, towBrain, shapeC;
    };
    struct Case {
        const char* name;
        bool bandMode;
        std::vector<Selection> cycle;
    } cases[] = {
        // CH3 on positF (three channels) and on positD (four channels, CH3 alone).
        {"normal, three and four channels with CH3 alone", false, {{0, 0, 0}, {0, 1, 0}, {0, 0, 4}}},
        {"64 bands, three and four channels with CH3 alone", true, {{0, 0, 0}, {0, 1, 0}, {0, 0, 4}}},
        // CH1, CH2 and their pair: front display, then each source alone.
        {"64 bands, front pair and its sources",
         true,
         {{1, 0, 0}, {0, 0, 2}, {0, 0, 6}, {1, 0, 1}, {0, 0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetBrainStateGlobals();
        initbrainSWX();
        if (c.bandMode) {
            fftp = 512;
            fftp512Band = 1;
        }
        FakeInput referenceInput;
        auto reference = std::make_unique<AM3DSpectrum>();  // about 1.3 MB
        reference->setInput(&referenceInput);
        model = std::make_unique<AM3DSpectrum>();
        model->setInput(&input);
        int n = 0;
        input.mag =
            referenceInput.mag = [&n](int type, int bin) { return 1.0 + type + 0.25 * bin + 3.0 * n; };
        input.coh = referenceInput.coh = [&n](int pair, double, int bin) {
            return static_cast<double>((pair * 7 + bin + 11 * n) % 100);
        };
        // The count tables are shared: what the model published, read before the reference
        // steps.
        auto published = [] {
            std::vector<float> v;
            for (const auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
                for (const auto& row : *table)
                    for (const auto& state : row)
                        for (const BSCountRecord& r : state) v.insert(v.end(), {r.level, r.hz, r.value});
            return v;
        };
        for (n = 0; n < 20; ++n) {
            const Selection& s = c.cycle[static_cast<size_t>(n) % c.cycle.size()];
            model->getposition(s.oneBrain, s.towBrain, s.shapeC, 0, 1);
            const std::vector<float> stepped = published();
            reference->fieldsChanged();
            reference->getposition(s.oneBrain, s.towBrain, s.shapeC, 0, 1);
            for (size_t m = 0; m < model->meshes.size(); ++m) {
                ASSERT_EQ(std::memcmp(&model->meshes[m], &reference->meshes[m], sizeof(AM3DSpectrum::Mesh)),
                          0)
                    << "mesh " << m << " after step " << n;
                // A relief painted from another history in between is painted whole again.
                ASSERT_EQ(
                    std::memcmp(&model->reliefs[m], &reference->reliefs[m], sizeof(AM3DSpectrum::Mesh)), 0)
                    << "relief " << m << " after step " << n;
            }
            ASSERT_EQ(stepped, published()) << "count tables after step " << n;
        }
    }
}
