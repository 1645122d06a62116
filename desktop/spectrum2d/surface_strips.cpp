#include "desktop/spectrum2d/surface_strips.h"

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

}  // namespace strips
