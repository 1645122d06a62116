#pragma once
// Which triangles of a mesh can leave pixels, told on the processor before they are sent:
// the software renderer's cost is per vertex and per triangle, and a closed or two-sided
// mesh sends every face to see about half of them culled. Used by the waterfalls'
// surfaces and peak marks. Main thread of the drawing view, with its context current (for
// current()); the rest is arithmetic.
#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace platform::gl {

// A triangle that is surely a culled face, or surely beyond one edge of the viewport, draws
// nothing and is left out; one too close to edge-on or to the viewport's edge to tell, or
// with a vertex at or behind the eye's plane, is kept. The triangles kept keep their order,
// so the picture is the same.
class TriangleSieve {
  public:
    // `mvp` is projection times model view (column major), the viewport `halfWidth` by
    // `halfHeight` pixels; `culled` is +1 where counter-clockwise faces on screen are the
    // ones drawn, -1 where clockwise ones are, 0 where no face is culled.
    TriangleSieve(const double (&mvp)[16], double halfWidth, double halfHeight, int culled);
    TriangleSieve() = default;
    // The sieve of the current matrices, viewport, culling and front face.
    static TriangleSieve current();
    // Takes the matrices, viewport and culling of `view`, keeping this sieve's buffers (a
    // surface drawn every frame places its vertices without allocating).
    void aim(const TriangleSieve& view);
    // Window positions of `count` vertices of x, y, z each.
    void place(const float* positions, std::size_t count);
    // Whether the triangle of placed vertices a, b, c (in the order drawn) can show.
    bool shows(GLuint a, GLuint b, GLuint c) const;

  private:
    double mvp_[16] = {};
    double halfWidth_ = 0, halfHeight_ = 0;
    int culled_ = 0;
    std::vector<double> window_;        // x, y per vertex, from the viewport's centre
    std::vector<unsigned char> where_;  // per vertex: the viewport edges it lies beyond, or unknown
};

}  // namespace platform::gl
