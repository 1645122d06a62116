// The 0.01 s analysis tick (four channel steps) at 256, 4,096 and 65,536 points, beside
// the same four transforms done with FFTW (estimate plans) on the same staged samples;
// the tick with the six coherence pairs over every bin; the tick with averaging at
// lengths 1, 8 and 64 beside the tick without averaging; and all of it at once at 65,536
// points (averaging 64, six pairs). These rows run the tick on one thread, so their ratio
// to FFTW (x_fftw_four; goals at 65,536 points: tick <= 1.1, with coherence <= 1.6) is the
// work it does. The Parallel rows run it as the program does, on the tick's workers or on
// the main thread alone, whichever the program measured faster as it ran (share_alone: the
// share of ticks that ran alone), and print the time the main thread spends (main_ms; goal
// 2 ms) and its ratio to the same tick on one thread (x_one_thread; goal: never more, with
// 10 % for the noise of timing equal work alternately and the workers' trials). Every row prints its share of the 10 ms period
// (x_period_10ms) and its ratios to the references run alternately in the same loop.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "bench/side_by_side.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/record_access.h"

namespace {

constexpr double kPeriodUs = 10000.0;

void prepare(int n) {
    static bool filled = false;
    auto& port = AMSerialPort::sharedAMSerialPort();
    if (!filled) {
        port.initMalloc(70000);
        for (int ch = 1; ch <= 4; ++ch) {
            for (int i = 0; i < 65536; ++i) {
                port.putIntToBuffer(ch, i,
                                    static_cast<int>(1000 * std::sin(0.01 * i * ch) + (i * 7919 % 97)));
            }
        }
        filled = true;
    }
    int k = 0;
    while ((1 << k) < n) ++k;
    fftp = n;
    fftpX = k;
    SampleSpeed = 256;
    ploop = 65536;
    calculationSelectX = 0;
    AMFFT::sharedAMFFT().fftinit(k, 'n');
}

// Four channels staged as the tick stages them, transformed by FFTW, magnitudes taken.
struct FFTWFour {
    int n;
    double* in;
    fftw_complex* out;
    fftw_plan plan;
    std::vector<double> mags;
    explicit FFTWFour(int points) : n(points), mags(static_cast<size_t>(points / 2)) {
        in = fftw_alloc_real(static_cast<size_t>(n));
        out = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
        plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    }
    ~FFTWFour() {
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
    }
    void run() {
        for (int ch = 1; ch <= 4; ++ch) {
            {
                AMSerialPort::BufferHold hold;
                const int32_t* record = analysisinput::recordSpan(ch, 65536 - n, n);
                for (int i = 0; i < n; ++i) in[i] = record[i] * 0.25;
            }
            fftw_execute(plan);
            for (int k = 0; k < n / 2; ++k)
                mags[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) / n;
            benchmark::DoNotOptimize(mags.data());
        }
    }
};

void periodShare(benchmark::State& state) {
    state.counters["x_period_10ms"] = state.counters["ours_us"].value / kPeriodUs;
}

int repsFor(int n) { return std::max(1, 4096 / n); }

// The tick on the calling thread (workers == 0) or on the program's workers.
AMFFT& engineWith(int workers) {
    AMFFT& engine = AMFFT::sharedAMFFT();
    engine.setTickWorkers(workers);
    return engine;
}
int programWorkers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores >= 4 ? std::min(cores - 2, 6) : 0;
}

void BM_Tick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    prepare(n);
    AMFFT& engine = engineWith(0);
    FFTWFour fftw(n);
    sidebyside::run(
        state, [&] { engine.timerUpdate(nullptr); }, {{"x_fftw_four", [&] { fftw.run(); }}}, repsFor(n));
    periodShare(state);
}

// One tick and the six coherence rows over every bin, as a display reads them.
void tickWithRows(AMFFT& engine, int n, std::vector<double>& row, bool onWorkers = true) {
    engine.tick(onWorkers);
    for (int pair = 0; pair < 6; ++pair) {
        engine.coherenceRow(pair, n, 0, n / 2, row.data());
        benchmark::DoNotOptimize(row.data());
    }
}

void BM_TickWithCoherence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    prepare(n);
    AMFFT& engine = engineWith(0);
    FFTWFour fftw(n);
    std::vector<double> row(static_cast<size_t>(n / 2));
    sidebyside::run(
        state, [&] { tickWithRows(engine, n, row); }, {{"x_fftw_four", [&] { fftw.run(); }}}, repsFor(n));
    periodShare(state);
}

// The program's tick with the six rows, on the workers: what the main thread waits for.
// The reference is the same on one thread, so x_one_thread is the speed-up's inverse.
void BM_TickParallelWithCoherence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    prepare(n);
    AMFFT& engine = engineWith(programWorkers());
    std::vector<double> row(static_cast<size_t>(n / 2));
    const uint64_t aloneBefore = engine.largeTicksOnCallingThread();
    uint64_t ticks = 0;
    sidebyside::run(state,
                    [&] {
                        ++ticks;
                        tickWithRows(engine, n, row);
                    },
                    {{"x_one_thread", [&] { tickWithRows(engine, n, row, false); }}}, repsFor(n));
    state.counters["main_ms"] = state.counters["ours_us"].value / 1000.0;
    state.counters["workers"] = programWorkers();
    // How many of the program's ticks found the calling thread alone the faster way.
    state.counters["share_alone"] =
        ticks > 0 ? static_cast<double>(engine.largeTicksOnCallingThread() - aloneBefore) / static_cast<double>(ticks) : 0.0;
    periodShare(state);
}

// Averaging of every channel at the given length, against the same tick with averaging
// off: the ratio stays the same whatever the length.
void BM_TickAveraging(benchmark::State& state) {
    const int n = 65536;
    prepare(n);
    AverageTime = static_cast<int>(state.range(0));
    AMFFT& engine = engineWith(0);
    sidebyside::run(state,
                    [&] {
                        calculationSelectX = 1;
                        engine.timerUpdate(nullptr);
                    },
                    {{"x_no_averaging", [&] {
                          calculationSelectX = 0;
                          engine.timerUpdate(nullptr);
                      }}});
    calculationSelectX = 0;
    periodShare(state);
}

// The heaviest analysis the main thread carries: 65,536 points, averaging 64 and the six
// coherence pairs over every bin. x_period_10ms is the share of the main thread it takes;
// a 30 frame/s GUI has the rest.
void BM_TickHeaviest(benchmark::State& state) {
    const int n = 65536;
    prepare(n);
    AverageTime = 64;
    AMFFT& engine = engineWith(0);
    FFTWFour fftw(n);
    std::vector<double> row(static_cast<size_t>(n / 2));
    sidebyside::run(state,
                    [&] {
                        calculationSelectX = 1;
                        engine.timerUpdate(nullptr);
                        for (int pair = 0; pair < 6; ++pair) {
                            engine.coherenceRow(pair, n, 0, n / 2, row.data());
                            benchmark::DoNotOptimize(row.data());
                        }
                    },
                    {{"x_fftw_four", [&] { fftw.run(); }}});
    calculationSelectX = 0;
    periodShare(state);
}

}  // namespace

const bool registered = [] {
    for (int n : {256, 4096, 65536}) {
        benchmark::RegisterBenchmark("Tick", BM_Tick)->Arg(n)->UseManualTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("TickWithCoherence", BM_TickWithCoherence)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("TickParallelWithCoherence", BM_TickParallelWithCoherence)
        ->Arg(65536)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickHeaviest65536", BM_TickHeaviest)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    for (int length : {1, 8, 64}) {
        benchmark::RegisterBenchmark("TickAveraging65536", BM_TickAveraging)
            ->Arg(length)
            ->ArgName("length")
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
