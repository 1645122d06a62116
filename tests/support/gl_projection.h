#pragma once
// Where a point lands on screen through column-major model-view and projection matrices
// (as OpenGL keeps them) and a viewport: the offscreen camera tests compare it with
// projections worked out by hand.
namespace glprojection {

struct WindowPoint {
    double x, y, depth;  // y counted from the bottom, depth 0 (near) .. 1 (far)
};

inline WindowPoint project(const double (&modelView)[16], const double (&projection)[16],
                           const int (&viewport)[4], double x, double y, double z) {
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelView[r] * x + modelView[4 + r] * y + modelView[8 + r] * z + modelView[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    return {viewport[0] + (clip[0] / clip[3] + 1) / 2 * viewport[2],
            viewport[1] + (clip[1] / clip[3] + 1) / 2 * viewport[3], (clip[2] / clip[3] + 1) / 2};
}

}  // namespace glprojection
