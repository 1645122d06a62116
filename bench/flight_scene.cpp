// One frame of the flight scene as the glidewave program draws it: the steering and the
// flight step, then the terrain (256 x 256 samples), the twenty planes and the cloud layer,
// offscreen on the machine's OpenGL (llvmpipe here) at 640 x 480, from a seeded start over
// the program's own terrain. "x_goal_33ms" is its median over 33 ms.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/side_by_side.h"
#include "flight-scene/glidewave/flight.h"
#include "flight-scene/glidewave/globals.h"
#include "flight-scene/glidewave/scene.h"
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

}  // namespace
