// The 64-band conversions of the sound waterfall: the sum fold of the sound spectra and the
// coherence fold of the sound pair and the EEG pairs.
#include <vector>

#include "tests/sound-waterfall/fixture.h"

using SoundFoldTest = SoundWaterfallTest;

TEST_F(SoundFoldTest, AFlatSpectrumGivesEachBandItsBinCount) {
    input.mag = [](int, int) { return 1.0; };
    struct Range {
        int first, last;
        double value;
    };
    const Range expected[] = {
        {0, 21, 1},   {22, 27, 2},  {28, 30, 1},  {31, 38, 2},  {39, 39, 3},  {40, 40, 4},
        {41, 42, 5},  {43, 48, 6},  {49, 50, 7},  {51, 52, 8},  {53, 54, 9},  {55, 58, 10},
        {59, 59, 11}, {60, 60, 12}, {61, 61, 13}, {62, 62, 14}, {63, 63, 15},
    };
    for (const Range& r : expected)
        for (int band = r.first; band <= r.last; ++band) {
            model->putToM512BandComplexDataBand(0, band, kStoreASound);
            EXPECT_EQ(complexDataA2BSound[0][band], r.value) << band;
        }
}

TEST_F(SoundFoldTest, RepeatedAndSharedBins) {
    input.mag = [](int, int bin) { return bin * 1.0; };
    for (int band : {10, 11, 18, 19, 62, 63}) model->putToM512BandComplexDataBand(0, band, 3);
    EXPECT_EQ(complexDataD2BSound[0][11], complexDataD2BSound[0][10]);
    EXPECT_EQ(complexDataD2BSound[0][19], complexDataD2BSound[0][18]);
    EXPECT_EQ(soundBand(62).lastBin, 241);
    EXPECT_EQ(soundBand(63).firstBin, 241);
    double sum = 0;
    for (int bin = 241; bin <= 255; ++bin) sum += bin;
    EXPECT_EQ(complexDataD2BSound[0][63], sum);
}

TEST_F(SoundFoldTest, SourcesAndClampsOfTheSumFold) {
    input.mag = [](int type, int) { return type + 1.0; };
    model->putToM512BandComplexDataBand(200, 70, kStoreBSound);
    EXPECT_EQ(complexDataB2BSound[127][63], 16.0 * 15);  // row 127, band 63: 15 bins
    model->putToM512BandComplexDataBand(0, 0, 0);
    EXPECT_EQ(complexDataA2BSound[0][0], 1.0);
    model->putToM512BandComplexDataBand(0, 0, 8);
    EXPECT_EQ(complexDataI2BSound[0][0], 9.0);
    for (int source : {9, 13, 16, -1}) model->putToM512BandComplexDataBand(1, 1, source);
    for (const auto& h : bandHistoriesSound) EXPECT_EQ(h[1][1], 0.0);
}

TEST_F(SoundFoldTest, CoherenceFoldTakesTheLargerBinIntoThePairsHistory) {
    std::vector<int> bins;
    input.coh = [&bins](int pair, double divisor, int bin) {
        EXPECT_EQ(divisor, 512.0);
        bins.push_back(bin);
        return pair * 10.0 + (bin == 54 ? 40.0 : bin == 52 ? 20.0 : 0.0);
    };
    struct Case {
        int band;
        std::vector<int> bins;
    };
    for (const Case& c : {Case{11, {10}}, Case{19, {17}}, Case{40, {52, 54}}, Case{63, {255}}}) {
        bins.clear();
        model->putToM512BandCoherenceDataBSound(0, c.band, c.band, 0);
        EXPECT_EQ(bins, c.bins) << c.band;
    }
    EXPECT_EQ(complexDataC2BSound[0][40], (kSoundPairType * 10.0 + 40.0) / 20.0);
    // Pair 0 is the sound pair; 1..5 the EEG pairs into F, G, H, J, I; others store nothing.
    const int destinations[6] = {2, 5, 6, 7, 9, 8};
    for (int pair = 1; pair <= 5; ++pair) {
        model->putToM512BandCoherenceDataBSound(3, 0, 0, pair);
        EXPECT_EQ(bandHistoriesSound[destinations[pair]][3][0], pair * 10.0 / 20.0) << pair;
    }
    model->putToM512BandCoherenceDataBSound(5, 0, 0, 6);
    model->putToM512BandCoherenceDataBSound(5, 0, 0, -1);
    for (const auto& h : bandHistoriesSound) EXPECT_EQ(h[5][0], 0.0);
    EXPECT_EQ(model->CoherenceXBSound(54, 0), (kSoundPairType * 10.0 + 40.0) / 20.0);
    EXPECT_EQ(model->CoherenceXBSound(54, 6), 0.0);
}
