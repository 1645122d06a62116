// Quarlo: the 64-band tables against both of their descriptions, the conversions, the
// histories, counts, meshes and rankings.
#include <cmath>
#include <cstring>

#include "common/spectral/band_tables.h"
#include "quar_fixture.h"

namespace {

// The 64-band grouping as its bins: first and last (a band of one bin repeats it).
constexpr int kGrouping[64][2] = {
    {0, 0},     {1, 1},     {2, 2},     {3, 3},     {4, 4},     {5, 5},     {6, 6},     {7, 7},
    {8, 8},     {9, 9},     {10, 10},   {10, 10},   {11, 11},   {12, 12},   {13, 13},   {14, 14},
    {15, 15},   {16, 16},   {17, 17},   {17, 17},   {18, 18},   {19, 19},   {20, 21},   {22, 23},
    {24, 25},   {26, 27},   {28, 29},   {30, 31},   {32, 32},   {33, 33},   {34, 34},   {35, 36},
    {37, 38},   {39, 40},   {41, 42},   {43, 44},   {45, 46},   {47, 48},   {49, 50},   {51, 51},
    {52, 56},   {57, 62},   {63, 68},   {69, 73},   {74, 79},   {80, 85},   {86, 91},   {92, 97},
    {98, 105},  {106, 106}, {107, 115}, {116, 124}, {125, 133}, {134, 142}, {143, 151}, {152, 161},
    {162, 171}, {172, 181}, {182, 191}, {192, 192}, {193, 207}, {208, 223}, {224, 252}, {253, 255},
};
// The coherence bins (-1: one bin).
constexpr int kCoherenceBins[64][2] = {
    {0, -1},    {1, -1},    {2, -1},    {3, -1},    {4, -1},    {5, -1},    {6, -1},    {7, -1},
    {8, -1},    {9, -1},    {10, -1},   {10, -1},   {11, -1},   {12, -1},   {13, -1},   {14, -1},
    {15, -1},   {16, -1},   {17, -1},   {17, -1},   {18, -1},   {19, -1},   {20, -1},   {22, -1},
    {24, -1},   {26, -1},   {28, -1},   {30, -1},   {32, -1},   {33, -1},   {34, -1},   {35, -1},
    {37, -1},   {39, -1},   {41, -1},   {43, -1},   {45, -1},   {47, -1},   {49, -1},   {51, -1},
    {52, 54},   {57, 59},   {64, 65},   {69, 71},   {74, 76},   {80, 82},   {86, 88},   {92, 90},
    {98, 100},  {106, -1},  {107, 111}, {116, 120}, {125, 128}, {134, 138}, {143, 147}, {150, 156},
    {162, 160}, {171, -1},  {182, -1},  {192, -1},  {193, -1},  {208, -1},  {213, -1},  {255, -1},
};
// Whole hertz to band.
constexpr int kWholeHz[64] = {0,  4,  9,  14, 17, 23, 25, 27, 30, 33, 35, 37, 39, 41, 41, 42,
                              43, 44, 44, 45, 46, 47, 47, 48, 49, 50, 51, 51, 51, 52, 52, 53,
                              53, 54, 54, 55, 55, 55, 56, 56, 57, 57, 58, 58, 59, 59, 59, 60,
                              60, 61, 61, 61, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

TEST(BandTables, EveryEntryAgreesWithBothDescriptions) {
    for (int b = 0; b < 64; ++b) {
        SCOPED_TRACE(b);
        const bands::Band& band = bands::kBandTable[b];
        EXPECT_EQ(band.firstBin, kGrouping[b][0]);
        EXPECT_EQ(band.lastBin, kGrouping[b][1]);
        EXPECT_EQ(band.cohBin1, kCoherenceBins[b][0]);
        EXPECT_EQ(band.cohBin2, kCoherenceBins[b][1]);
        EXPECT_EQ(bands::kWholeHzBand[b], kWholeHz[b]);
        EXPECT_EQ(covFFT512Band(b), kWholeHz[b]);
    }
    EXPECT_EQ(covFFT512Band(-4), 0);
    EXPECT_EQ(covFFT512Band(99), 63);
}

using Conversions = QuarTest;

TEST_F(Conversions, HertzToBand) {
    const struct {
        double hz;
        int band;
    } cases[] = {{0, 0},     {0.2, 0},  {0.21, 1},  {2.5, 9},   {3.0, 9},  {3.05, 14}, {9.0, 30},
                 {9.2, 31},  {9.5, 33}, {9.9, 34},  {12.8, 41}, {12.9, 40}, {13.5, 41}, {52.7, 62},
                 {75, 63},   {-3, 0},   {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(covFFT512BandFtoN(c.hz), c.band) << c.hz;
    // Every whole hertz above the fine steps by the whole-hertz table (12 giving 40).
    for (int hz = 13; hz <= 60; ++hz) EXPECT_EQ(covFFT512BandFtoN(hz + 0.5), kWholeHz[hz]) << hz;
    // Bands 10 to 13, 25 and 32 are never returned.
    for (double hz = 0; hz <= 60; hz += 0.01) {
        const int b = covFFT512BandFtoN(hz);
        EXPECT_TRUE(b != 10 && b != 11 && b != 12 && b != 13 && b != 25 && b != 32) << hz;
    }
}

TEST_F(Conversions, BandToHertz) {
    fftp512Band = 1;
    const struct {
        int band;
        double hz;
    } cases[] = {{0, 0},           {10, 2.34375},   {11, 2.34375}, {18, 3.984375}, {19, 3.984375},
                 {22, 4.6875},     {40, 12.1875},   {60, 45.234375}, {62, 52.5},   {63, 59.765625},
                 {-5, 0},          {70, 59.765625}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(cov512BandToFq(c.band), c.hz) << c.band;
    fftp512Band = 0;
    EXPECT_DOUBLE_EQ(cov512BandToFq(40), 40 * 120.0 / 512);
    EXPECT_DOUBLE_EQ(cov512BandToFq(99), 63 * 120.0 / 512);
    fftp = 0;
    EXPECT_EQ(cov512BandToFq(5), 0.0);
}

using Histories = QuarTest;

TEST_F(Histories, SpectrumBandsTakeTheLargestBin) {
    for (int k = 0; k < 256; ++k) complexDataD[k].x = k;  // source 3
    complexDataD[53].x = 500;
    putToM512BandComplexData(0, 40, 3);  // bins 52..56
    EXPECT_EQ(complexDataD2[0][40], 500.0);
    putToM512BandComplexData(1, 11, 3);  // repeats band 10's bin
    putToM512BandComplexData(1, 19, 3);  // repeats band 18's bin 17
    EXPECT_EQ(complexDataD2[1][11], 10.0);
    EXPECT_EQ(complexDataD2[1][19], 17.0);
    // Rows and bands are held inside the history.
    putToM512BandComplexData(200, 63, 3);
    EXPECT_EQ(complexDataD2[127][63], 255.0);
    putToM512BandComplexData(5, -3, 3);
    EXPECT_EQ(complexDataD2[5][0], 0.0);
    complexDataD[0].x = 7;
    putToM512BandComplexData(5, -3, 3);
    EXPECT_EQ(complexDataD2[5][0], 7.0);
    // Sources: 0..7 in letter order; 8 has no spectrum and keeps pair 4's history.
    complexDataH[0].x = 3;
    putToM512BandComplexData(0, 0, 7);
    EXPECT_EQ(complexDataH2[0][0], 3.0);
    complexDataI2[0][0] = 4.5;
    putToM512BandComplexData(0, 0, 8);
    EXPECT_EQ(complexDataI2[0][0], 4.5);
    EXPECT_EQ(complexDataX(0, 8), 0.0);
    EXPECT_EQ(complexDataX(-1, 0), 0.0);
    EXPECT_EQ(complexDataX(QUAR_MAX_POINTS, 0), 0.0);
}

TEST_F(Histories, CoherenceBandsTakeTheLargerOfTheirBins) {
    // Pair 1 (CH3 & CH4) in phase at bins 52 and 54 with the gate passed at 54 only.
    complexDataDX[54] = {1000, 0};
    complexDataEX[54] = {1000, 0};
    putToM512BandCoherenceData(3, 40, 40, 1);
    EXPECT_NEAR(complexDataF2[3][40], 5.0, 1e-9);
    // Pairs 0..4 store into C2, F2, G2, H2, I2; pair 5 has no history.
    complexDataAX[0] = complexDataBX[0] = {1000, 0};
    putToM512BandCoherenceData(0, 0, 0, 0);
    EXPECT_NEAR(complexDataC2[0][0], 5.0, 1e-9);
    complexDataBX[0] = complexDataEX[0] = complexDataDX[0] = {1000, 0};
    putToM512BandCoherenceData(0, 0, 0, 4);
    EXPECT_NEAR(complexDataI2[0][0], 5.0, 1e-9);
    putToM512BandCoherenceData(0, 0, 0, 5);
    putToM512BandCoherenceData(300, 99, 99, 3);
    EXPECT_EQ(complexDataH2[127][63], 0.0);
}

using Counts = QuarTest;

void fillColumn(double (*h)[QUAR_BANDS], int band, double v) {
    for (int r = 0; r < QUAR_HISTORY_ROWS; ++r) h[r][band] = v;
}

TEST_F(Counts, AnyActivity) {
    fillColumn(complexDataA2, 5, 2.5);
    fillColumn(complexDataA2, 6, 3.5);
    EXPECT_EQ(fftMCountFout(5, 0, 0, 0), 0);
    EXPECT_EQ(fftMCountFout(6, 0, 0, 0), 64);
    // Only rows 0..63 count.
    for (int r = 64; r < 128; ++r) complexDataA2[r][5] = 9;
    EXPECT_EQ(fftMCountFout(5, 0, 0, 0), 0);
    const struct {
        double v;
        int count;
    } coherence[] = {{4.7, 0}, {4.75, 64}, {4.9, 64}, {5.0, 64}, {5.1, 0}};
    for (const auto& c : coherence) {
        fillColumn(complexDataC2, 9, c.v);
        EXPECT_EQ(coherenceMFout(9, 0, 0, 2), c.count) << c.v;
    }
}

TEST_F(Counts, BrainStateWindows) {
    brainSWX[2].FLX[0] = 12.7f;  // reversed ends: 4..12 Hz = bands 17..51
    brainSWX[2].FHX[0] = 4.2f;
    brainSWX[2].PLX[0] = 10;  // reversed: values 2..10 inclusive
    brainSWX[2].PHX[0] = 2;
    for (int b = 0; b < 64; ++b) fillColumn(complexDataB2, b, 2.0);
    int first = -1, last = -1;
    for (int b = 0; b < 64; ++b) {
        if (fftMCountFout(b, 1, 2, 1) == 64) {
            if (first < 0) first = b;
            last = b;
        }
    }
    EXPECT_EQ(first, 17);
    EXPECT_EQ(last, 51);
    fillColumn(complexDataB2, 20, 10.0);
    EXPECT_EQ(fftMCountFout(20, 1, 2, 1), 64);
    fillColumn(complexDataB2, 20, 10.01);
    EXPECT_EQ(fftMCountFout(20, 1, 2, 1), 0);
    complexDataB2[0][21] = 1.99;
    EXPECT_EQ(fftMCountFout(21, 1, 2, 1), 63);
    // The 64-band mode maps whole hertz through the band table: 4..12 Hz = bands 17..39.
    fftp512Band = 1;
    EXPECT_EQ(fftMCountFout(39, 1, 2, 1), 64);
    EXPECT_EQ(fftMCountFout(40, 1, 2, 1), 0);
    fftp512Band = 0;
    // Coherence windows compare doubled values.
    brainSWX[2].PLX[0] = 9;
    brainSWX[2].PHX[0] = 10;
    fillColumn(complexDataC2, 30, 4.6);
    EXPECT_EQ(coherenceMFout(30, 1, 2, 2), 64);
    // Out of range: state, history, band, definition row.
    EXPECT_EQ(fftMCountFout(20, 9, 2, 1), 0);
    EXPECT_EQ(fftMCountFout(20, 1, 2, 9), 0);
    EXPECT_EQ(fftMCountFout(64, 0, 2, 1), 0);
    EXPECT_EQ(fftMCountFout(30, 1, 8, 1), 0);
    EXPECT_EQ(fftMCountFout(30, 1, -1, 1), 0);
    // A rate or size of 0 leaves no band width: an empty window, not an index from infinity.
    for (int bad : {0, 1}) {
        resetQuar();
        brainSWX[0].FHX[0] = 60;
        brainSWX[0].PHX[0] = 10;
        if (bad == 0) SampleSpeed = 0; else fftp = 64;
        for (int b : {0, 10, 63}) EXPECT_EQ(fftMCountFout(b, 1, 0, 0), 0) << bad << " " << b;
    }
}

TEST_F(Counts, ZeroHistories) {
    brainSWX[1].FLX[3] = 0;
    brainSWX[1].FHX[3] = 5;  // bands 0..21
    brainSWX[1].PHX[3] = 1;  // window 0..1 includes 0
    for (int b = 0; b < 64; ++b) {
        EXPECT_EQ(fftMCountFout(b, 0, 1, 4), 0);
        EXPECT_EQ(fftMCountFout(b, 4, 1, 4), b <= 21 ? 64 : 0) << b;
    }
}

using Meshes = QuarTest;

TEST_F(Meshes, ACountOf64DrawsItsGroupAndRanks) {
    brainSWX[0].FLX[0] = 2;
    brainSWX[0].FHX[0] = 3;  // bands 8..12
    brainSWX[0].PLX[0] = 1;
    brainSWX[0].PHX[0] = 2;
    fillColumn(complexDataA2, 10, 1.5);
    getMSW(0, 0, 0);
    const int c = 63 - 10;
    EXPECT_NEAR(positX[18][c], 20.317, 1e-3);
    EXPECT_NEAR(positX[19][c], 21.333, 1e-3);
    EXPECT_NEAR(positX[20][c], 20.317, 1e-3);
    EXPECT_FLOAT_EQ(positX[21][c], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(positX[22][c], 2.0f / 3.0f);
    const peakSWFFT& top = peakSWfftCount[0][1][0];
    EXPECT_EQ(top.v, 64.0f);
    EXPECT_FLOAT_EQ(top.f, static_cast<float>(10 * 120.0 / 512));
    EXPECT_EQ(top.x, 10);
    EXPECT_EQ(top.y, 19);
    EXPECT_NEAR(top.z, 21.333, 1e-3);
    // The floor, other columns, BS0's six rows, and where each state's second row is.
    EXPECT_FLOAT_EQ(positX[0][0], 0.63492066f);
    EXPECT_FLOAT_EQ(positX[17][40], 40.0f / 63.0f);
    EXPECT_EQ(positX[19][c + 1], 0.0f);
    for (int r = 61; r <= 63; ++r) EXPECT_FLOAT_EQ(positX[r][5], 2.0f / 3.0f);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(peakSWfftCount[0][s][0].y, 14 + 5 * s);
    EXPECT_EQ(peakSWfftCount[0][0][0].y, 59);
    // Other meshes stay as they were.
    EXPECT_EQ(positXB[0][0], 0.0f);
}

TEST_F(Meshes, BandZeroIsTheLastColumnAndTiesKeepTheLowerBand) {
    fillColumn(complexDataE2, 0, 9);
    fillColumn(complexDataE2, 5, 9);
    fillColumn(complexDataE2, 9, 9);
    getMSW(3, 4, 4);
    EXPECT_NEAR(positXE[59][63], 64.0 / 3, 1e-4);
    EXPECT_NEAR(positXE[59][63 - 9], 64.0 / 3, 1e-4);
    EXPECT_EQ(peakSWfftCount[3][0][0].x, 0);
    EXPECT_EQ(peakSWfftCount[3][0][1].x, 5);
    EXPECT_EQ(peakSWfftCount[3][0][2].x, 9);
    // Rising counts fill only the first entry, with the highest band.
    resetQuar();
    for (int b = 0; b < 64; ++b)
        for (int r = 0; r < b && r < 64; ++r) complexDataA2[r][b] = 9;
    getMSW(0, 0, 0);
    EXPECT_EQ(peakSWfftCount[0][0][0].x, 63);
    EXPECT_EQ(peakSWfftCount[0][0][0].v, 63.0f);
    for (int t : {1, 2}) {
        EXPECT_EQ(peakSWfftCount[0][0][t].v, 0.0f);
        EXPECT_EQ(peakSWfftCount[0][0][t].x, 0);
    }
}

TEST_F(Meshes, CoherenceMeshesAndRowsOutsideTheTables) {
    fillColumn(complexDataG2, 12, 4.9);
    getMcoherenceSW(6, 6, 8);
    EXPECT_NEAR(positXI[59][63 - 12], 64.0 / 3, 1e-4);
    EXPECT_FLOAT_EQ(positXI[21][0], 40.0f / 63.0f);
    EXPECT_FLOAT_EQ(positXI[63][0], 40.0f / 63.0f);
    EXPECT_EQ(peakSWcoherenceCount[6][0][0].x, 12);
    EXPECT_EQ(peakSWfftCount[6][0][0].v, 0.0f);
    // A mesh outside 0..8 is not drawn, the ranking still is.
    std::memset(peakSWcoherenceCount, 0, sizeof peakSWcoherenceCount);
    getMcoherenceSW(6, 6, 9);
    EXPECT_EQ(peakSWcoherenceCount[6][0][0].x, 12);
    // A definition row outside 0..7 writes nothing at all.
    std::memset(positX, 0, sizeof positX);
    std::memset(peakSWfftCount, 0, sizeof peakSWfftCount);
    std::memset(peakSWcoherenceCount, 0, sizeof peakSWcoherenceCount);
    for (int row : {8, -1, 1000}) {
        getMSW(row, 0, 0);
        getMcoherenceSW(row, 6, 0);
    }
    EXPECT_EQ(positX[0][0], 0.0f);
    const peakSWFFT zero{};
    for (int s = 0; s < 12; ++s)
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(std::memcmp(&peakSWfftCount[7][s][t], &zero, sizeof zero), 0);
            EXPECT_EQ(std::memcmp(&peakSWcoherenceCount[7][s][t], &zero, sizeof zero), 0);
        }
}

}  // namespace
