// The clipboard viewer's dump of a 20 MB pasteboard item: each 60-line screenful, as the
// dump view reads it while scrolling, must take under 1 ms ("x_goal_1ms" at most 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "desktop/shell/clipboard_viewer.h"

namespace {

void DumpScreenfulOf20MB(benchmark::State& state) {
    std::vector<uint8_t> bytes(20u << 20);
    std::mt19937 random(7);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    LazyDataTextStorage storage;
    storage.setData(platform::Data(std::move(bytes)));
    const size_t line = storage.fixedLineLength(), lines = storage.length() / line;
    std::uniform_int_distribution<size_t> first(0, lines - 60);
    std::u16string screen(60 * line, u'\0');
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        storage.getCharacters(screen.data(), {first(random) * line, screen.size()});
        benchmark::DoNotOptimize(screen.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["x_goal_1ms"] = seconds / static_cast<double>(state.iterations()) / 1e-3;
}
BENCHMARK(DumpScreenfulOf20MB)->Unit(benchmark::kMicrosecond);

}  // namespace
