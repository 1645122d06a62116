// The 10 ms tick, the sound steps and the per-bin queries must not allocate: every
// operator new in this test program is counted.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/analysis/globals.h"
#include "tests/analysis/fixture.h"
#include "tests/support/count_allocations.h"

namespace {

using NoAllocation = AnalysisTest;

TEST_F(NoAllocation, TickSoundStepsAndQueries) {
    fftp = 65536;
    engine().fftinit(16, 'n');
    SampleSpeed = 256;
    fillChannel(1, 65536, [](int i) { return (i * 37) % 1000; });
    fillChannel(3, 65536, [](int i) { return (i * 11) % 700; });
    ploop = 65536;
    calculationSelectX = 1;
    AverageTime = 10;
    ACcutONed = 1;
    fftpSound = 8192;
    engine().fftinit2(13, 'n');
    startGetFromBuffer = 1;
    // Warm up once (thread-local scratch of the band queries is made on first use).
    engine().timerUpdate(nullptr);
    engine().peakFFTband(0, 8.0f, 12.0f, 0);
    const long before = allocations.load();
    for (int i = 0; i < 3; ++i) engine().timerUpdate(nullptr);
    calculationSelectX = 2;
    AutoGain = 5;
    engine().timerUpdate(nullptr);
    engine().getAndfftASound(0, 0, 0);
    engine().getAndfftBSound(0, 0, 0);
    double sum = 0.0;
    for (int k = 0; k < 512; ++k) {
        sum += engine().CoherenceM(65536, k) + engine().CoherenceM2(65536, k) +
               engine().CoherenceM3(65536, k) + engine().CoherenceM4(65536, k) +
               engine().CoherenceM5(65536, k) + engine().CoherenceM6(65536, k);
    }
    engine().peakAVCoherenceBand(4, 8.0f, 12.0f, 1);
    double row[64];
    engine().coherenceRow(5, 65536, 100, 64, row);
    engine().peakFFTband(2, 8.0f, 12.0f, 1);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
    // The counter does see allocations.
    auto* probe = new std::vector<int>(3);
    EXPECT_GT(allocations.load() - before, 0);
    delete probe;
}

}  // namespace
