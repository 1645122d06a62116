#pragma once
// Small solids by the hundred with only their material colours changing between them (the
// waterfalls' peak marks, time cubes and ruler cubes) cost the software renderer one draw
// each, and its cost per draw is a large part of theirs. A SolidBatch gathers a run of them
// into one draw from client arrays, their colours as a colour array under colour material,
// with the pixels of drawing them one by one: the same quads in the same order, lit by the
// same material, but for the quads that surely draw nothing (culled faces, beyond the
// viewport). The positions are moved on the processor, so an edge may round to the next
// pixel where it runs within a rounding error of a pixel's centre.
// Where a colour array would light a solid otherwise (ambient and diffuse differing, colour
// material already on), that solid is drawn by itself as it comes.
// The arrays' storage is kept from run to run, so a warm run allocates nothing. One batch
// per drawing view (its model), used only by that view's render, with its context current.
#include <cstddef>
#include <vector>

#include "platform/gl/glut.h"
#include "platform/gl/triangle_sieve.h"

namespace platform::gl {

class SolidBatch {
  public:
    // The front diffuse and ambient colours a solid is drawn in, as glMaterialfv would set
    // them just before it; a null diffuse keeps the colours the last solid of the run had
    // (or, for the first, those in force).
    struct Colours {
        const float* diffuse = nullptr;
        const float* ambient = nullptr;
    };

    // Starts a run under the current matrices, viewport, material and lighting, which the
    // run's solids must not see changed: end the run before changing them, and begin again.
    void begin();
    // glutSolidTorus(inner, outer, sides, rings) about (x, y, z) of the model view the run
    // began with, in `colours`.
    void torus(float x, float y, float z, double inner, double outer, int sides, int rings, Colours colours);
    // glutSolidCube(size) about (x, y, z), in `colours`.
    void cube(float x, float y, float z, double size, Colours colours);
    // Draws what the run has gathered; then the state is as after drawing each solid by
    // itself (its colours set, translated there and back). The run goes on.
    void flush();
    // flush(), and the run ends.
    void end() { flush(); }

    // The run's model view, projection (column major) and viewport, as begin() read them.
    const float (&modelView() const)[16] { return modelView_; }
    const float (&projection() const)[16] { return projection_; }
    const int (&viewport() const)[4] { return viewport_; }
    // Draws sent since the last begin() (for tests).
    int draws() const { return draws_; }

  private:
    void add(const SolidArrays& solid, float x, float y, float z, Colours colours, void (*alone)(double, double, int, int),
             double a, double b, int sides, int rings);
    // The state after the run's solids: their last colours and normal; the arrays emptied.
    void finishRun();

    float modelView_[16] = {}, projection_[16] = {};
    int viewport_[4] = {};
    bool lit_ = false;
    bool alone_ = false;      // every solid is drawn by itself
    Colours current_;         // the colours the last solid took
    bool coloured_ = false;   // the gathered solids carry colours
    bool colourSet_ = false;  // some solid since the last flush set colours
    bool pending_ = false;    // some solid since the last flush
    float lastNormal_[3] = {};
    int draws_ = 0;
    TriangleSieve sieve_;
    std::vector<float> positions_, normals_, colours_;
    std::vector<unsigned> quads_;
};

}  // namespace platform::gl
