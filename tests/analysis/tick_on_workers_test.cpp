// A large tick runs its channel steps and coherence rows on worker threads: what it leaves
// in the store, the peak records, the averaging sums and the rows must be exactly what the
// same ticks give on one thread.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/analysis/fixture.h"

namespace {

class TickOnWorkers : public AnalysisTest {
  public:
    // Everything a tick writes, taken after a run of ticks.
    struct Outcome {
        std::vector<double> store;
        std::vector<float> peaks;
        std::vector<double> rows;
        bool operator==(const Outcome&) const = default;
    };

    // Four different signals over the largest transform, averaging and peaks on, then
    // `ticks` ticks at moving positions; unless `noReader`, a reader asks for the rows before
    // each tick (so the tick makes them).
    Outcome run(bool onWorkers, int ticks, bool noReader = false) {
        engine().resetForTesting();
        fftp = 65536;
        engine().fftinit(16, 'n');
        SampleSpeed = 256;
        calculationSelectX = 1;
        AverageTime = 8;
        calculatePeakSelectX = 1;
        for (int ch = 1; ch <= 4; ++ch)
            fillChannel(ch, 70000, [ch](int i) { return 900 * std::sin(0.013 * ch * i) + (i * 7919 + ch) % 61; });
        const int half = 32768;
        std::vector<double> row(half);
        Outcome out;
        for (int t = 0; t < ticks; ++t) {
            ploop = 65536 + 500 * t;
            if (!noReader)
                for (int pair = 0; pair < 6; ++pair) engine().coherenceRow(pair, 65536, 0, half, row.data());
            engine().tick(onWorkers);
        }
        for (int type : {kStoreA, kStoreB, kStoreD, kStoreE, kStoreAX, kStoreBX, kStoreDX, kStoreEX})
            for (int k = 0; k < 65536; ++k) {
                const complexDouble v = engine().getcomplexDoubleFromBuffer(type, k);
                out.store.push_back(v.x);
                out.store.push_back(v.y);
            }
        for (PeakSlot* r : {peakFFTA, peakFFTB, peakFFTD, peakFFTE})
            for (int j = 0; j < 3; ++j) {
                out.peaks.push_back(r[j].value);
                out.peaks.push_back(r[j].hz);
            }
        for (int pair = 0; pair < 6; ++pair) {
            engine().coherenceRow(pair, 65536, 0, half, row.data());
            out.rows.insert(out.rows.end(), row.begin(), row.end());
        }
        return out;
    }
};

TEST_F(TickOnWorkers, GiveWhatOneThreadGives) {
    engine().setTickWorkers(3);
    const Outcome parallel = run(true, 3);
    const Outcome alone = run(false, 3);
    engine().setTickWorkers(0);
    EXPECT_TRUE(parallel == alone);
    // The tick did produce something to compare.
    EXPECT_GT(alone.peaks[0], 0.0f);
}

// With no reader of the rows, the channels' steps on one thread share one set of scratch
// arrays; on the workers each has its own. Either way, and with the rows made or not, the
// tick leaves the same store and peaks (the rows then come from the store).
TEST_F(TickOnWorkers, GiveTheSameWithOrWithoutAReaderOfTheRows) {
    engine().setTickWorkers(3);
    const Outcome reference = run(false, 3);
    struct Case {
        const char* name;
        bool onWorkers, noReader;
    };
    for (const Case& c : {Case{"one thread, no reader", false, true}, Case{"workers, no reader", true, true},
                          Case{"workers, a reader", true, false}}) {
        const Outcome got = run(c.onWorkers, 3, c.noReader);
        EXPECT_TRUE(got.store == reference.store) << c.name;
        EXPECT_TRUE(got.peaks == reference.peaks) << c.name;
        EXPECT_TRUE(got.rows == reference.rows) << c.name;
    }
    engine().setTickWorkers(0);
}

// The rows a tick made are the rows the spectra in the store give bin by bin, and a
// change of the coherence level is not answered from them.
TEST_F(TickOnWorkers, RowsMatchTheStoreAndFollowTheLevel) {
    engine().setTickWorkers(2);
    run(true, 2);
    const int half = 32768;
    std::vector<double> row(half);
    for (double level : {0.05, 0.5}) {
        CoherenceLevel = level;
        engine().coherenceRow(0, 65536, 0, half, row.data());
        int differ = 0;
        for (int k = 0; k < half; ++k) differ += row[k] != engine().CoherenceM(65536, k);
        EXPECT_EQ(differ, 0) << "level " << level;
        engine().coherenceRow(5, 65536, 100, 7, row.data());
        for (int k = 0; k < 7; ++k) EXPECT_EQ(row[k], engine().CoherenceM6(65536, 100 + k));
    }
    engine().setTickWorkers(0);
}

}  // namespace
