#pragma once
// The surface draw modes the 2D and 3D waterfall scenes share: wire frame, hidden line,
// flat and smooth shaded strips over a height mesh whose point (i, j) is (i, j, h[i][j]).
// The scenes differ in how many rows and columns they draw, in their material kit and in
// their colour rule; they pass those in. Immediate mode, nothing cached. Main thread, with
// the drawing view's context current.
#include <GL/gl.h>

namespace strips {

// A row-major mesh of `rows` x `stride` floats (null: nothing to draw).
struct MeshRef {
    const float* h = nullptr;
    int rows = 0, stride = 0;
    float at(int i, int j) const { return h[i * stride + j]; }
    explicit operator bool() const { return h != nullptr; }
};
// Normals laid out as float[rows][stride][3] (vertex) or float[2][rows][stride][3] (face).
struct NormalsRef {
    const float* n = nullptr;
    int rows = 0, stride = 0;
    const float* vertex(int i, int j) const { return n + (i * stride + j) * 3; }
    const float* face(int t, int i, int j) const { return n + ((t * rows + i) * stride + j) * 3; }
};

inline void vertex(const MeshRef& h, int i, int j) {
    glVertex3f(static_cast<float>(i), static_cast<float>(j), h.at(i, j));
}

// `rows` row lines of `cols` points, then `cols` column lines of `rows` points, in white.
void wireframe(const MeshRef& h, int rows, int cols);
// Hidden line: `strips` filled strips in (0.8, 0.2, 0.8) pushed back by the polygon
// offset, then the same strips as white lines.
void hiddenLine(const MeshRef& h, int strips, int cols);
// Flat shaded: each vertex but the first pair of a strip takes the face normal of the cell
// before it.
void flatShaded(const MeshRef& h, int strips, int cols, const NormalsRef& face);

// Smooth shaded, with the scene's material kit and colour rule. `color(i, j)` sets the
// colour of vertex (i, j) before its normal; the last strip of the last pass drawn takes
// preset 5 (added onto what lies behind), and the second pass runs the strips reversed so
// the underside shows.
struct SmoothPass {
    const MeshRef& h;
    int strips, cols;
    const NormalsRef& vert;
    bool bothSides;
    void (*material)(int preset);
    int surfaceMaterial;
};
template <class Color>
void smoothShaded(const SmoothPass& p, Color&& color) {
    auto point = [&](int i, int j) {
        color(i, j);
        glNormal3fv(p.vert.vertex(i, j));
        vertex(p.h, i, j);
    };
    p.material(p.surfaceMaterial);
    for (int i = 0; i < p.strips; ++i) {
        if (!p.bothSides && i == p.strips - 1) p.material(5);
        glBegin(GL_TRIANGLE_STRIP);
        if (p.h)
            for (int j = 0; j < p.cols; ++j) {
                point(i, j);
                point(i + 1, j);
            }
        glEnd();
    }
    if (p.bothSides)
        for (int i = 0; i < p.strips; ++i) {
            if (i == p.strips - 1) p.material(5);
            glBegin(GL_TRIANGLE_STRIP);
            if (p.h)
                for (int j = 0; j < p.cols; ++j) {
                    point(i + 1, j);
                    point(i, j);
                }
            glEnd();
        }
    p.material(p.surfaceMaterial);
}

}  // namespace strips
