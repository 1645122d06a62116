// The sound brain-state counting: windows of a table row, the count routines, the levels
// of the count tables.
#include <cmath>

#include "tests/sound-waterfall/fixture.h"

namespace {

class SoundCountingTest : public SoundWaterfallTest {
  protected:
    // Fills rows 0..`rows`-1 of the band history of source 0..2 with value v at `band`.
    static void put(int source, int band, double v, int rows = 128) {
        for (int r = 0; r < rows; ++r) bandHistoriesSound[source][r][band] = v;
    }
};

}  // namespace

TEST_F(SoundCountingTest, WindowsOfATableRow) {
    struct Case {
        int rate, points;
        float fLow, fHigh;
        int lowBand, highBand;
    };
    const Case cases[] = {
        {44100, 512, 0, 100, 0, 1},          // 100 / 86.13 truncates to 1
        {44100, 512, 100, 0, 0, 1},          // swapped limits are ordered
        {44100, 512, 100.9f, 100.2f, 1, 1},  // hertz truncated before the division
        {44100, 2048, 800, 2000, 37, 92},    // BS4 at 21.53 Hz a band
        {44100, 2048, 2000, 4000, 92, 185},  // BS5 above band 63
        {48000, 1024, 400, 800, 8, 17},
    };
    for (const Case& c : cases) {
        mSampleRateSound = c.rate;
        fftpSound = c.points;
        setSoundState(0, 2, c.fLow, c.fHigh, 15.05f, 2.52f);
        const bscount::CountKey key = soundCountKey(false, 0);
        EXPECT_EQ(key.lowBand[2], c.lowBand) << c.fLow << " " << c.points;
        EXPECT_EQ(key.highBand[2], c.highBand) << c.fHigh << " " << c.points;
        EXPECT_EQ(key.ampLow[2], 2.52f);
        EXPECT_EQ(key.ampHigh[2], 15.05f);
        EXPECT_EQ(key.rows[2], 64);
    }
    EXPECT_EQ(soundCountKey(true, 4).gain, 0.5);
    EXPECT_EQ(soundCountKey(false, 0).gain, 1.0);
}

TEST_F(SoundCountingTest, CountRoutinesAtTheEdges) {
    setSoundState(0, 1, 0, 100, 2.0f, 2.0f);  // equal limits count the one value
    setSoundState(4, 1, 0, 100, 4.0f, 5.0f);
    put(0, 1, 2.0);
    put(0, 2, 2.0);  // outside the band window
    put(0, 3, 3.0);  // BS0 needs more than 3
    put(0, 4, 3.0001);
    put(2, 0, 4.75);  // 9.5 after the division by 0.5: BS0 of coherence counts it
    put(2, 1, 5.0);   // 10
    put(2, 2, 5.01);
    struct Case {
        bool coherence;
        int band, state, row, source, count;
    };
    const Case cases[] = {
        {false, 1, 1, 0, 0, 64}, {false, 2, 1, 0, 0, 0}, {false, 3, 0, 0, 0, 0},  {false, 4, 0, 0, 0, 64},
        {false, 1, 9, 0, 0, 0},  {false, 1, 1, 0, 2, 0}, {false, 64, 0, 0, 0, 0}, {false, -1, 0, 0, 0, 0},
        {true, 0, 0, 4, 4, 64},  {true, 1, 0, 4, 4, 64}, {true, 2, 0, 4, 4, 0},   {true, 0, 1, 4, 4, 0},
        {true, 1, 1, 4, 4, 0},   {true, 0, 0, 4, 3, 0},  {true, 1, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        const int n = c.coherence ? model->coherenceMSoundFout(c.band, c.state, c.row, c.source)
                                  : model->fftMSoundCountFout(c.band, c.state, c.row, c.source);
        EXPECT_EQ(n, c.count) << c.coherence << " band " << c.band << " state " << c.state << " source "
                              << c.source;
    }
    // BS1 of the coherence row: values 4.0..5.0 after the division, so stored 2..2.5.
    put(2, 1, 2.25);
    EXPECT_EQ(model->coherenceMSoundFout(1, 1, 4, 4), 64);
}

// Outside the 64-band mode the spectrum histories hold every bin, and BS0 of a spectrum
// also counts band 64; the coherence's BS0 and the other states stop at band 63. In the
// 64-band mode there is no band 64 to count (the band case of the test above).
TEST_F(SoundCountingTest, BS0OfASpectrumCountsBand64WhereTheHistoryHasIt) {
    fftp512BandSound = 0;
    setSoundState(0, 1, 0, 20000, 0.0f, 100.0f);
    setSoundState(4, 1, 0, 20000, 0.0f, 100.0f);
    for (int r = 0; r < 128; ++r) {
        model->histories[0][r][64] = 5.0;
        model->histories[0][r][65] = 5.0;
        model->histories[2][r][64] = 4.9;  // 9.8 after the division by 0.5
    }
    EXPECT_EQ(model->fftMSoundCountFout(64, 0, 0, 0), 64);
    EXPECT_EQ(model->fftMSoundCountFout(65, 0, 0, 0), 0);
    EXPECT_EQ(model->fftMSoundCountFout(64, 1, 0, 0), 0);
    EXPECT_EQ(model->coherenceMSoundFout(64, 0, 4, 4), 0);
    maxSoundBScount = 8;
    EXPECT_EQ(model->fftMSoundCountFout(64, 0, 0, 0), 8);
}

TEST_F(SoundCountingTest, TypesChooseTheRows) {
    for (int row : {0, 1}) setSoundState(row, 1, 0, 100, 1.0f, 2.0f);
    setSoundState(4, 1, 0, 100, 1.0f, 2.0f);
    put(0, 0, 1.5);
    put(1, 0, 1.5);
    put(2, 0, 0.75);  // 1.5 after the division by 0.5
    struct Case {
        bool coherence;
        int type;
        bool row0, row1, row4;
    };
    const Case cases[] = {
        {false, 1, true, true, false},   {false, 3, true, false, false},  {false, 4, false, true, false},
        {false, 0, false, false, false}, {false, 2, false, false, false}, {false, 5, false, false, false},
        {false, 7, false, false, false}, {true, 7, false, false, true},   {true, 1, false, false, false},
        {true, 4, false, false, false},
    };
    for (const Case& c : cases) {
        clearCountTables();
        if (c.coherence)
            model->getMSoundCoherenceSW(c.type);
        else
            model->getMSoundSW(c.type);
        EXPECT_EQ(soundLevel(0, 1), c.row0 ? 64.0f : 0.0f) << c.type;
        EXPECT_EQ(soundLevel(1, 1), c.row1 ? 64.0f : 0.0f) << c.type;
        EXPECT_EQ(soundLevel(4, 1), c.row4 ? 64.0f : 0.0f) << c.type;
    }
    // Slot 0 and slots 9..11 are never written, nor any word but the level.
    model->getMSoundSW(1);
    model->getMSoundCoherenceSW(7);
    for (int slot : {0, 9, 10, 11}) {
        EXPECT_EQ(peakSoundSWfftCount[0][slot][0].level, 0.0f);
        EXPECT_EQ(peakSoundSWcoherenceCount[4][slot][0].level, 0.0f);
    }
    EXPECT_EQ(peakSoundSWfftCount[0][1][0].hz, 0.0f);
    EXPECT_EQ(peakSoundSWfftCount[0][1][1].level, 0.0f);
}

TEST_F(SoundCountingTest, LevelIsTheBestBandAndFallsToZeroWhenTheStateVanishes) {
    setSoundState(0, 3, 0, 20000, 2.0f, 4.0f);
    put(0, 10, 3.0, 20);
    put(0, 30, 3.0, 40);
    model->getMSoundSW(3);
    EXPECT_EQ(soundLevel(0, 3), 40.0f);
    for (auto& row : bandHistoriesSound[0]) std::fill(std::begin(row), std::end(row), 0.0);
    model->getMSoundSW(3);
    EXPECT_EQ(soundLevel(0, 3), 0.0f);  // a vanished state publishes nothing any more
}

TEST_F(SoundCountingTest, CountResolutionBoundsEveryLevel) {
    setSoundState(0, 1, 0, 20000, 0.0f, 100.0f);
    put(0, 5, 1.0);
    applySoundCountResolution(11);
    EXPECT_EQ(maxSoundBScount.load(), 8);
    EXPECT_EQ(TotalCountNormalizeSound.load(), 8.0f);
    model->getMSoundSW(3);
    EXPECT_EQ(soundLevel(0, 1), 8.0f);
    EXPECT_EQ(model->fftMSoundCountFout(5, 0, 0, 0), 0);  // 1.0 is no BS0 activity
    setTotalCountNormalizeSoundSWX = 0;
    applySoundCountResolution(40);  // outside the list: 64, the factor stays
    EXPECT_EQ(maxSoundBScount.load(), 64);
    EXPECT_EQ(setmaxSoundBScountSaveX, 40);
    EXPECT_EQ(TotalCountNormalizeSound.load(), 8.0f);
}

TEST_F(SoundCountingTest, PerBinModeCountsTheModelsHistory) {
    fftp512BandSound = 0;
    setSoundState(1, 1, 0, 200, 1.0f, 2.0f);  // bands 0..2
    input.mag = [](int, int bin) { return bin == 2 ? 1.5 : 0.0; };
    for (int i = 0; i < 10; ++i) step(4);
    // Rows 0 and 1 both hold the newest spectrum: 11 rows after 10 steps.
    EXPECT_EQ(soundLevel(1, 1), 11.0f);
    EXPECT_EQ(model->fftMSoundCountFout(2, 1, 1, 1), 11);
}

TEST_F(SoundCountingTest, TwoThousandFortyEightPointsCountBS4OnlyFromBand37) {
    fftpSound = 2048;
    model->initPositionZ();
    defaultSoundRow(0);
    for (int band = 0; band < 64; ++band) put(0, band, 5.0);
    model->getMSoundSW(3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(soundLevel(0, k), 64.0f) << k;
    EXPECT_EQ(soundLevel(0, 4), 64.0f);
    for (int k = 5; k <= 8; ++k) EXPECT_EQ(soundLevel(0, k), 0.0f) << k;
    EXPECT_EQ(model->fftMSoundCountFout(36, 4, 0, 0), 0);
    EXPECT_EQ(model->fftMSoundCountFout(37, 4, 0, 0), 64);
    EXPECT_EQ(model->fftMSoundCountFout(63, 4, 0, 0), 64);
}
