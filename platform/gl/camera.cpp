#include "platform/gl/camera.h"

#include <cmath>

namespace platform::gl {

namespace {

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Unit length; a zero vector stays zero.
Vec3 normalised(Vec3 v) {
    const double n = std::sqrt(dot(v, v));
    return n == 0.0 ? v : Vec3{v.x / n, v.y / n, v.z / n};
}

}  // namespace

Matrix4 lookAtMatrix(Vec3 eye, Vec3 centre, Vec3 up) {
    const Vec3 f = normalised({centre.x - eye.x, centre.y - eye.y, centre.z - eye.z});
    const Vec3 s = normalised(cross(f, up));
    const Vec3 u = cross(s, f);
    // Rows s, u, -f; then the translation by -eye.
    return {s.x, u.x, -f.x, 0, s.y,          u.y,          -f.y,        0,
            s.z, u.z, -f.z, 0, -dot(s, eye), -dot(u, eye), dot(f, eye), 1};
}

Matrix4 frustumMatrix(const Frustum& f) {
    const double w = f.right - f.left, h = f.top - f.bottom, d = f.zFar - f.zNear;
    return {2 * f.zNear / w,
            0,
            0,
            0,
            0,
            2 * f.zNear / h,
            0,
            0,
            (f.right + f.left) / w,
            (f.top + f.bottom) / h,
            -(f.zFar + f.zNear) / d,
            -1,
            0,
            0,
            -2 * f.zFar * f.zNear / d,
            0};
}

}  // namespace platform::gl
