// One frame's processor work of the phone's brain mesh view: the mesh's simulation step and
// the vertex and colour data of both meshes (2 × 32 strips of 192 vertices), without the
// OpenGL calls. Goal: the median steady frame within 0.2 ms (x_goal_0_2ms); the data mode's
// frame (a scroll every second frame) is measured beside it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/side_by_side.h"
#include "phone/screens/BrainMesh.h"
#include "phone/screens/PulviView.h"
#include "phone/core/globals.h"

namespace {

using namespace pulvane;

constexpr MeshRule kMesh1{true, false, {ByteSource::Height, ByteSource::Column, ByteSource::Row}, false};
constexpr MeshRule kMesh2{false, false, {ByteSource::Row, ByteSource::Column, ByteSource::Height}, false};

void meshFrame() {
    BrainMesh::shared().wavednb(0);
    float vertices[kStripVertices * 3];
    uint8_t colors[kStripVertices * 4];
    for (const MeshRule* rule : {&kMesh1, &kMesh2})
        for (int r = 0; r < 32; ++r) {
            buildStrip(meshGrid(*rule), r, 1.0f / 32, *rule, 6.5f, 40, vertices, colors);
            benchmark::DoNotOptimize(vertices);
            benchmark::DoNotOptimize(colors);
        }
    benchmark::ClobberMemory();
}

void measure(benchmark::State& state, int mode) {
    BrainMesh::shared().reset();
    BrainMesh::shared().startUp();
    BrainMesh::shared().inputImageOutputN(mode);
    for (int k = 0; k < 64; ++k) bYb[k] = static_cast<uint8_t>(k * 4);
    const double median = sidebyside::steadyMedian(state, meshFrame, 10);
    state.counters["us_per_frame"] = median * 1e6;
    state.counters["x_goal_0_2ms"] = median / 0.2e-3;
}

void BM_PhoneMeshFrameWave(benchmark::State& state) { measure(state, 8); }
BENCHMARK(BM_PhoneMeshFrameWave);

void BM_PhoneMeshFrameData(benchmark::State& state) { measure(state, 10); }
BENCHMARK(BM_PhoneMeshFrameData);

}  // namespace
