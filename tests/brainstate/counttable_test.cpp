// Count tables, best bands and the count relief.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/brainstate/globals.h"
#include "tests/brainstate/fixture.h"

class CountTableTest : public BrainStateTest {
  protected:
    void SetUp() override {
        BrainStateTest::SetUp();
        SampleSpeed = 256;  // one history column per hertz
        setTotalCountNormalizeSWX = 0;
    }
    // Row `row` of history h holds v in the first `rows` rows of column `band`.
    void plant(AM3DSpectrum::History& h, int band, int rows, double v) {
        for (int r = 0; r < rows; ++r) h[r][band] = v;
    }
    static constexpr float kFloor = 0.63492066f;
};

TEST_F(CountTableTest, SilentSourcePublishesZerosAndFlatStrips) {
    initbrainSWX();
    // Poison the reliefs and table to see that everything is rewritten.
    for (auto& row : model->positXB)
        for (float& v : row) v = -1.0f;
    peakSWfftCount[1][3][2].level = 9.0f;
    model->getMSW(1, 1, 1);
    for (int state = 0; state <= 8; ++state)
        for (int place = 0; place < 3; ++place) {
            const BSCountRecord& rec = peakSWfftCount[1][state][place];
            EXPECT_EQ(rec.level, 0.0f);
            EXPECT_EQ(rec.value, 0.0f);
            EXPECT_EQ(rec.band, 0);
            EXPECT_EQ(rec.hz, 0.0f);
            EXPECT_EQ(rec.row, state == 0 ? 59 : 19 + 5 * (state - 1));
        }
    const auto& m = model->positXB;
    for (int c = 0; c < 64; ++c) {
        for (int r = 0; r < 18; ++r) EXPECT_EQ(m[r][c], kFloor);
        for (int k = 1; k <= 8; ++k) {
            const int centre = 19 + 5 * (k - 1);
            EXPECT_EQ(m[centre - 1][c], 0.0f);
            EXPECT_EQ(m[centre][c], 0.0f);
            EXPECT_EQ(m[centre + 1][c], 0.0f);
            EXPECT_EQ(m[centre + 2][c], 0.6666667f);
            EXPECT_EQ(m[centre + 3][c], 0.6666667f);
        }
        EXPECT_EQ(m[58][c], 0.0f);
        for (int r = 61; r < 64; ++r) EXPECT_EQ(m[r][c], 0.6666667f);
    }
}

TEST_F(CountTableTest, StatePresentInOneBandScoresSixtyFour) {
    setTotalCountNormalizeSWX = 1;
    setState(2, 4, 8.0f, 12.0f, 1.0f, 2.0f);  // BS4
    plant(model->complexDataD3, 10, 64, 1.5);
    model->getMSW(2, 3, 3);
    const auto& places = peakSWfftCount[2][4];
    EXPECT_EQ(places[0].level, 64.0f);
    EXPECT_EQ(places[0].band, 10);
    EXPECT_EQ(places[0].value, 21.333334f);
    EXPECT_EQ(places[0].hz, 10.0f);
    EXPECT_EQ(places[0].row, 34);
    for (int p : {1, 2}) {
        EXPECT_EQ(places[p].level, 0.0f);
        EXPECT_EQ(places[p].band, 0);
    }
    EXPECT_EQ(brainStateLevel(2, 4), 64.0f);
    const auto& m = model->positXD;
    EXPECT_EQ(m[33][53], 64.0f / 1.05f / 3.0f);
    EXPECT_EQ(m[34][53], 64.0f / 3.0f);
    EXPECT_EQ(m[35][53], 64.0f / 1.05f / 3.0f);
    EXPECT_EQ(m[34][52], 0.0f);
}

TEST_F(CountTableTest, BestBandsFollowTheScanNotARanking) {
    // BS1 over 0..20 Hz; counts 5, 10, 3 at bands 0, 1, 2.
    setState(0, 1, 0.0f, 20.0f, 1.0f, 2.0f);
    plant(model->complexDataA3, 0, 5, 1.5);
    plant(model->complexDataA3, 1, 10, 1.5);
    plant(model->complexDataA3, 2, 3, 1.5);
    model->getMSW(0, 0, 0);
    const auto& p = peakSWfftCount[0][1];
    EXPECT_EQ(p[0].band, 1);
    EXPECT_FLOAT_EQ(p[0].level, 10.0f);
    EXPECT_EQ(p[1].band, 2);
    EXPECT_FLOAT_EQ(p[1].level, 3.0f);
    EXPECT_EQ(p[2].band, 0);
    EXPECT_EQ(p[2].level, 0.0f);

    // Equal counts at bands 4 and 9: the lower band keeps place 0, the other takes place 1.
    for (auto& row : model->complexDataA3)
        for (double& v : row) v = 0.0;
    plant(model->complexDataA3, 4, 7, 1.5);
    plant(model->complexDataA3, 9, 7, 1.5);
    model->getMSW(0, 0, 0);
    EXPECT_EQ(p[0].band, 4);
    EXPECT_EQ(p[1].band, 9);
    EXPECT_FLOAT_EQ(p[1].level, 7.0f);
    EXPECT_EQ(p[2].band, 0);
}

// The scan for the best bands passes over bands whose level is no higher than the lowest
// place several at a time: every pattern still gives the places the band-by-band scan gives,
// wherever the rises fall (within or across groups of bands, ties, the last band).
TEST_F(CountTableTest, BestBandsOfManyPatternsAreThoseOfTheBandByBandScan) {
    setState(0, 1, 0.0f, 20.0f, 1.0f, 2.0f);
    const std::vector<std::vector<int>> patterns = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
        {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
        {0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30},
        {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 3, 8, 3, 8, 3, 9, 3, 9},
        {0, 0, 0, 4, 4, 0, 0, 0, 12, 2, 2, 2, 2, 13, 1, 1, 11, 0, 0, 0},
        {2, 40, 3, 39, 4, 38, 5, 37, 6, 41, 7, 36, 8, 35, 9, 42, 10, 34, 11, 43},
    };
    for (const auto& counts : patterns) {
        SCOPED_TRACE(::testing::PrintToString(counts));
        for (auto& row : model->complexDataA3)
            for (double& v : row) v = 0.0;
        for (size_t band = 0; band < counts.size(); ++band)
            plant(model->complexDataA3, static_cast<int>(band), counts[band], 1.5);
        model->getMSW(0, 0, 0);
        struct Place {
            float value = 0;
            int band = 0;
        } expected[3];
        float lowest = 0;
        for (size_t d = 0; d < counts.size(); ++d) {
            const auto v = static_cast<float>(counts[d]);
            if (!(v > lowest)) continue;
            if (v > expected[0].value)
                expected[0] = {v, static_cast<int>(d)};
            else if (v > expected[1].value)
                expected[1] = {v, static_cast<int>(d)};
            else if (v > expected[2].value)
                expected[2] = {v, static_cast<int>(d)};
            lowest = std::min({expected[0].value, expected[1].value, expected[2].value});
        }
        const auto& places = peakSWfftCount[0][1];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(places[k].band, expected[k].band) << "place " << k;
            EXPECT_FLOAT_EQ(places[k].level, expected[k].value) << "place " << k;
        }
    }
}

TEST_F(CountTableTest, CoherenceTableUsesTheFloorAsSeparator) {
    setTotalCountNormalizeSWX = 1;
    initbrainSWX();
    SampleSpeed = 256;
    // Pair CH2-CH4 (row 7, history 7): coherence 4.5 (9.0 on the limit scale) at 10 Hz
    // is inside BS4 (8.6486..10.0); 4.9 at 20 Hz is BS0 and BS7.
    plant(model->complexDataH3, 10, 64, 4.5);
    plant(model->complexDataH3, 20, 64, 4.9);
    model->getMcoherenceSW(7, 7, 7);
    EXPECT_EQ(peakSWcoherenceCount[7][4][0].level, 64.0f);
    EXPECT_EQ(peakSWcoherenceCount[7][4][0].band, 10);
    EXPECT_EQ(peakSWcoherenceCount[7][7][0].band, 20);
    EXPECT_FLOAT_EQ(peakSWcoherenceCount[7][0][0].level, 64.0f);
    EXPECT_EQ(peakSWcoherenceCount[7][0][0].band, 20);
    for (int c = 0; c < 64; ++c) {
        EXPECT_EQ(model->positXH[21][c], kFloor);
        EXPECT_EQ(model->positXH[63][c], kFloor);
    }
    // The power table is not touched by a coherence build.
    EXPECT_EQ(peakSWfftCount[7][4][0].level, 0.0f);
}

TEST_F(CountTableTest, MeshIndexOutsideTenWritesTablesOnly) {
    setTotalCountNormalizeSWX = 1;
    setState(0, 2, 3.0f, 3.0f, 1.0f, 2.0f);
    plant(model->complexDataA3, 3, 64, 1.5);
    std::array<AM3DSpectrum::Mesh, 10> before;
    std::memcpy(&before, &model->reliefs, sizeof before);
    model->getMSW(0, 0, 12);
    EXPECT_EQ(peakSWfftCount[0][2][0].level, 64.0f);
    EXPECT_EQ(std::memcmp(&before, &model->reliefs, sizeof before), 0);
    // A row outside the table writes nothing at all.
    model->getMSW(11, 0, 0);
    model->getMcoherenceSW(-2, 0, 0);
    EXPECT_EQ(std::memcmp(&before, &model->reliefs, sizeof before), 0);
}

// A step brings the counts up to date from the row entering and the rows leaving each
// state's window. Over hundreds of steps of every source, with ranges, epochs, gains, the
// BS0 row count, the grid, the band mode and the normalisation changing between them, the
// tables and reliefs must equal a full recount of the same histories, and the meshes
// must mirror them.
TEST_F(CountTableTest, StepsGiveTheSameTablesAsAFullRecount) {
    setTotalCountNormalizeSWX = 1;
    long calls = 0;
    input.mag = [&calls](int type, int bin) {
        ++calls;
        return static_cast<double>((bin * 7 + type * 3 + calls / 50) % 13) * 0.5;
    };
    input.coh = [&calls](int pair, double, int bin) {
        ++calls;
        return static_cast<double>((bin * 11 + pair * 5 + calls / 40) % 101);
    };
    for (int row = 0; row < 10; ++row) {
        for (int k = 1; k <= 8; ++k) {
            setState(row, k, 2.0f * k, 2.0f * k + 6.0f + row, 0.5f * (k % 4), 0.5f * (k % 4) + 1.5f,
                     (k + row) % 12);
        }
    }
    auto recount = std::make_unique<AM3DSpectrum>();
    constexpr int kHistoryOf[10] = {0, 1, 3, 4, 2, 5, 6, 7, 8, 9};
    struct Change {
        int atStep;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {120, [] { displayGainX[0].store(1.3f); }},
        {200, [] { maxBScount = 40; }},
        {260, [] { setState(3, 2, 1.0f, 30.0f, 0.0f, 2.0f, 5); }},
        {330, [this] { model->setSizen(2); }},
        {400, [] { displayGainX[1].store(0.25f); }},
        {470, [] { fftp512Band = 1; }},
        {560, [this] { model->setSizen(3); }},
        {600, [] { setTotalCountNormalizeSWX = 0; }},
    };
    for (int step = 0; step < 640; ++step) {
        for (const Change& c : changes) {
            if (c.atStep == step) c.apply();
        }
        const int source = step % 10;
        const int history = kHistoryOf[source];
        model->getposition(0, 0, source + 2, 0, 1);
        auto& table = source < 4 ? peakSWfftCount : peakSWcoherenceCount;
        BSCountRecord stepped[9][3];
        for (int state = 0; state <= 8; ++state) {
            for (int place = 0; place < 3; ++place) stepped[state][place] = table[source][state][place];
        }
        AM3DSpectrum::Mesh relief;
        std::memcpy(relief, model->reliefs[history], sizeof relief);

        recount->histories = model->histories;
        recount->fieldsChanged();
        if (source < 4)
            recount->getMSW(source, history, history);
        else
            recount->getMcoherenceSW(source, history, history);
        for (int state = 0; state <= 8; ++state) {
            for (int place = 0; place < 3; ++place) {
                const BSCountRecord& a = stepped[state][place];
                const BSCountRecord& b = table[source][state][place];
                ASSERT_EQ(a.level.load(), b.level.load()) << step << " " << state << " " << place;
                ASSERT_EQ(a.band.load(), b.band.load()) << step << " " << state << " " << place;
                ASSERT_EQ(a.hz.load(), b.hz.load()) << step;
                ASSERT_EQ(a.value.load(), b.value.load()) << step;
            }
        }
        ASSERT_EQ(std::memcmp(relief, recount->reliefs[history], sizeof relief), 0) << step;
        // A channel's mesh mirrors its history, newest row first, columns reversed.
        if (source < 4) {
            const int cols = grid.load();
            for (int r = 0; r < AM3DSpectrum::kRows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    ASSERT_EQ(model->meshes[history][r][c],
                              static_cast<float>(model->histories[history][r][cols - 1 - c]))
                        << step << " " << r << " " << c;
                }
            }
        }
    }
}
