// The sound players' playing costs.
//  - TenVoicesReversed512Frames: ten sound files playing backwards at rate -1.37 (resampled
//    from 44.1 kHz to a 48 kHz output) mixed into one 512-frame block on the audio thread's
//    path: within 0.5 ms ("x_goal_0_5ms" at most 1) and with no allocation ("allocations"
//    per block 0). "x_period" is the share of the block's own 10.7 ms.
//  - OpenAndStartThreeMinuteStereo: a 3-minute 16-bit stereo file opened as a movie and
//    started (its first half second of sound queued) within 100 ms ("x_goal_100ms").
//  - TickOfTenPlayersRateAndVolume: one 0.01 s tick of ten players playing, each with its
//    brain-driven rate and volume on and no choice due, within 20 us for all ten
//    ("x_goal_20us") and with no allocation ("allocations" per tick of the ten 0).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "desktop/brainstate/globals.h"
#include "desktop/sound-players/AMSoundController.h"
#include "platform/appkit/controls.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/media/movie_view.h"
#include "tests/support/count_allocations.h"

namespace {

constexpr double kOutputRate = 48000;
constexpr int kBlock = 512;
using Clock = std::chrono::steady_clock;

// The file is written once and removed when the program ends.
struct SoundFile {
    std::string path;
    ~SoundFile() {
        if (!path.empty()) std::filesystem::remove(path);
    }
};

std::string writeStereo(const std::string& name, double seconds) {
    const auto p = std::filesystem::temp_directory_path() /
                   ("xelo-bench-" + name + "-" + std::to_string(::getpid()) + ".aiff");
    auto writer = platform::audio::AiffWriter::create(p.string(), 44100, 2);
    if (!writer) return {};
    std::vector<int16_t> chunk(44100 * 2);
    const auto total = static_cast<int64_t>(seconds * 44100);
    for (int64_t at = 0; at < total; at += 44100) {
        for (int64_t i = 0; i < 44100; ++i) {
            const double t = static_cast<double>(at + i) / 44100;
            chunk[static_cast<size_t>(i * 2)] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * t));
            chunk[static_cast<size_t>(i * 2 + 1)] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 660 * t));
        }
        if (!writer->write(chunk.data(), std::min<int64_t>(44100, total - at))) return {};
    }
    writer->close();
    return p.string();
}

const std::string& threeMinutes() {
    static const SoundFile file{writeStereo("three-minutes", 180)};
    return file.path;
}
const std::string& tenSeconds() {
    static const SoundFile file{writeStereo("ten-seconds", 10)};
    return file.path;
}

// The main run loop on a clock that stands still, and the capturing output at 48 kHz, so
// nothing renders but the benchmark itself.
void quietOutput() {
    platform::RunLoop::bindMainThread();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useVirtualClock(0);
    platform::audio::AudioOutput::shared().startCaptureOnMainRunLoop(kOutputRate);
}

void TenVoicesReversed512Frames(benchmark::State& state) {
    quietOutput();
    std::vector<std::shared_ptr<platform::media::Movie>> voices;
    for (int v = 0; v < 10; ++v) {
        auto movie = platform::media::Movie::open(tenSeconds());
        if (!movie) {
            state.SkipWithError("the sound file could not be written or opened");
            return;
        }
        movie->setLooping(true);
        movie->setTime(movie->duration() - 600 * v);
        movie->setRate(-1.37f);
        voices.push_back(std::move(movie));
    }
    auto& mixer = platform::audio::AudioOutput::shared().mixer();
    std::vector<float> block(kBlock * 2);
    double seconds = 0;
    long blocks = 0, allocated = 0;
    for (auto _ : state) {
        // The main thread's share, the reading ahead, stays outside the measure.
        if (blocks % 16 == 0)
            for (auto& v : voices) v->task();
        const long before = allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        mixer.render(block.data(), kBlock, kOutputRate);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(block.data());
        state.SetIterationTime(took);
        seconds += took;
        ++blocks;
    }
    const double perBlock = seconds / static_cast<double>(std::max(blocks, 1L));
    state.counters["us_per_block"] = perBlock * 1e6;
    state.counters["x_goal_0_5ms"] = perBlock / 0.5e-3;
    state.counters["x_period"] = perBlock / (kBlock / kOutputRate);
    state.counters["allocations"] = static_cast<double>(allocated) / static_cast<double>(std::max(blocks, 1L));
    voices.clear();
    platform::audio::AudioOutput::shared().stop();
}
BENCHMARK(TenVoicesReversed512Frames)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void OpenAndStartThreeMinuteStereo(benchmark::State& state) {
    if (threeMinutes().empty()) {
        state.SkipWithError("the sound file could not be written");
        return;
    }
    quietOutput();
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto movie = platform::media::Movie::open(threeMinutes());
        if (movie) movie->start();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (!movie) {
            state.SkipWithError("the sound file could not be opened");
            break;
        }
        state.SetIterationTime(took);
        seconds += took;
        ++runs;
    }
    const double perRun = seconds / static_cast<double>(std::max(runs, 1L));
    state.counters["ms"] = perRun * 1e3;
    state.counters["x_goal_100ms"] = perRun / 0.1;
    platform::audio::AudioOutput::shared().stop();
}
BENCHMARK(OpenAndStartThreeMinuteStereo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

void TickOfTenPlayersRateAndVolume(benchmark::State& state) {
    quietOutput();
    struct Player {
        AMSoundController controller{0, false};
        platform::media::MovieView view;
        platform::TextField name, rate, volume;
    };
    std::vector<std::unique_ptr<Player>> players;
    for (int k = 0; k < 10; ++k) {
        auto p = std::make_unique<Player>();
        platform::media::SyntheticMovieSpec spec;
        spec.duration = 600 * 600;
        spec.sound = true;
        p->view.setMovie(platform::media::Movie::fromSource(platform::media::makeSyntheticSource(spec)));
        p->view.start();
        AMSoundController& c = p->controller;
        c.outlet.movieViewObject = &p->view;
        c.outlet.displayHeresoundName = &p->name;
        c.outlet.displayHereRate = &p->rate;
        c.outlet.displayHereploop = &p->volume;
        c.fileName = "a sound file with a long name.wav";
        c.SpeedControlX = c.SoundControlX = 1;
        c.SpeedSlider_value = 32.0f;
        c.VolumeSlider_value = 2.0f;
        c.setSpeedBrainNumberX = k;
        c.setVolumeBrainNumberX = 9 - k;
        c.setSpeedPFCNumberX = c.setVolumePFCNumberX = k % 9;
        c.movieStop = 0;
        players.push_back(std::move(p));
    }
    for (auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
        for (auto& row : *table)
            for (auto& slot : row) slot[0].level = 48.0f;
    for (auto& p : players) p->controller.timerUpdate();  // the steady state: names, rates shown
    double seconds = 0;
    long ticks = 0, allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        for (auto& p : players) p->controller.timerUpdate();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        state.SetIterationTime(took);
        seconds += took;
        ++ticks;
    }
    const double perTick = seconds / static_cast<double>(std::max(ticks, 1L));
    state.counters["us_per_tick"] = perTick * 1e6;
    state.counters["x_goal_20us"] = perTick / 20e-6;
    state.counters["allocations"] = static_cast<double>(allocated) / static_cast<double>(std::max(ticks, 1L));
    players.clear();
    platform::audio::AudioOutput::shared().stop();
}
BENCHMARK(TickOfTenPlayersRateAndVolume)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
