// The analysis kernel's real transform against FFTW's real transform, planned with
// FFTW_ESTIMATE and with FFTW_MEASURE, timed alternately in one run at every size the
// analysis pane offers. Each row prints ours / FFTW as x_fftw_estimate and
// x_fftw_measure (goal on the tick's path: <= 1 for both). Beside them, fp_ceiling_pct: the
// share of one core's floating-point ceiling our transform reaches, counting 2.5 N log2 N
// operations per real transform of N points against cycles a second x doubles per vector
// (the widest the kernel uses on this processor, found at run time) x 4 (two fused
// multiply-adds a cycle), and x_goal_35pct, 35 % over that share (goal <= 1). The TickPath
// rows are labelled with the kernel that ran ("avx512", "avx2" or "plain"). TickPath256 is
// the same with the kernel held to 256-bit vectors, as processors without 512-bit ones run
// it, against the same FFTW (whose codelets here are 256-bit on either).
//
// TickPath is what the channel step does: samples staged in order into aligned scratch,
// then the out-of-place transform, whose first pass also does the bit reversal (FFTW's
// rows copy the samples into their plan's input the same way). RealTransform is the
// general entry (bit reversal in place). BitReversal is the permuting copy that stages
// where 512-bit vectors are missing, alone, against a plain copy.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

#include "bench/side_by_side.h"
#include "common/spectral/fft_kernel.h"

namespace {

std::vector<double> testSignal(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = 1000.0 * std::sin(0.01 * i) + 37.0 * std::cos(1.3 * i);
    return v;
}

// One FFTW r2c plan with its own buffers; run() copies the input in and executes.
struct FFTWReal {
    double* in;
    fftw_complex* out;
    fftw_plan plan;
    const std::vector<double>& input;
    FFTWReal(const std::vector<double>& samples, unsigned flags) : input(samples) {
        const int n = static_cast<int>(samples.size());
        in = fftw_alloc_real(static_cast<size_t>(n));
        out = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
        plan = fftw_plan_dft_r2c_1d(n, in, out, flags);
    }
    ~FFTWReal() {
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
    }
    void run() {
        std::copy(input.begin(), input.end(), in);
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
    }
};

int repsFor(int n) { return std::max(1, 16384 / n); }

// Our transform's operations a second over the core's ceiling with the vectors the kernel
// used, in per cent, and with `goal` that share's ratio to the 35 % goal.
void ceilingShare(benchmark::State& state, int n, int usedBits, bool goal) {
    const double seconds = state.counters["ours_us"].value * 1e-6;
    const double cycles = benchmark::CPUInfo::Get().cycles_per_second;
    const int bits = std::max(128, usedBits);  // plain code still has SSE2
    if (seconds <= 0.0 || cycles <= 0.0) return;
    const double operations = 2.5 * n * std::log2(static_cast<double>(n));
    const double ceiling = cycles * (bits / 64.0) * 4.0;
    state.counters["fp_ceiling_pct"] = 100.0 * operations / seconds / ceiling;
    if (goal) state.counters["x_goal_35pct"] = 35.0 / state.counters["fp_ceiling_pct"].value;
    state.counters["vector_bits"] = bits;
    state.SetLabel(fftkernel::kernelName());
}

// Writes the samples of input into d in the order realTransformPermuted expects.
// The channel step visits the points the same way, weighing each sample on the way.
void stagePermuted(const std::vector<double>& input, double* d, int m) {
    fftkernel::fillBitReversed(d, m, [&](int k, double* out) {
        out[0] = input[2 * k];
        out[1] = input[2 * k + 1];
    });
}

// The tick's path with the kernel's vectors limited to `bits` (the widest the processor
// has where it has fewer).
void tickPath(benchmark::State& state, int bits) {
    const int n = static_cast<int>(state.range(0)), m = n / 2;
    fftkernel::prepare();
    const int widest = fftkernel::limitVectorBits(1 << 30);
    const int used = fftkernel::limitVectorBits(bits);
    const auto input = testSignal(n);
    // Aligned as the engine's scratch (and FFTW's buffers) are.
    const auto staged = fftkernel::alignedDoubles(static_cast<size_t>(n));
    const auto data = fftkernel::alignedDoubles(static_cast<size_t>(n));
    FFTWReal estimate(input, FFTW_ESTIMATE), measure(input, FFTW_MEASURE);
    sidebyside::run(
        state,
        [&] {
            std::copy(input.begin(), input.end(), staged.get());
            fftkernel::realTransformFrom(staged.get(), data.get(), m);
            benchmark::DoNotOptimize(data.get());
        },
        {{"x_fftw_estimate", [&] { estimate.run(); }}, {"x_fftw_measure", [&] { measure.run(); }}},
        repsFor(n));
    ceilingShare(state, n, used, used == widest);
    fftkernel::limitVectorBits(widest);
}

void BM_TickPath(benchmark::State& state) { tickPath(state, 1 << 30); }

// The kernel that processors without 512-bit vectors run, beside the same FFTW.
void BM_TickPath256(benchmark::State& state) {
    if (fftkernel::limitVectorBits(1 << 30) < 256) {
        state.SkipWithError("no 256-bit vectors here");
        return;
    }
    tickPath(state, 256);
}

void BM_RealTransform(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    fftkernel::prepare();
    const auto input = testSignal(n);
    std::vector<double> data(input);
    FFTWReal estimate(input, FFTW_ESTIMATE), measure(input, FFTW_MEASURE);
    sidebyside::run(
        state,
        [&] {
            std::copy(input.begin(), input.end(), data.begin());
            fftkernel::realTransform(data.data(), n / 2);
            benchmark::DoNotOptimize(data.data());
        },
        {{"x_fftw_estimate", [&] { estimate.run(); }}, {"x_fftw_measure", [&] { measure.run(); }}},
        repsFor(n));
}

void BM_BitReversal(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = n / 2;
    fftkernel::prepare();
    const auto input = testSignal(n);
    std::vector<double> data(input);
    sidebyside::run(
        state,
        [&] {
            stagePermuted(input, data.data(), m);
            benchmark::DoNotOptimize(data.data());
        },
        {{"x_plain_copy",
          [&] {
              std::copy(input.begin(), input.end(), data.begin());
              benchmark::DoNotOptimize(data.data());
          }}},
        repsFor(n));
}

}  // namespace

const bool registered = [] {
    for (int n = 256; n <= 65536; n *= 2) {
        benchmark::RegisterBenchmark("TickPath", BM_TickPath)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (int n = 256; n <= 65536; n *= 2) {
        benchmark::RegisterBenchmark("TickPath256", BM_TickPath256)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (int n = 256; n <= 65536; n *= 2) {
        benchmark::RegisterBenchmark("RealTransform", BM_RealTransform)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (int n = 256; n <= 65536; n *= 4) {
        benchmark::RegisterBenchmark("BitReversal", BM_BitReversal)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
