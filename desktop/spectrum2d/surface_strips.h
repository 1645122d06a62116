#pragma once
// The surface draw modes the 2D and 3D waterfall scenes share: wire frame, hidden line,
// flat and smooth shaded strips over a height mesh whose point (i, j) is (i, j, h[i][j]).
// The scenes differ in how many rows and columns they draw, in their material kit and in
// their colour rule; they pass those in. Immediate mode, but for the smooth shading from
// vertex arrays; nothing kept between frames but the arrays' storage, one per drawing
// thread. The thread drawing the view, with its context current.
#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/gl/triangle_sieve.h"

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

// One vertex's front material colours, diffuse then ambient; a null diffuse sends none.
struct VertexMaterial {
    const float* diffuse = nullptr;
    const float* ambient = nullptr;
};

// The sieve of the triangles that can show (platform/gl/triangle_sieve.h).
using platform::gl::TriangleSieve;

// A surface gathered into client vertex arrays: positions, vertex normals and, with
// lighting on, the vertices' material colours. Reused from surface to surface.
class ArrayMesh {
  public:
    // Gathers rows 0..strips and columns 0..cols-1 (at least one strip). False when the
    // colours cannot travel as a colour array under colour material: some vertex's ambient
    // differs from its diffuse in red, green or blue, or some vertices send colours and
    // others none.
    template <class Material>
    bool gather(const SmoothPass& p, Material&& material);
    // The strips of smoothShaded from the gathered arrays, as one list of the triangles that
    // can show (TriangleSieve); the last two strips go vertex by vertex through `send`.
    // Leaves the current colour, normal and colour-material mode as the per-vertex drawing
    // does.
    void draw(const SmoothPass& p, const std::function<void(int, int)>& send);

  private:
    int rows_ = 0, cols_ = 0;
    bool coloured_ = false;
    std::vector<float> positions_, normals_, colours_;
    std::vector<GLuint> indices_;  // every strip forward, then every strip reversed
    std::vector<GLuint> triangles_;  // the strips' triangles that can show, in order
    TriangleSieve sieve_;
    int indexRows_ = 0, indexCols_ = 0;
};

template <class Material>
bool ArrayMesh::gather(const SmoothPass& p, Material&& material) {
    rows_ = p.strips + 1;
    cols_ = p.cols;
    const auto n = static_cast<size_t>(rows_) * static_cast<size_t>(cols_);
    positions_.resize(3 * n);
    normals_.resize(3 * n);
    // Unlit, the material colours show nowhere.
    const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    colours_.resize(lit ? 4 * n : 0);
    bool none = false;
    coloured_ = false;
    for (int i = 0; i < rows_; ++i)
        for (int j = 0; j < cols_; ++j) {
            const size_t k = static_cast<size_t>(i * cols_ + j);
            float* v = &positions_[3 * k];
            v[0] = static_cast<float>(i);
            v[1] = static_cast<float>(j);
            v[2] = p.h.at(i, j);
            const float* nv = p.vert.vertex(i, j);
            std::copy(nv, nv + 3, &normals_[3 * k]);
            if (!lit) continue;
            const VertexMaterial m = material(i, j);
            if (!m.diffuse) {
                none = true;
                continue;
            }
            if (m.ambient[0] != m.diffuse[0] || m.ambient[1] != m.diffuse[1] || m.ambient[2] != m.diffuse[2])
                return false;
            coloured_ = true;
            std::copy(m.diffuse, m.diffuse + 4, &colours_[4 * k]);
        }
    return !(none && coloured_);
}

// smoothShaded with the colour rule given as material colours: through client vertex
// arrays, one draw for most of the surface instead of a call per vertex and colour, and
// without the triangles that surely draw nothing (culled faces, beyond the viewport), with
// the same pixels.
// The colours travel as a colour array under colour material (ambient and diffuse); where
// that would not give the same lighting (see ArrayMesh::gather), or the surface's material
// is additive (its ambient already follows the current colour), the vertices go one by one.
template <class Material>
void smoothShadedArrays(const SmoothPass& p, bool (*additive)(int preset), Material&& material) {
    auto send = [&](int i, int j) {
        const VertexMaterial m = material(i, j);
        if (!m.diffuse) return;
        glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse);
        glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);
    };
    // Scratch rebuilt for every surface: one per drawing thread, so views rendered on
    // different threads never share it.
    static thread_local ArrayMesh mesh;
    if (!p.h || p.strips < 1 || p.cols < 1 || additive(p.surfaceMaterial) || !mesh.gather(p, material)) {
        smoothShaded(p, send);
        return;
    }
    mesh.draw(p, send);
}

}  // namespace strips
