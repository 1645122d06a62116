// The clipboard viewer's dump of a 20 MB pasteboard item: each 60-line screenful, as the
// dump view reads it while scrolling, must take under 1 ms (the time per iteration).
#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        storage.getCharacters(screen.data(), {first(random) * line, screen.size()});
        benchmark::DoNotOptimize(screen.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(DumpScreenfulOf20MB)->Unit(benchmark::kMicrosecond);

}  // namespace
