// The 64-band fold of the 2D history: clamps, the arrays each type writes, the band groups.
#include "tests/spectrum2d/fixture.h"

namespace {
bool untouched() {
    for (auto& h : bandHistories2D)
        for (auto& row : h)
            for (double v : row)
                if (v != 0.0) return false;
    return true;
}
}  // namespace

using FoldTest = Waterfall2DTest;

TEST_F(FoldTest, RowAndBandAreClamped) {
    input.mag = [](int, int) { return 4.0; };
    model->putToM512BandComplexDataB(200, 5, 0);
    model->putToM512BandComplexDataB(-3, 70, 0);
    EXPECT_EQ(complexDataA2B[127][5], 4.0);
    EXPECT_EQ(complexDataA2B[0][63], 4.0);
    input.coh = [](int, double, int) { return 60.0; };
    model->putToM512BandCoherenceDataB(300, 0, -2, 1);
    EXPECT_EQ(complexDataF2B[127][0], 3.0);
}

TEST_F(FoldTest, TypesThatStoreNothing) {
    input.mag = [](int, int) { return 4.0; };
    input.coh = [](int, double, int) { return 40.0; };
    for (int type : {9, 14, 15, -1}) model->putToM512BandComplexDataB(0, 3, type);
    for (int type : {6, -1}) model->putToM512BandCoherenceDataB(0, 3, 3, type);
    EXPECT_TRUE(untouched());
}

TEST_F(FoldTest, EachTypeWritesItsLetter) {
    input.mag = [](int type, int) { return 10.0 + type; };
    input.coh = [](int pair, double divisor, int) {
        EXPECT_EQ(divisor, 512.0);
        return 10.0 * (pair + 1);
    };
    // Power types 0..8 write the history of the same letter.
    for (int type = 0; type <= 8; ++type) {
        model->putToM512BandComplexDataB(0, 1, type);
        EXPECT_EQ(bandHistories2D[type][0][1], 10.0 + type);
    }
    // Coherence pair types 0..5 write C, F, G, H, J, I.
    const int letter[6] = {2, 5, 6, 7, 9, 8};
    for (int type = 0; type < 6; ++type) {
        model->putToM512BandCoherenceDataB(0, 2, 2, type);
        EXPECT_EQ(bandHistories2D[letter[type]][0][2], (type + 1) / 2.0) << type;
    }
    EXPECT_EQ(model->CoherenceXB(7, 6), 0.0);
}

TEST_F(FoldTest, BandGroups) {
    input.mag = [](int, int bin) { return static_cast<double>(bin); };
    for (int band = 0; band < 64; ++band) model->putToM512BandComplexDataB(0, band, 0);
    const auto& row = complexDataA2B[0];
    EXPECT_EQ(row[10], row[11]);
    EXPECT_EQ(row[18], row[19]);
    EXPECT_EQ(row[62], 252.0);
    EXPECT_EQ(row[63], 255.0);
    // Band 62 covers 224..252 and band 63 253..255: only those bins win there.
    input.mag = [](int, int bin) { return bin == 224 ? 9.0 : (bin == 254 ? 8.0 : 0.0); };
    model->putToM512BandComplexDataB(0, 62, 0);
    model->putToM512BandComplexDataB(0, 63, 0);
    EXPECT_EQ(row[62], 9.0);
    EXPECT_EQ(row[63], 8.0);
}

TEST_F(FoldTest, FlatSpectrumAndBoundedCoherence) {
    input.mag = [](int, int) { return 2.5; };
    input.coh = [](int, double, int bin) { return bin % 2 ? 100.0 : 0.0; };
    for (int band = 0; band < 64; ++band) {
        model->putToM512BandComplexDataB(0, band, 3);
        model->putToM512BandCoherenceDataB(0, band, band, 0);
        EXPECT_EQ(complexDataD2B[0][band], 2.5);
        EXPECT_GE(complexDataC2B[0][band], 0.0);
        EXPECT_LE(complexDataC2B[0][band], 5.0);
    }
    EXPECT_EQ(complexDataC2B[0][1], 5.0);   // bin 1
    EXPECT_EQ(complexDataC2B[0][40], 0.0);  // bins 52 then 54
}

TEST_F(FoldTest, SharedEntryPointsReachTheSharedModel) {
    AM2DSpectrum& shared = AM2DSpectrum::sharedAM2DSpectrum();
    shared.setInput(&input);
    input.coh = [](int, double, int) { return 80.0; };
    putToM512BandCoherenceDataB(0, 4, 4, 4);
    EXPECT_EQ(complexDataJ2B[0][4], 4.0);
    EXPECT_EQ(CoherenceXB(4, 5), 4.0);
    shared.setInput(nullptr);
}
