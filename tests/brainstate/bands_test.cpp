// Sixty-four-band folding and the conversions between bands and hertz.
#include "desktop/analysis/globals.h"
#include "tests/brainstate/fixture.h"

using BandsTest = BrainStateTest;

TEST_F(BandsTest, HzToBandStepsAndWholeHertzTable) {
    struct Case {
        double hz;
        int band;
    };
    const Case cases[] = {
        {0.0, 0},   {0.2, 0},   {0.21, 1},  {1.0, 3},   {9.0, 31},  {9.01, 33},
        {12.2, 40}, {12.5, 41}, {12.8, 41}, {12.9, 40}, {13.0, 41}, {15.0, 42},
        {16.0, 43}, {52.0, 62}, {53.0, 63}, {60.0, 63}, {75.0, 63}, {-3.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(covFFT512BandFtoN(c.hz), c.band) << c.hz << " Hz";
    // No frequency reaches band 32.
    for (double hz = 0.0; hz <= 60.0; hz += 0.01) ASSERT_NE(covFFT512BandFtoN(hz), 32) << hz;

    const int whole[][2] = {{12, 39}, {13, 41}, {100, 63}, {-5, 0},  {0, 0},   {1, 4},  {8, 30},
                            {12, 39}, {48, 60}, {49, 61},  {51, 61}, {52, 62}, {53, 63}};
    for (auto [hz, band] : whole) EXPECT_EQ(covFFT512Band(hz), band) << hz << " Hz";
}

TEST_F(BandsTest, BandToHertzFollowsTheMode) {
    SampleSpeed = 256;
    fftp = 256;
    EXPECT_DOUBLE_EQ(cov512BandToFq(10), 10.0);
    SampleSpeed = 120;
    EXPECT_DOUBLE_EQ(cov512BandToFq(10), 10 * (120.0 / 256.0));
    fftp512Band = 1;
    const std::pair<int, double> table[] = {{0, 0.0},        {11, 2.34375},   {19, 3.984375},
                                            {22, 4.6875},    {42, 14.765625}, {62, 52.5},
                                            {63, 59.765625}, {-4, 0.0},       {99, 59.765625}};
    for (auto [band, hz] : table) EXPECT_DOUBLE_EQ(cov512BandToFq(band), hz) << "band " << band;
}

TEST_F(BandsTest, PowerFoldTakesTheLargestBinOfTheGroup) {
    // Magnitude of bin k is k, except a few planted maxima.
    input.mag = [](int type, int bin) {
        if (type != 0) return -1.0;
        if (bin == 55) return 900.0;
        if (bin == 254) return 700.0;
        return static_cast<double>(bin % 50);
    };
    for (int b = 0; b < 64; ++b) model->putToM512BandComplexData(0, b, 0);
    const auto& h = model->complexDataA3;
    EXPECT_EQ(h[0][40], 900.0);  // bins 52..56
    EXPECT_EQ(h[0][63], 700.0);  // bins 253..255
    EXPECT_EQ(h[0][10], 10.0);
    EXPECT_EQ(h[0][11], 10.0);  // the same bin as band 10
    EXPECT_EQ(h[0][18], 17.0);
    EXPECT_EQ(h[0][19], 17.0);  // the same bin as band 18
    EXPECT_EQ(h[0][22], 21.0);  // bins 20..21
    EXPECT_EQ(h[0][62], 49.0);  // bins 224..252, largest of k % 50 is at 249

    // Clamped band and row, and the row argument selects the history row.
    model->putToM512BandComplexData(-3, 70, 0);
    EXPECT_EQ(h[0][63], 700.0);
    model->putToM512BandComplexData(5, 12, 0);
    EXPECT_EQ(h[5][12], 11.0);
}

TEST_F(BandsTest, PowerFoldStoresOnlyForBufferCodesZeroToEight) {
    input.mag = [](int, int) { return 3.0; };
    model->putToM512BandComplexData(0, 4, 9);
    model->putToM512BandComplexData(0, 4, 14);
    model->putToM512BandComplexData(0, 4, -1);
    for (const auto& h : model->histories) EXPECT_EQ(h[0][4], 0.0);
    model->putToM512BandComplexData(0, 4, 8);
    EXPECT_EQ(model->complexDataI3[0][4], 3.0);
}

TEST_F(BandsTest, CoherenceFoldTakesTheLargerOfTwoBinsIntoThePairHistory) {
    input.coh = [](int pair, double divisor, int bin) {
        EXPECT_EQ(divisor, 512.0);
        if (bin == 90) return 80.0 + pair;
        if (bin == 92) return 40.0;
        return 10.0;
    };
    // Pair type -> history: 0 C3, 1 F3, 2 G3, 3 H3, 4 J3, 5 I3.
    const int historyOf[6] = {2, 5, 6, 7, 9, 8};
    for (int t = 0; t < 6; ++t) {
        model->putToM512BandCoherenceData(0, 47, 47, t);
        EXPECT_DOUBLE_EQ(model->histories[historyOf[t]][0][47], (80.0 + t) / 20.0) << "type " << t;
    }
    model->putToM512BandCoherenceData(0, 49, 49, 0);  // one bin: 106
    EXPECT_DOUBLE_EQ(model->complexDataC3[0][49], 0.5);
    model->putToM512BandCoherenceData(0, 3, 3, 6);  // no such pair
    for (const auto& h : model->histories) EXPECT_EQ(h[0][3], 0.0);
}
