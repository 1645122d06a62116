// A movie's picture at a random time: a 640 x 480 movie with a keyframe every 30 frames,
// each picture decoded from the nearest keyframe (or on from the last picture) and turned
// into RGBA. The median of the draws must stay within 30 ms ("x_goal_30ms" at most 1).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/media/movie.h"
#include "platform/media/movie_writer.h"

namespace {

// The movie is written once and removed when the program ends.
struct Fixture {
    std::string path;
    ~Fixture() {
        if (!path.empty()) std::filesystem::remove(path);
    }
};

std::string fixture() {
    static const Fixture file{[] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("xelo-bench-movie-" + std::to_string(::getpid()) + ".mov");
        platform::media::MovieFileSpec spec;
        spec.width = 640;
        spec.height = 480;
        spec.framesPerSecond = 30;
        spec.frames = 300;  // 10 s
        spec.keyframeInterval = 30;
        spec.detailed = true;
        if (!platform::media::writeMovieFile(p.string(), spec)) return std::string();
        return p.string();
    }()};
    return file.path;
}

void FrameAtRandomTime640x480(benchmark::State& state) {
    const std::string path = fixture();
    auto movie = path.empty() ? nullptr : platform::media::Movie::open(path);
    if (!movie) {
        state.SkipWithError("the movie could not be written or opened");
        return;
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<platform::media::TimeValue> at(0, movie->duration());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t = at(random);
        const auto start = std::chrono::steady_clock::now();
        const auto& image = movie->frameAt(t);
        benchmark::DoNotOptimize(image.pixels.data());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<ptrdiff_t>(ms.size() / 2), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["x_goal_30ms"] = median / 30.0;
}
BENCHMARK(FrameAtRandomTime640x480)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
