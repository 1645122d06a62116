// The 10 ms tick, the sound steps and the per-bin queries must not allocate: every
// operator new in this test program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "desktop/analysis/globals.h"
#include "tests/analysis/fixture.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements stay out of line: inlined into a caller, gcc pairs malloc() and
// free() with the operators and warns of a mismatch (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    engine().peakFFTband(2, 8.0f, 12.0f, 1);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
    // The counter does see allocations.
    auto* probe = new std::vector<int>(3);
    EXPECT_GT(allocations.load() - before, 0);
    delete probe;
}

}  // namespace
