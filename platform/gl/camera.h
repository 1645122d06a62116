#pragma once
// A camera record as OpenGL views keep it (position, direction, up vector, field of view,
// view size) and the two matrices made from it: the look-at and the perspective frustum,
// column-major as glLoadMatrixd and glMultMatrixd take them. Plain arithmetic, any thread.
#include <array>

namespace platform::gl {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Camera {
    Vec3 viewPos, viewDir, viewUp, rotPoint;
    double aperture = 0;  // vertical field of view in degrees
    int viewWidth = 0, viewHeight = 0;
};

using Matrix4 = std::array<double, 16>;

// The look-at from `eye` towards `centre` with `up`. A zero direction or an up vector along
// it leaves the rotation rows zero (nothing can be seen from such a camera), as the
// classic utility library does; the translation by -eye is applied either way.
Matrix4 lookAtMatrix(Vec3 eye, Vec3 centre, Vec3 up);

struct Frustum {
    double left, right, bottom, top, zNear, zFar;
};
Matrix4 frustumMatrix(const Frustum& f);

}  // namespace platform::gl
