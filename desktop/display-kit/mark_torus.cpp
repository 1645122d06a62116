#include "desktop/display-kit/mark_torus.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/gl/glut.h"

namespace displaykit {

int circleSteps(double pixels, int most) {
    if (most <= 3) return most;
    if (!std::isfinite(pixels)) return most;
    if (pixels <= kMarkChordPixels) return 3;
    // A chord of n steps lies r (1 - cos(pi / n)) inside a circle of radius r.
    const double steps = M_PI / std::acos(1.0 - kMarkChordPixels / pixels);
    if (!(steps < most)) return most;
    return std::max(3, static_cast<int>(std::ceil(steps)));
}

double projectedRadius(const float (&mv)[16], const float (&projection)[16], const int (&viewport)[4],
                       double radius) {
    double m[16], p[16];
    std::copy(std::begin(mv), std::end(mv), m);
    std::copy(std::begin(projection), std::end(projection), p);
    // The model view's largest stretch, from the lengths of its first three columns.
    double stretch = 0;
    for (int c = 0; c < 3; ++c)
        stretch = std::max(stretch, std::hypot(m[4 * c], m[4 * c + 1], m[4 * c + 2]));
    const double eyeRadius = radius * stretch;
    const double x = m[12], y = m[13], z = m[14];
    // The clip w of the centre, and of the sphere's point nearest the eye's plane.
    const double w = p[3] * x + p[7] * y + p[11] * z + p[15];
    const double nearW = w - eyeRadius * std::hypot(p[3], p[7], p[11]);
    if (!(nearW > 0)) return std::numeric_limits<double>::infinity();
    // Pixels per eye unit along screen x and y at that w.
    const double perX = std::hypot(p[0], p[4], p[8]) * 0.5 * std::abs(viewport[2]);
    const double perY = std::hypot(p[1], p[5], p[9]) * 0.5 * std::abs(viewport[3]);
    return eyeRadius * std::max(perX, perY) / nearW;
}

namespace {
struct Steps {
    int sides, rings;
};
Steps markSteps(const float (&mv)[16], const float (&projection)[16], const int (&viewport)[4], double tube,
                double ring, int most) {
    const double outer = std::abs(tube) + std::abs(ring);
    const double pixels = projectedRadius(mv, projection, viewport, outer);
    const double tubePixels = outer > 0 ? pixels * std::abs(tube) / outer : 0.0;
    return {circleSteps(tubePixels, most), circleSteps(pixels, most)};
}
}  // namespace

void solidMarkTorus(double tube, double ring, int most) {
    float mv[16], projection[16];
    int viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Steps s = markSteps(mv, projection, viewport, tube, ring, most);
    glutSolidTorus(tube, ring, s.sides, s.rings);
}

void peakMark(platform::gl::SolidBatch& marks, int shape, float x, float y, float z, float size,
              platform::gl::SolidBatch::Colours colours, int most) {
    if (shape != 1) {
        marks.cube(x, y, z, size, colours);
        return;
    }
    // The model view glTranslatef(x, y, z) makes of the run's, in its single precision.
    float mv[16];
    std::copy(std::begin(marks.modelView()), std::end(marks.modelView()), mv);
    for (int r = 0; r < 4; ++r) mv[12 + r] = mv[r] * x + mv[4 + r] * y + mv[8 + r] * z + mv[12 + r];
    const double tube = size, ring = size / 2.0;
    const Steps s = markSteps(mv, marks.projection(), marks.viewport(), tube, ring, most);
    marks.torus(x, y, z, tube, ring, s.sides, s.rings, colours);
}

}  // namespace displaykit
