// The memory the sound-file reader takes for a small file that would decode to far more
// than its size honestly holds: a FLAC of silence, 2^27 samples (512 MB as floats) in some
// 250 kB, with its length in its header and without. Given in the header, the length is
// refused before anything is decoded: extra_MB (goal: <= 8). Not given, the samples are
// decoded until they pass the file's cap (256 times its size, at least 32 MiB), which is all
// the refusal may cost: x_cap, extra_MB over the cap (goal: <= 1.1).
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/peak_memory.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/log.h"

namespace {

namespace fs = std::filesystem;

// A stereo FLAC of silence, its frame count left out of the header when `known` is false.
std::string silentFlac(bool known) {
    const fs::path path = fs::temp_directory_path() / ("xelo bench silence " + std::to_string(getpid()) +
                                                       (known ? ".flac" : " unknown.flac"));
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!out) return {};
    const std::vector<int16_t> silence(size_t{2} << 20);
    for (int k = 0; k < 64; ++k) sf_writef_short(out, silence.data(), 1 << 20);
    sf_close(out);
    if (!known) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        char head[26];
        f.read(head, sizeof head);
        head[21] = static_cast<char>(head[21] & 0xF0);
        std::fill(head + 22, head + 26, '\0');
        f.seekp(0);
        f.write(head, sizeof head);
    }
    return path.string();
}

void BM_SilentFlacAsFloats(benchmark::State& state) {
    const std::string path = silentFlac(state.range(0) != 0);
    if (path.empty()) {
        state.SkipWithError("no FLAC writer");
        return;
    }
    platform::LogCapture quiet;
    double extra = 0;
    bool refused = true;
    for (auto _ : state)
        extra = std::max(extra, peakmemory::extraMegabytes([&] {
                             refused &= !platform::audio::readSoundFileFloat(path).has_value();
                         }));
    if (!refused) state.SkipWithError("the file was read");
    const auto bytes = static_cast<double>(fs::file_size(path));
    const double capMB =
        std::max(static_cast<double>(platform::audio::kDecodedFloorBytes),
                 bytes * static_cast<double>(platform::audio::kMaxExpansion)) / (1024.0 * 1024.0);
    state.counters["extra_MB"] = extra;
    state.counters["cap_MB"] = capMB;
    state.counters["x_cap"] = extra / capMB;
    state.counters["file_kB"] = bytes / 1024.0;
    fs::remove(path);
}
// 1: the header gives the length; 0: it does not.
BENCHMARK(BM_SilentFlacAsFloats)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
