// The analysis kernel's real transform against FFTW's estimate-planned real transform,
// side by side at every size the analysis pane offers.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/fft_kernel.h"

namespace {

std::vector<double> testSignal(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = 1000.0 * std::sin(0.01 * i) + 37.0 * std::cos(1.3 * i);
    return v;
}

void BM_KernelRealFFT(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    fftkernel::prepare();
    const auto input = testSignal(n);
    std::vector<double> data(input);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), data.begin());
        fftkernel::realTransform(data.data(), n / 2);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_KernelRealFFTMagnitudes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = testSignal(n);
    std::vector<double> data(input), power(static_cast<size_t>(n));
    AMFFT& engine = AMFFT::sharedAMFFT();
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), data.begin());
        engine.RealFFTobj(data.data(), power.data(), n / 2, 0);
        benchmark::DoNotOptimize(power.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RecurrenceComplexFFT(benchmark::State& state) {
    // The original recurrence-twiddle form of the complex half, for reference.
    const int n = static_cast<int>(state.range(0));
    const auto input = testSignal(n);
    std::vector<double> data(input);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), data.begin());
        fftkernel::complexTransformRecurrence(data.data(), n / 2);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FFTWRealEstimate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = testSignal(n);
    double* in = fftw_alloc_real(static_cast<size_t>(n));
    fftw_complex* out = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), in);
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Each size runs the kernel and FFTW back to back, so both see the same machine load.
const bool registered = [] {
    for (int n = 256; n <= 65536; n *= 2) {
        benchmark::RegisterBenchmark("Kernel_RealFFT", BM_KernelRealFFT)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("FFTW_RealEstimate", BM_FFTWRealEstimate)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int n = 256; n <= 65536; n *= 4) {
        benchmark::RegisterBenchmark("Kernel_RealFFTMagnitudes", BM_KernelRealFFTMagnitudes)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Recurrence_ComplexHalf", BM_RecurrenceComplexFFT)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
