// The recorded-data text export. Goals (release build): a raw microvolt export of a full
// buffer of one channel (6,912,000 samples) within 3 s ("x_goal_3s" <= 1); a four-channel
// spectrum and coherence export of one hour at 120 samples per second within 1 s
// ("x_goal_1s" <= 1). Each reports its text's size and its mean time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/globals.h"
#include "platform/foundation/log.h"

namespace {

// Samples of a 10-bit device on every channel: a few sines and a little noise.
void fill(int n) {
    auto& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(n);
    auto hold = port.holdBuffers();
    for (int c = 1; c <= 4; ++c) {
        int32_t* p = port.recBufferP(c);
        for (int i = 0; i < n; ++i) {
            const double v = 300 * std::sin(i * 0.0523 * c) + 120 * std::sin(i * 0.71 + c) +
                             static_cast<double>(((i * 2654435761u) >> 24) % 64) - 32;
            p[i] = static_cast<int32_t>(std::lround(v)) & ~1;
        }
    }
}

void clearKinds() {
    setSamplingdataInIntegerX = setSamplingdataInMicroVX = setFrequencyBandpowerIntegerX = 0;
    setFrequencyBandpowerX = setCoherenceBandX = setFrequencyBandpowerAverageX = setCoherenceBandAverageX = 0;
}

// Exports samples 0..n with the settings made, once per iteration; "seconds" is the mean
// export and the counter named `goal` that mean over goalSeconds.
void exportRepeatedly(benchmark::State& state, int n, double goalSeconds, const char* goal) {
    ploopStartB = 0;
    ploopB = n;
    int length = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        length = DataExport::sharedDataExport().WriteFileAX(1, 1);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double seconds =
        total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["bytes"] = length;
    state.counters["seconds"] = seconds;
    state.counters[goal] = seconds / goalSeconds;
}

void BM_RawMicrovoltExportFullBufferOneChannel(benchmark::State& state) {
    platform::LogCapture quiet;
    const int n = 6912000;
    SampleSpeed = 120;
    fill(n);
    clearKinds();
    Sall = 3;
    showbit = 0;
    setSamplingdataInMicroVX = 1;
    setCH1X = 1;
    setCH2X = setCH3X = setCH4X = 0;
    exportRepeatedly(state, n, 3, "x_goal_3s");
}
BENCHMARK(BM_RawMicrovoltExportFullBufferOneChannel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpectrumAndCoherenceExportOneHourFourChannels(benchmark::State& state) {
    platform::LogCapture quiet;
    const int n = 3600 * 120;
    SampleSpeed = 120;
    fill(n + 256);
    clearKinds();
    Sall = 4;
    showbit = 0;
    setFrequencyBandpowerX = 1;
    setCoherenceBandX = 1;
    setCH1X = setCH2X = setCH3X = setCH4X = 1;
    exportRepeatedly(state, n, 1, "x_goal_1s");
}
BENCHMARK(BM_SpectrumAndCoherenceExportOneHourFourChannels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
