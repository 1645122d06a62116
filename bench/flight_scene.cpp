// One frame of the flight scene as the glidewave program draws it: the steering and the
// flight step, then the terrain (256 x 256 samples), the twenty planes and the cloud layer,
// offscreen on the machine's OpenGL (llvmpipe here) at 640 x 480, from a seeded start over
// the program's own terrain. "x_goal_33ms" is its median over 33 ms.
//
// And the memory the terrain read takes when the resource it falls back to is a 600 MiB
// file (extra_MB): such a file is refused, not read.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/peak_memory.h"
#include "bench/side_by_side.h"
#include "flight-scene/glidewave/flight.h"
#include "flight-scene/glidewave/globals.h"
#include "flight-scene/glidewave/scene.h"
#include "flight-scene/libraries/Vimbel.h"
#include "flight-scene/libraries/resources.h"
#include "platform/gl/offscreen.h"

namespace {

void BM_Frame640x480(benchmark::State& state) {
    auto context = platform::gl::OffscreenContext::create(640, 480);
    if (!context) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    glidewaveTextureN = 0;
    glidewave::Scene scene;
    scene.load();
    glidewave::Flight flight;
    srandom(7);
    flight.start();
    long frame = 0;
    const double median = sidebyside::steadyMedian(state, [&] {
        flight.step(glidewave::steer(0, static_cast<double>(frame++ % 40), {}, 0));
        scene.draw(640, 480, flight);
        glFinish();
    });
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_33ms"] = median / 0.033;
    scene.release();
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}
BENCHMARK(BM_Frame640x480)->Unit(benchmark::kMillisecond);

void BM_TerrainFromAnOversizedResource(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("xelo bench resources " + std::to_string(getpid()));
    fs::create_directories(dir / "flight-scene");
    {
        // 600 MiB of holes: no disk taken, all of it read as zeros by a reader that reads it.
        std::ofstream(dir / "flight-scene" / "DATA-3000.raw");
        fs::resize_file(dir / "flight-scene" / "DATA-3000.raw", uintmax_t{600} << 20);
    }
    const char* saved = std::getenv("XELO_RESOURCES");
    const std::string previous = saved ? saved : "";
    setenv("XELO_RESOURCES", dir.c_str(), 1);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);  // which holds no "roswellCrop", so the read falls back to the resource
    glidewaveTextureN = 0;
    double extra = 0;
    for (auto _ : state) {
        flight::releaseResources();
        for (auto* h :
             {&DataFromRes3000, &DataFromRes3001, &DataFromRes3002, &DataFromRes3003, &DataFromRes3004})
            *h = nullptr;
        firsttimeForInit = 1;
        extra = std::max(extra, peakmemory::extraMegabytes([] {
                             int w = 0, h = 0;
                             std::free(read_bwimage("roswellCrop", &w, &h));
                         }));
    }
    state.counters["extra_MB"] = extra;
    flight::releaseResources();
    fs::current_path(cwd);
    if (saved)
        setenv("XELO_RESOURCES", previous.c_str(), 1);
    else
        unsetenv("XELO_RESOURCES");
    fs::remove_all(dir);
}
BENCHMARK(BM_TerrainFromAnOversizedResource)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
