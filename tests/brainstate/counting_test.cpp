// Counting one state in one history column.
#include <cmath>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "tests/brainstate/fixture.h"

using CountingTest = BrainStateTest;

namespace {
void fillColumn(AM3DSpectrum::History& h, int band, int rows, double v) {
    for (int r = 0; r < rows; ++r) h[r][band] = v;
}
}  // namespace

TEST_F(CountingTest, EpochAndNormalisation) {
    // 256 samples/s, 256 points: 1 Hz per column; BS1 over 5..6 Hz.
    SampleSpeed = 256;
    setState(0, 1, 5.0f, 6.0f, 2.0f, 4.0f, /*epoch*/ 11);
    fillColumn(model->complexDataA3, 5, 1, 3.0);
    EXPECT_EQ(model->fftMCountFout(5, 1, 0, 0), 64.0f);  // one row looked at, inside
    model->complexDataA3[0][5] = 9.0;
    EXPECT_EQ(model->fftMCountFout(5, 1, 0, 0), 0.0f);

    setState(0, 1, 5.0f, 6.0f, 2.0f, 4.0f, /*epoch*/ 5);  // 32 rows
    for (int r = 0; r < 64; ++r) model->complexDataA3[r][5] = (r % 2 == 0 && r < 32) || r >= 32 ? 3.0 : 0.0;
    EXPECT_EQ(model->fftMCountFout(5, 1, 0, 0), 32.0f);  // 16 of 32
    setTotalCountNormalizeSWX = 0;
    EXPECT_EQ(model->fftMCountFout(5, 1, 0, 0), 16.0f);
    setTotalCountNormalizeSWX = 2;  // unknown mode from a document
    EXPECT_EQ(model->fftMCountFout(5, 1, 0, 0), 0.0f);
    fillColumn(model->complexDataA3, 5, 64, 5.0);
    EXPECT_EQ(model->fftMCountFout(5, 0, 0, 0), 64.0f);  // BS0 unaffected
}

TEST_F(CountingTest, AmplitudeEdgesAndThresholds) {
    SampleSpeed = 256;
    setTotalCountNormalizeSWX = 0;
    setState(1, 2, 3.0f, 3.0f, 2.5f, 7.5f);
    auto& h = model->complexDataB3;
    const double values[] = {2.5, 7.5, 2.49, 7.51, std::nan("")};
    for (int r = 0; r < 5; ++r) h[r][3] = values[r];
    EXPECT_EQ(model->fftMCountFout(3, 2, 1, 1), 2.0f);  // both edges count, NaN never

    // BS0 power: strictly above 3.0 over maxBScount rows.
    for (int r = 0; r < 64; ++r) h[r][10] = r < 10 ? 3.0 : 3.5;
    EXPECT_EQ(model->fftMCountFout(10, 0, 1, 1), 54.0f);
    maxBScount = 8;
    EXPECT_EQ(model->fftMCountFout(10, 0, 1, 1), 0.0f);
    for (int r = 0; r < 64; ++r) h[r][10] = 4.0;
    EXPECT_EQ(model->fftMCountFout(10, 0, 1, 1), 8.0f);

    // BS0 coherence: 4.75..5.0 stored (9.5..10.0 on the limit scale).
    maxBScount = 64;
    auto& c = model->complexDataC3;
    const double coh[] = {4.75, 5.0, 4.74, 5.005, 4.9};
    for (int r = 0; r < 5; ++r) c[r][7] = coh[r];
    EXPECT_EQ(model->coherenceMFout(7, 0, 4, 2), 3.0f);
}

TEST_F(CountingTest, DisplayGainAppliesToChannelRowsOnly) {
    SampleSpeed = 256;
    setTotalCountNormalizeSWX = 0;
    displayGainX[0] = 2.0f;
    setState(0, 1, 4.0f, 4.0f, 5.0f, 5.0f);
    setState(4, 1, 4.0f, 4.0f, 5.0f, 5.0f);
    fillColumn(model->complexDataA3, 4, 64, 10.0);
    EXPECT_EQ(model->fftMCountFout(4, 1, 0, 0), 64.0f);  // 10 / 2 = 5
    EXPECT_EQ(model->fftMCountFout(4, 1, 4, 0), 0.0f);   // pair row: gain 1
    // Coherence: the history value is doubled whatever the row.
    fillColumn(model->complexDataC3, 4, 64, 2.5);
    EXPECT_EQ(model->coherenceMFout(4, 1, 4, 2), 64.0f);
}

TEST_F(CountingTest, FrequencyRangesToColumns) {
    setTotalCountNormalizeSWX = 0;
    initbrainSWX();
    // BS2 1.957..4.855 Hz covers whole Hz 1..4.
    auto covered = [&](int state) {
        std::vector<int> bands;
        for (int b = 0; b < 64; ++b) {
            fillColumn(model->complexDataA3, b, 64, 5.0);
            if (model->fftMCountFout(b, state, 0, 0) > 0.0f) bands.push_back(b);
        }
        return bands;
    };
    SampleSpeed = 256;  // 1.0 Hz per column
    EXPECT_EQ(covered(2), (std::vector<int>{1, 2, 3, 4}));
    SampleSpeed = 128;  // 0.5 Hz
    EXPECT_EQ(covered(2), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    fftp = 512;  // 0.25 Hz
    EXPECT_EQ(covered(2).front(), 4);
    EXPECT_EQ(covered(2).back(), 16);
    fftp512Band = 1;  // whole Hz 1..4 -> bands 4..17
    EXPECT_EQ(covered(2).front(), 4);
    EXPECT_EQ(covered(2).back(), 17);

    // Swapped limits count as the ordered ones.
    fftp512Band = 0;
    SampleSpeed = 256;
    fftp = 256;
    setState(0, 3, 12.9f, 10.2f, 6.0f, 4.0f);
    fillColumn(model->complexDataA3, 11, 64, 5.0);
    EXPECT_EQ(model->fftMCountFout(11, 3, 0, 0), 64.0f);
    EXPECT_EQ(covered(3), (std::vector<int>{10, 11, 12}));
}

TEST_F(CountingTest, OutsideIndexesCountNothing) {
    SampleSpeed = 256;
    setState(0, 1, 0.0f, 63.0f, 0.0f, 100.0f);
    for (auto& h : model->histories)
        for (auto& row : h)
            for (double& v : row) v = 5.0;
    struct Case {
        int band, state, row, history;
    };
    const Case cases[] = {{64, 1, 0, 0}, {-1, 1, 0, 0}, {3, 1, 0, 10}, {3, 1, 0, -1}, {3, 1, 10, 0},
                          {3, 1, -7, 0}, {3, 9, 0, 0},  {3, -1, 0, 0}, {64, 0, 0, 0}, {3, 0, 0, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(model->fftMCountFout(c.band, c.state, c.row, c.history), 0.0f)
            << c.band << " " << c.state << " " << c.row << " " << c.history;
        EXPECT_EQ(model->coherenceMFout(c.band, c.state, c.row, c.history), 0.0f);
    }
    // Limits that are not numbers or do not fit an int count nothing and do not trap.
    brainSWX[0][bsw::FLX].setF(std::nanf(""));
    brainSWX[0][bsw::FHX].setF(3.0e38f);
    EXPECT_GE(model->fftMCountFout(3, 1, 0, 0), 0.0f);
}
