#include "platform/gl/triangle_sieve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform::gl {

TriangleSieve::TriangleSieve(const double (&mvp)[16], double halfWidth, double halfHeight, int culled)
    : halfWidth_(halfWidth), halfHeight_(halfHeight), culled_(culled) {
    std::copy(std::begin(mvp), std::end(mvp), mvp_);
}

TriangleSieve TriangleSieve::current() {
    GLfloat mv[16], projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double mvp[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>(projection[4 * k + r]) * mv[4 * c + k];
            mvp[4 * c + r] = sum;
        }
    int culled = 0;
    if (glIsEnabled(GL_CULL_FACE)) {
        GLint mode = GL_BACK, front = GL_CCW;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        glGetIntegerv(GL_FRONT_FACE, &front);
        if (mode == GL_BACK || mode == GL_FRONT) culled = (front == GL_CCW) == (mode == GL_BACK) ? 1 : -1;
    }
    return TriangleSieve(mvp, 0.5 * std::abs(viewport[2]), 0.5 * std::abs(viewport[3]), culled);
}

void TriangleSieve::aim(const TriangleSieve& view) {
    std::copy(std::begin(view.mvp_), std::end(view.mvp_), mvp_);
    halfWidth_ = view.halfWidth_;
    halfHeight_ = view.halfHeight_;
    culled_ = view.culled_;
}

namespace {
// Where a placed vertex lies: beyond which edges of the viewport (by more than a pixel), or
// unknown (at or behind the eye's plane).
enum : unsigned char { kRight = 1, kLeft = 2, kTop = 4, kBottom = 8, kUnknown = 16 };
constexpr double kEdge = 1.0;
}  // namespace

void TriangleSieve::place(const float* positions, std::size_t count) {
    window_.resize(2 * count);
    where_.resize(count);
    const double* m = mvp_;
    const double right = halfWidth_ + kEdge, top = halfHeight_ + kEdge;
    for (std::size_t v = 0; v < count; ++v) {
        const double x = positions[3 * v], y = positions[3 * v + 1], z = positions[3 * v + 2];
        const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
        if (!(w > 1e-9)) {
            where_[v] = kUnknown;
            continue;
        }
        const double wx = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w * halfWidth_;
        const double wy = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w * halfHeight_;
        window_[2 * v] = wx;
        window_[2 * v + 1] = wy;
        where_[v] = static_cast<unsigned char>((wx > right ? kRight : 0) | (wx < -right ? kLeft : 0) |
                                               (wy > top ? kTop : 0) | (wy < -top ? kBottom : 0));
    }
}

bool TriangleSieve::shows(GLuint a, GLuint b, GLuint c) const {
    // Every triangle of every surface passes here: what each vertex lies beyond is worked
    // out once per vertex, and the edge-on margin only for the faces turned away.
    const unsigned wa = where_[a], wb = where_[b], wc = where_[c];
    if ((wa | wb | wc) & kUnknown) return true;
    if (wa & wb & wc) return false;  // all three beyond one edge
    if (culled_ == 0) return true;
    const double ax = window_[2 * a], ay = window_[2 * a + 1];
    const double bx = window_[2 * b], by = window_[2 * b + 1];
    const double cx = window_[2 * c], cy = window_[2 * c + 1];
    // Twice the area on screen, counter-clockwise positive. The renderer snaps positions to
    // a fraction of a pixel and computes in single precision: a face within a fiftieth of a
    // pixel of its edges' lengths from edge-on may turn either way there, and is kept.
    const double e1x = bx - ax, e1y = by - ay, e2x = cx - ax, e2y = cy - ay;
    const double facing = (e1x * e2y - e2x * e1y) * culled_;
    if (facing > 0) return true;
    const double doubt = 0.02 * (std::abs(e1x) + std::abs(e1y) + std::abs(e2x) + std::abs(e2y)) + 1e-3;
    return facing > -doubt;
}

}  // namespace platform::gl
