#pragma once
// The waterfall frame benchmarks' shared set-up: synthetic spectra, an 800 x 600
// offscreen context with the model view reset, and the pair view's camera.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "desktop/brainstate/BrainStateInput.h"
#include "desktop/spectrum2d/scene_args.h"
#include "platform/gl/offscreen.h"

// Smooth spectra with every coherence value 0..100 across the bins.
class SyntheticSpectra final : public BrainStateInput {
  public:
    double magnitude(int type, int bin) override { return 1.0 + 0.5 * std::sin(bin / 6.0 + type); }
    double coherence(int pair, double, int bin) override { return (bin * 13 + pair * 7) % 101; }
};

// The 800 x 600 context, current with an identity model view; null, and the row skipped,
// where the machine has no offscreen OpenGL.
inline std::unique_ptr<platform::gl::OffscreenContext> frameContext(benchmark::State& state) {
    auto context = platform::gl::OffscreenContext::create(800, 600);
    if (!context) {
        state.SkipWithError("no offscreen OpenGL here");
        return context;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return context;
}

// One brain's pair view seen from the frame benchmarks' camera, colours on.
inline DisplayArgs2D pairViewArgs() {
    DisplayArgs2D a;
    a.oneBrain = 1;
    a.sph = 90;
    a.sthet = 44.5f;
    a.Xposi = -2;
    a.Yposi = -3;
    a.sdept = 123.75f;
    a.PColor = a.FColor = 1;
    return a;
}

// Drops the context and leaves no context current.
inline void endFrames(std::unique_ptr<platform::gl::OffscreenContext>& context) {
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}
