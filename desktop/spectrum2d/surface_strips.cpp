#define GL_GLEXT_PROTOTYPES 1
#include "desktop/spectrum2d/surface_strips.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace strips {

namespace {
// Strips between rows i and i+1, row-i vertex first, without normals.
void plainStrips(const MeshRef& h, int strips, int cols) {
    for (int i = 0; i < strips; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        if (h)
            for (int j = 0; j < cols; ++j) {
                vertex(h, i, j);
                vertex(h, i + 1, j);
            }
        glEnd();
    }
}
}  // namespace

void wireframe(const MeshRef& h, int rows, int cols) {
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < rows; ++i) {
        glBegin(GL_LINE_STRIP);
        if (h)
            for (int j = 0; j < cols; ++j) vertex(h, i, j);
        glEnd();
    }
    for (int j = 0; j < cols; ++j) {
        glBegin(GL_LINE_STRIP);
        if (h)
            for (int i = 0; i < rows; ++i) vertex(h, i, j);
        glEnd();
    }
}

void hiddenLine(const MeshRef& h, int strips, int cols) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.8f, 0.2f, 0.8f);
    plainStrips(h, strips, cols);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    plainStrips(h, strips, cols);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void flatShaded(const MeshRef& h, int strips, int cols, const NormalsRef& face) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.8f, 0.2f, 0.8f);
    for (int i = 0; i < strips; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        if (h) {
            vertex(h, i, 0);
            vertex(h, i + 1, 0);
            for (int j = 1; j < cols; ++j) {
                glNormal3fv(face.face(0, i, j - 1));
                vertex(h, i, j);
                glNormal3fv(face.face(1, i, j - 1));
                vertex(h, i + 1, j);
            }
        }
        glEnd();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ArrayMesh::draw(const SmoothPass& p, const std::function<void(int, int)>& send) {
    // Strip i forward holds (i, j), (i + 1, j) for every column, reversed the other way; the
    // forward strips come first, then the reversed ones.
    const int strips = rows_ - 1, perStrip = 2 * cols_;
    if (indexRows_ != rows_ || indexCols_ != cols_) {
        indices_.resize(2 * static_cast<size_t>(strips) * static_cast<size_t>(perStrip));
        GLuint* out = indices_.data();
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < strips; ++i) {
                for (int j = 0; j < cols_; ++j) {
                    const auto a = static_cast<GLuint>(i * cols_ + j),
                               b = static_cast<GLuint>((i + 1) * cols_ + j);
                    *out++ = pass == 0 ? a : b;
                    *out++ = pass == 0 ? b : a;
                }
            }
        indexRows_ = rows_;
        indexCols_ = cols_;
    }
    GLfloat colour[4];
    GLint face = GL_FRONT, parameter = GL_DIFFUSE;
    if (coloured_) {
        // Colour arrays leave the current colour undefined; colour material changes its mode.
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
        glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    }
    p.material(p.surfaceMaterial);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    if (coloured_) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colours_.data());
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }
    const bool reversed = p.bothSides;
    auto immediate = [&](int i) {
        const int first = reversed ? i + 1 : i, second = reversed ? i : i + 1;
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j < cols_; ++j) {
            send(first, j);
            glNormal3fv(p.vert.vertex(first, j));
            vertex(p.h, first, j);
            send(second, j);
            glNormal3fv(p.vert.vertex(second, j));
            vertex(p.h, second, j);
        }
        glEnd();
    };
    // The strip under preset 5 lights partly from the material colours of the vertices sent
    // just before it (the driver carries them into it), so it and the strip before it go
    // vertex by vertex, as smoothShaded sends them.
    const int tail = std::min(strips, 2);
    const int arrayStrips = (p.bothSides ? 2 * strips : strips) - tail;
    if (arrayStrips > 0) {
        // The strips as the triangles the renderer splits them into (each odd one with its
        // first two vertices swapped, so every face keeps its turn), those that can show.
        sieve_.aim(TriangleSieve::current());
        sieve_.place(positions_.data(), positions_.size() / 3);
        triangles_.clear();
        auto triangle = [&](GLuint a, GLuint b, GLuint c) {
            if (!sieve_.shows(a, b, c)) return;
            triangles_.push_back(a);
            triangles_.push_back(b);
            triangles_.push_back(c);
        };
        for (int s = 0; s < arrayStrips; ++s) {
            const GLuint* v = indices_.data() + static_cast<size_t>(s) * static_cast<size_t>(perStrip);
            for (int k = 0; k + 2 < perStrip; ++k) {
                if (k % 2 == 0)
                    triangle(v[k], v[k + 1], v[k + 2]);
                else
                    triangle(v[k + 1], v[k], v[k + 2]);
            }
        }
        if (!triangles_.empty())
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles_.size()), GL_UNSIGNED_INT,
                           triangles_.data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (coloured_) {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisable(GL_COLOR_MATERIAL);
        glColorMaterial(static_cast<GLenum>(face), static_cast<GLenum>(parameter));
        glColor4fv(colour);
    }
    if (tail == 2) immediate(strips - 2);
    p.material(5);
    immediate(strips - 1);
    p.material(p.surfaceMaterial);
}

}  // namespace strips
