// The whole 0.01 s analysis tick (four channel steps) and the six coherence pairs over
// the spectrum, at 256, 4,096 and 65,536 points, beside the same four transforms done
// with FFTW (estimate plans) on the same staged samples.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/record_access.h"

namespace {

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
    AMFFT::sharedAMFFT().fftinit(k, 'n');
}

void BM_Tick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    prepare(n);
    AMFFT& engine = AMFFT::sharedAMFFT();
    for (auto _ : state) engine.timerUpdate(nullptr);
    state.SetLabel("four channels");
}

void BM_TickWithCoherence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    prepare(n);
    AMFFT& engine = AMFFT::sharedAMFFT();
    for (auto _ : state) {
        engine.timerUpdate(nullptr);
        double sum = 0.0;
        for (int k = 0; k < n / 2; ++k) {
            sum += engine.CoherenceM(n, k) + engine.CoherenceM2(n, k) + engine.CoherenceM3(n, k) +
                   engine.CoherenceM4(n, k) + engine.CoherenceM5(n, k) + engine.CoherenceM6(n, k);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("four channels + six pairs over every bin");
}

void BM_FFTWFourTransforms(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    prepare(n);
    double* in = fftw_alloc_real(static_cast<size_t>(n));
    fftw_complex* out = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    std::vector<double> mags(static_cast<size_t>(n / 2));
    for (auto _ : state) {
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
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    state.SetLabel("same staging + r2c + magnitudes, four channels");
}

}  // namespace

// Each size runs the tick, the FFTW equivalent and the tick with coherence back to
// back, so all see the same machine load.
const bool registered = [] {
    for (int n : {256, 4096, 65536}) {
        benchmark::RegisterBenchmark("Tick", BM_Tick)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("FFTW_FourTransforms", BM_FFTWFourTransforms)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("TickWithCoherence", BM_TickWithCoherence)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
